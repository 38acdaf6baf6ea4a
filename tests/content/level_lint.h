// The level lint: what a player would call a fault in a room's layout, judged from the room
// file, its route and the HUD the game draws over it.
//   - two goal items (cones, coins) closer than their own width;
//   - a goal item or the sign starting inside an enemy or a floor;
//   - the sign, a goal item (with its E prompt) or a floor the route lands on drawn under
//     the HUD when she stands where she reaches it, the view clamped by the game itself;
//   - the heroine drawn under the HUD where she starts (the view clamped at the room's edge);
//   - in a wave room, a surface she climbs onto drawn under the HUD, seen from the ground
//     below it or from on top of it;
//   - one floor block over and over: more than three floors in a row at one height and of one
//     thickness, with a pit before each, their widths and the pits' alike to within a floor
//     picture;
//   - and in every room, a level's or not: a floor whose underside hangs between her feet and
//     her head over the floor she walks on, which stops her like a wall she cannot see.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_rooms.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "support/headless_game.h"

namespace content {

struct LintFault {
  std::string rule;  // "close", "inside", "hud", "repeat", "head"
  std::string what;
  double x = 0, y = 0;
};

// The HUD of a level as the game draws it after the fade-in: every picture and frame the
// interface layer shows, but the full-screen flash. Measured once from a running level.
inline const std::vector<Box>& levelHudRects() {
  static const std::vector<Box> rects = [] {
    constexpr int kAfterFadeIn = 60;
    mvtest::HeadlessGame g;
    mv::RoomData r = content::fixtureRoom("room_lint_hud", 2560, 1440, "miravela");
    content::place(r, "niveles_controlador", 0, 0);
    content::place(r, "suelo", 0, 1312, 40, 2);
    content::place(r, "miravela", 1280, 1248);
    g.w().defineRoom(r);
    g.state().set("conosporsalvar", 1);
    g.state().set("mapaseleccionado", 1);
    g.w().startRoom("room_lint_hud");
    g.run(kAfterFadeIn);
    static const int flash = mv::spriteId("spr_intro_flash2");
    std::vector<Box> out;
    for (const auto& c : g.renderer.calls()) {
      if (!c.gui) continue;
      if (c.op == mv::RecordingRenderer::Op::Sprite && c.id != flash) {
        const mv::SpriteInfo* s = mv::spriteInfo(c.id);
        if (!s) continue;
        double l = c.x - s->originX * c.xscale, t = c.y - s->originY * c.yscale;
        double rr = l + s->width * c.xscale, b = t + s->height * c.yscale;
        out.push_back({std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b)});
      } else if (c.op == mv::RecordingRenderer::Op::Rect || c.op == mv::RecordingRenderer::Op::RoundRect) {
        out.push_back({std::min(c.x, c.x2), std::min(c.y, c.y2), std::max(c.x, c.x2), std::max(c.y, c.y2)});
      }
    }
    return out;
  }();
  return rects;
}

// The floors of a room as she meets them: solid ones, and one-way ones that are solid in it
// (the level one-way floor past the last level it lets her through) or not.
struct RoomFloor {
  Box box;
  bool solid = true;  // blocks her from below; an open one-way floor she passes through
  bool ground = false;  // reaches the room's bottom
};

inline std::vector<RoomFloor> roomFloors(const mv::RoomData& room, bool oneWaySolid) {
  std::vector<RoomFloor> out;
  for (const auto& p : room.instances) {
    const char* pic = nullptr;
    bool solid = true;
    if (p.kind == "suelo") pic = "spr_suelo";
    else if (p.kind == "suelo_atravesar") pic = "spr_suelo2", solid = oneWaySolid;
    else if (p.kind == "suelo_atravesar_ciudad") pic = "spr_suelo2", solid = false;
    if (!pic) continue;  // moving platforms are one-way wherever they ride
    Box b = placedBox(p, pic);
    out.push_back({b, solid, b.bottom >= room.height});
  }
  return out;
}

// A solid floor whose underside hangs lower than her head over the floor beneath it, where
// she walks: she can neither pass under it nor sees it as a step to jump onto. Looked for
// every few pixels under each floor; one fault a floor.
inline std::vector<LintFault> lowCeilings(const mv::RoomData& room, bool oneWaySolid) {
  constexpr double kSample = 8;
  const mv::SpriteInfo& her = *mv::spriteInfo(mv::spriteId("spr_miravela01_idle"));
  const double height = her.boxBottom - her.boxTop;
  std::vector<RoomFloor> floors = roomFloors(room, oneWaySolid);
  std::vector<LintFault> out;
  for (const RoomFloor& f : floors) {
    if (!f.solid || f.ground) continue;
    for (double x = f.box.left + kSample / 2; x < f.box.right; x += kSample) {
      double below = -1;  // the top she stands on under the floor at x
      bool resting = false;
      for (const RoomFloor& g : floors) {
        if (&g == &f || x < g.box.left || x >= g.box.right) continue;
        if (g.box.top < f.box.bottom && g.box.bottom > f.box.bottom) resting = true;  // no air under it here
        else if (g.box.top >= f.box.bottom && (below < 0 || g.box.top < below)) below = g.box.top;
      }
      if (resting || below < 0) continue;
      double gap = below - f.box.bottom;
      if (gap > 0 && gap < height) {
        out.push_back({"head", "a floor's underside at her head", x, f.box.bottom});
        break;
      }
    }
  }
  return out;
}

// The level a room belongs to, 0 for rooms of no level.
inline int roomLevel(const std::string& name) {
  constexpr std::string_view kPrefix = "room_nivel";
  if (name.rfind(kPrefix, 0) != 0) return 0;
  return std::atoi(name.c_str() + kPrefix.size());
}

// Runs of one floor block along the room: solid floors (one-way shelves left out) in order of
// their left edges, each after a pit (no ground under the gap) and at the run's height and
// thickness, their widths and the pits between them within a floor picture of each other.
inline std::vector<LintFault> repeatedBlocks(const mv::RoomData& room) {
  constexpr int kMostAlike = 3;
  const double cell = mv::spriteInfo(mv::spriteId("spr_suelo"))->width;
  std::vector<RoomFloor> all = roomFloors(room, false);
  std::vector<Box> blocks, ground;
  for (const RoomFloor& f : all) {
    if (!f.solid || f.box.top <= 0) continue;  // walls stand from the room's top
    blocks.push_back(f.box);
    if (f.ground) ground.push_back(f.box);
  }
  std::sort(blocks.begin(), blocks.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
  auto pitBetween = [&](const Box& a, const Box& b) {
    return b.left > a.right && std::none_of(ground.begin(), ground.end(), [&](const Box& g) {
      return g.left < b.left && a.right < g.right;
    });
  };
  auto spread = [](double lo, double hi, double v) { return std::max(hi, v) - std::min(lo, v); };
  std::vector<LintFault> out;
  for (std::size_t i = 0; i < blocks.size();) {
    const Box& first = blocks[i];
    double wLo = first.right - first.left, wHi = wLo, gLo = 1e9, gHi = -1e9;
    std::size_t j = i;
    for (; j + 1 < blocks.size(); ++j) {
      const Box &a = blocks[j], &b = blocks[j + 1];
      double w = b.right - b.left, gap = b.left - a.right;
      bool alike = pitBetween(a, b) && b.top == first.top && b.bottom - b.top == first.bottom - first.top &&
                   spread(wLo, wHi, w) <= cell && (j == i || spread(gLo, gHi, gap) <= cell);
      if (!alike) break;
      wLo = std::min(wLo, w), wHi = std::max(wHi, w), gLo = std::min(gLo, gap), gHi = std::max(gHi, gap);
    }
    if (int(j - i + 1) > kMostAlike) out.push_back({"repeat", std::to_string(j - i + 1) + " alike blocks in a row", first.left, first.top});
    i = j + 1;
  }
  return out;
}

class LevelLint {
 public:
  // A landing of the route: she comes down on the floor whose top is `top`, at x.
  struct Landing { double x = 0, top = 0; };

  explicit LevelLint(const std::vector<Box>& hud) : hud_(hud) {}

  std::vector<LintFault> levelRoom(const mv::RoomData& room, const std::vector<Landing>& landings) {
    std::vector<LintFault> out;
    load(room);
    std::vector<Item> goals, sign;
    std::vector<Box> enemies, floors;
    for (const auto& p : room.instances) {
      if (p.kind == "niveles_cono") goals.push_back(item(p, "spr_intro_cono", true));
      else if (p.kind == "moneda") goals.push_back(item(p, "spr_moneda", false));
      else if (p.kind == "niveles_cartel") sign.push_back(item(p, "spr_intro_cartel", true));
      else if (p.kind == "miravela" && startsUnderHud(p)) out.push_back({"hud", "start under the HUD", p.x, p.y});
      else if (const char* pic = enemyPicture(p.kind)) enemies.push_back(placedBox(p, pic));
      else if (const char* pic = floorPicture(p.kind)) floors.push_back(placedBox(p, pic));
    }
    for (std::size_t i = 0; i < goals.size(); ++i)
      for (std::size_t j = i + 1; j < goals.size(); ++j) {
        double d = std::hypot(goals[i].x - goals[j].x, goals[i].y - goals[j].y);
        if (d < std::min(goals[i].width, goals[j].width)) out.push_back({"close", goals[i].kind, goals[i].x, goals[i].y});
      }
    std::vector<Item> all = goals;
    all.insert(all.end(), sign.begin(), sign.end());
    for (const Item& it : all) {
      for (const Box& e : enemies)
        if (it.box.overlaps(e)) out.push_back({"inside", it.kind + " inside an enemy", it.x, it.y});
      for (const Box& f : floors)
        if (it.box.overlaps(f)) out.push_back({"inside", it.kind + " inside a floor", it.x, it.y});
      double top = floorTopUnder(floors, it.x, it.box.bottom);
      if (top >= 0 && underHud(it.drawn, it.x, top)) out.push_back({"hud", it.kind + " under the HUD", it.x, it.y});
    }
    for (const Landing& l : landings) {
      Box patch{l.x - kPatchHalf, l.top, l.x + kPatchHalf, l.top + kPatchDepth};
      if (underHud(patch, l.x, l.top)) out.push_back({"hud", "landing floor under the HUD", l.x, l.top});
    }
    for (const LintFault& f : repeatedBlocks(room)) out.push_back(f);
    for (const LintFault& f : lowCeilings(room, roomLevel(room.name) > kLastPassableSite)) out.push_back(f);
    return out;
  }

  // Wave rooms: every surface above the ground (ledges, rails, platforms), seen from every
  // point of the ground as she runs under it, and from on top of it.
  std::vector<LintFault> waveRoom(const mv::RoomData& room) {
    constexpr double kSample = 32;
    std::vector<LintFault> out;
    load(room);
    std::vector<Box> floors;
    for (const auto& p : room.instances)
      if (const char* pic = floorPicture(p.kind)) floors.push_back(placedBox(p, pic));
    Box ground{0, 0, 0, 0};
    for (const Box& f : floors)
      if (f.top > 0 && f.bottom >= room.height && f.right - f.left > ground.right - ground.left) ground = f;
    for (const Box& f : floors) {
      if (f.top <= 0 || f.bottom >= room.height) continue;  // walls and the ground
      Box top{f.left, f.top, f.right, f.top + kPatchDepth};
      bool hidden = false;
      for (double x = ground.left; x < ground.right && !hidden; x += kSample) hidden = underHud(top, x, ground.top);
      for (double x = f.left; x < f.right && !hidden; x += kSample) hidden = underHud(top, x, f.top);
      if (hidden) out.push_back({"hud", "wave-room surface under the HUD", (f.left + f.right) / 2, f.top});
    }
    for (const LintFault& f : lowCeilings(room, true)) out.push_back(f);
    return out;
  }

  // The view's top-left with her standing (feet) at (x, feet), as the game clamps it.
  std::pair<double, double> viewAt(double x, double feet) {
    double y = feet - kHerFeet;
    g_.w().viewFix(x - g_.w().view.width / 2, y - g_.w().view.height / 2);
    return {g_.w().view.x, g_.w().view.y};
  }

 private:
  static constexpr double kHerFeet = 64;      // her feet below her position
  static constexpr const char* kHerPicture = "spr_miravela01_idle";
  static constexpr double kPatchHalf = 32;    // the piece of a floor she lands on
  static constexpr double kPatchDepth = 16;   // the floor's top edge, as seen
  static constexpr double kPromptAbove = 70;  // the E prompt over a cone or the sign
  static constexpr double kPromptHalf = 28;

  struct Item {
    std::string kind;
    double x = 0, y = 0, width = 0;
    Box box;    // collision box
    Box drawn;  // picture, and the E prompt over it
  };

  static const char* enemyPicture(const std::string& kind) { return isEnemyKind(kind) ? boxPicture(kind) : nullptr; }
  static const char* floorPicture(const std::string& kind) { return isEnemyKind(kind) ? nullptr : boxPicture(kind); }

  static Item item(const mv::PlacedInstance& p, const char* picture, bool prompt) {
    const mv::SpriteInfo& s = *mv::spriteInfo(mv::spriteId(picture));
    Item it{p.kind, p.x, p.y, double(s.width), placedBox(p, picture), {}};
    it.drawn = {p.x - s.originX, p.y - s.originY, p.x - s.originX + s.width, p.y - s.originY + s.height};
    if (prompt) it.drawn.top = std::min(it.drawn.top, p.y - kPromptAbove - kPromptHalf);
    return it;
  }

  // The top of the first floor at or below `bottom` under x; -1 over a pit.
  static double floorTopUnder(const std::vector<Box>& floors, double x, double bottom) {
    double best = -1;
    for (const Box& f : floors)
      if (f.left <= x && x < f.right && f.top >= bottom - 1 && (best < 0 || f.top < best)) best = f.top;
    return best;
  }

  bool startsUnderHud(const mv::PlacedInstance& p) {
    Box her = placedBox(p, kHerPicture);
    const mv::SpriteInfo& s = *mv::spriteInfo(mv::spriteId(kHerPicture));
    Box drawn{p.x - s.originX, p.y - s.originY, p.x - s.originX + s.width, p.y - s.originY + s.height};
    return underHud(drawn, p.x, her.bottom);
  }

  bool underHud(const Box& roomBox, double x, double feet) {
    auto [vx, vy] = viewAt(x, feet);
    Box s{roomBox.left - vx, roomBox.top - vy, roomBox.right - vx, roomBox.bottom - vy};
    for (const Box& h : hud_)
      if (s.overlaps(h)) return true;
    return false;
  }

  void load(const mv::RoomData& room) {
    mv::RoomData bare;  // its size is all the view needs
    bare.name = "room_lint_view";
    bare.width = room.width;
    bare.height = room.height;
    g_.w().startRoom(bare);
  }

  const std::vector<Box>& hud_;
  mvtest::HeadlessGame g_;
};

inline std::vector<LevelLint::Landing> routeLandings(const std::string& room) {
  std::vector<LevelLint::Landing> out;
  std::ifstream in(std::string(MV_SOURCE_DIR) + "/assets/rooms/routes/" + room + ".json");
  if (!in) return out;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return out;
  for (const auto& s : j["steps"]) out.push_back({s["to"].get<double>(), s["top"].get<double>()});
  return out;
}

}  // namespace content
