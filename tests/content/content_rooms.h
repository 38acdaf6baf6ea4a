// What the content tests share: reading the generated rooms, and a walk of the heroine's
// movement at her weakest over a room's floors to find what she can reach.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/level/miravela.h"
#include "game/map/site_table.h"

namespace content {

constexpr int kSpecialRooms = 4;
constexpr int kLastPassableSite = 75;  // one-way floors let her through only up to here

inline std::string levelRoomName(int level) { return "room_nivel" + mv::game::padNumber(level, 3); }
inline std::string waveRoomName(int n) { return "room_especial" + mv::game::padNumber(n, 2); }

inline mv::RoomData loadRoom(const std::string& name, std::string* error) {
  mv::RoomData r;
  mv::loadRoomFile(std::string(MV_SOURCE_DIR) + "/assets/rooms/" + name + ".json", &r, error);
  return r;
}

// A room made in memory for a test: its size, and the kind the view follows (none: a fixed view).
inline mv::RoomData fixtureRoom(const std::string& name, double width, double height, const std::string& follow = "") {
  mv::RoomData r;
  r.name = name;
  r.width = width;
  r.height = height;
  r.followKind = follow;
  return r;
}

// Places an instance in a room made in memory, scaled, and dressed in `sprite` when one is named.
inline void place(mv::RoomData& r, const std::string& kind, double x, double y, double xscale = 1, double yscale = 1,
                  const std::string& sprite = "") {
  mv::PlacedInstance p;
  p.kind = kind;
  p.x = x;
  p.y = y;
  p.xscale = xscale;
  p.yscale = yscale;
  if (!sprite.empty()) p.sprite = mv::spriteId(sprite);
  r.instances.push_back(p);
}

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The collision box of an instance as placed, from the picture manifest.
inline Box placedBox(const mv::PlacedInstance& p, const std::string& picture) {
  const mv::SpriteInfo& s = *mv::spriteInfo(mv::spriteId(picture));
  double l = (s.boxLeft - s.originX) * p.xscale, r = (s.boxRight - s.originX) * p.xscale;
  double t = (s.boxTop - s.originY) * p.yscale, b = (s.boxBottom - s.originY) * p.yscale;
  return {p.x + std::min(l, r), p.y + std::min(t, b), p.x + std::max(l, r), p.y + std::max(t, b)};
}

// The picture whose box a placed level kind collides with: the enemies as they run, the
// floors; nullptr for any other kind.
inline const char* boxPicture(const std::string& kind) {
  struct Row { const char* kind; const char* picture; };
  static constexpr Row kRows[] = {
      {"zombie01", "spr_zombie01_run"},       {"gato01", "spr_gato01_run"},
      {"explorador01", "spr_explorador01_run"}, {"ninja01", "spr_ninja01_run"},
      {"suelo", "spr_suelo"},                 {"suelo_atravesar", "spr_suelo2"},
      {"suelo_plataforma", "spr_suelo3_skin"}, {"suelo_plataforma2", "spr_suelo3_skin3"},
  };
  for (const Row& r : kRows)
    if (kind == r.kind) return r.picture;
  return nullptr;
}
inline bool isEnemyKind(const std::string& kind) {
  return kind == "zombie01" || kind == "gato01" || kind == "explorador01" || kind == "ninja01";
}

inline int count(const mv::RoomData& r, const std::string& kind) {
  return int(std::count_if(r.instances.begin(), r.instances.end(), [&](const mv::PlacedInstance& p) { return p.kind == kind; }));
}

// ---- the heroine at her weakest, with margins below her real movement ----
struct Movement {
  double run = 0, jump = 0, gravity = 0, fallCap = 0;
  Box box;  // her box about her position
};

inline Movement weakestMovement() {
  namespace h = mv::game::heroine;
  constexpr double kWeakestExtraSpeed = 1;  // the lowest speed skill; no jump skill
  // Under her real run by a little, so that a jump judged within reach is one she makes
  // from her floor's very edge with some pixels left over; her jump as it is, since the
  // leaps and the tops of the climbs are measured by its height.
  constexpr double kRunMargin = 0.5;        // px per frame under her real run
  constexpr double kJumpMargin = 0;         // px per frame under her real jump
  Movement m;
  m.run = h::kBaseMoveSpeed + kWeakestExtraSpeed - kRunMargin;
  m.jump = h::kBaseJumpSpeed - kJumpMargin;
  m.gravity = h::kGravity;
  m.fallCap = h::kFallCap;
  mv::PlacedInstance origin;
  m.box = placedBox(origin, "spr_miravela01_idle");
  return m;
}

struct Floor {
  Box box;
  bool oneWay = false;  // solid only while her feet are at or above its top
};

struct Target {
  std::string kind;
  Box box;
  bool reached = false;
};

// Walks every way she can move from her start over the room's floors and marks the
// targets she touches. Moving platforms are left out: they are one-way, never block her,
// and no route needs them.
class Reach {
 public:
  Reach(const mv::RoomData& room, int site, const Movement& m) : m_(m), height_(room.height) {
    bool passable = site <= kLastPassableSite;
    for (const auto& p : room.instances) {
      if (p.kind == "suelo") floors_.push_back({placedBox(p, "spr_suelo"), false});
      else if (p.kind == "suelo_atravesar") floors_.push_back({placedBox(p, "spr_suelo2"), passable});
      else if (p.kind == "niveles_cono") targets.push_back({p.kind, placedBox(p, "spr_intro_cono")});
      else if (p.kind == "niveles_cartel") targets.push_back({p.kind, placedBox(p, "spr_intro_cartel")});
      else if (p.kind == "moneda") targets.push_back({p.kind, placedBox(p, "spr_moneda")});
      else if (p.kind == "miravela" && !haveStart_) { startX_ = p.x; startY_ = p.y; haveStart_ = true; }
    }
  }

  std::vector<Target> targets;

  // Explores; returns false when the room has no heroine or she does not stand at the start.
  bool run() {
    if (!haveStart_) return false;
    double y = settle(startX_, startY_);
    if (y < 0) return false;
    std::vector<std::pair<double, double>> queue{{startX_, y}};
    std::set<long> seen;
    while (!queue.empty()) {
      auto [sx, sy] = queue.back();
      queue.pop_back();
      int surface = surfaceUnder(sx, sy);
      if (surface < 0 || !seen.insert(key(surface)).second) continue;
      for (auto [x, yy] : standPoints(surface)) explore(x, yy, surface, queue);
      ++surfaces_;
    }
    return true;
  }
  int surfacesReached() const { return surfaces_; }

 private:
  struct Input { int dir; int delay; int hold; int jump1; int jump2; };

  long key(int surface) const { return surface; }

  bool solid(const Floor& f, double feet) const { return !f.oneWay || feet <= f.box.top; }

  bool meets(double x, double y, double feetNow) const {
    Box b{x + m_.box.left, y + m_.box.top, x + m_.box.right, y + m_.box.bottom};
    for (const Floor& f : floors_)
      if (b.overlaps(f.box) && solid(f, feetNow)) return true;
    return false;
  }

  double feet(double y) const { return std::round(y + m_.box.bottom); }

  // Drops her from (x, y) until she stands; -1 if she falls out of the room.
  double settle(double x, double y) const {
    for (int i = 0; i < 400; ++i) {
      if (meets(x, y + 1, feet(y))) return y;
      y += 1;
      if (y > height_) return -1;
    }
    return -1;
  }

  // The floor she stands on at (x, y): the index of the first floor whose top is under her feet.
  int surfaceUnder(double x, double y) const {
    double f = y + m_.box.bottom;
    Box b{x + m_.box.left, f, x + m_.box.right, f + 1};
    for (std::size_t i = 0; i < floors_.size(); ++i)
      if (b.overlaps(floors_[i].box) && f <= floors_[i].box.top && f > floors_[i].box.top - 1) return int(i);
    return -1;
  }

  // Where she can stand on a floor's top, every so often along it.
  std::vector<std::pair<double, double>> standPoints(int surface) const {
    constexpr double kSpacing = 48;
    const Box& b = floors_[std::size_t(surface)].box;
    double y = b.top - m_.box.bottom;
    std::vector<std::pair<double, double>> out;
    double lo = b.left - m_.box.right + 1, hi = b.right - m_.box.left - 1;
    for (double x = lo;; x += kSpacing) {
      double px = std::min(x, hi);
      if (!meets(px, y, feet(y)) && meets(px, y + 1, feet(y))) out.push_back({px, y});
      if (px >= hi) break;
    }
    return out;
  }

  void explore(double x, double y, int surface, std::vector<std::pair<double, double>>& queue) {
    static const std::vector<Input> inputs = [] {
      std::vector<Input> v;
      for (int dir : {-1, 1})
        for (int delay : {0, 10})
          for (int hold : {1000, 12, 24})
            for (int jump2 : {-1, 6, 13, 17}) v.push_back({dir, delay, hold, 0, jump2});  // 17: held past the top
      for (int dir : {-1, 1}) {
        v.push_back({dir, 0, 1000, -1, -1});  // walks off
        v.push_back({dir, 0, 1000, -2, -1});  // walks off, jumps once in the air, then again
      }
      return v;
    }();
    for (const Input& in : inputs) fly(x, y, surface, in, queue);
  }

  // One try: her step rules with this input, until she stands somewhere else or falls.
  void fly(double x, double y, int surface, const Input& in, std::vector<std::pair<double, double>>& queue) {
    constexpr int kMaxFrames = 160;
    double vsp = 0;
    int jumps = 0;
    bool airborne = false;
    int airFrames = 0, jumpsUsed = 0, still = 0;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      double fNow = feet(y);
      int dir = (frame >= in.delay && frame < in.delay + in.hold) ? in.dir : 0;
      bool press = false;
      if (in.jump1 == 0 && frame == 0) press = true;
      if (in.jump1 == -2 && airborne && jumpsUsed == 0 && airFrames == 3) press = true;
      if (in.jump2 >= 0 && jumpsUsed == 1 && airFrames == in.jump2 + (in.jump1 == -2 ? 3 : 0)) press = true;
      if (in.jump1 == -2 && jumpsUsed == 1 && airFrames == 16) press = true;
      double hsp = dir * m_.run;
      if (vsp < m_.fallCap) vsp += m_.gravity;
      bool grounded = meets(x, y + 1, fNow);
      if (grounded) jumps = 2;
      if (press && jumps > 0) { vsp = -m_.jump; --jumps; ++jumpsUsed; airborne = true; }
      double ox = x;
      if (meets(x + hsp, y, fNow)) {
        double s = hsp > 0 ? 1 : -1;
        while (hsp != 0 && !meets(x + s, y, fNow)) x += s;
      } else x += hsp;
      if (meets(x, y + vsp, fNow)) {
        double s = vsp > 0 ? 1 : -1;
        while (vsp != 0 && !meets(x, y + s, fNow)) y += s;
        vsp = 0;
      } else y += vsp;
      if (y > height_) return;
      while (meets(x, y, feet(y))) y -= 1;
      touch(x, y);
      bool onFloor = meets(x, y + 1, feet(y));
      if (!onFloor) { airborne = true; ++airFrames; continue; }
      int under = surfaceUnder(x, y);
      if (airborne && vsp >= 0) {
        if (under >= 0 && under != surface) queue.push_back({x, y});
        return;  // landed
      }
      if (under >= 0 && under != surface) {  // walked onto the next floor
        queue.push_back({x, y});
        return;
      }
      still = (std::fabs(x - ox) < 0.5) ? still + 1 : 0;
      if (still > 2 && frame > in.delay) return;
    }
  }

  void touch(double x, double y) {
    Box b{x + m_.box.left, y + m_.box.top, x + m_.box.right, y + m_.box.bottom};
    for (Target& t : targets)
      if (!t.reached && b.overlaps(t.box)) t.reached = true;
  }

  Movement m_;
  double height_;
  std::vector<Floor> floors_;
  double startX_ = 0, startY_ = 0;
  bool haveStart_ = false;
  int surfaces_ = 0;
};

}  // namespace content
