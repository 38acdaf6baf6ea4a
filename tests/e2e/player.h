// A player for whole-game tests: starts the real game at its launcher on a save folder that
// outlives the program, touches the on-screen controls and buttons as a person would (or uses
// the keyboard), steers the heroine toward what she should reach, and quits and starts again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/hub/tutorial_heroine.h"
#include "game/level/miravela.h"
#include "support/fixtures.h"
#include "support/headless_game.h"

namespace e2e {

// Interface points of the fixed HUD controls (their pictures' top-left) and their size.
constexpr double kControlSize = 100;
constexpr double kButtonEX = 1010, kButtonEY = 380;
constexpr double kJumpX = 1010, kJumpY = 580;
constexpr double kShootX = 880, kShootY = 480;
constexpr double kStrikeX = 1140, kStrikeY = 480;
constexpr double kLeftX = 20, kLeftY = 500;
constexpr double kRightX = 220, kRightY = 500;
constexpr double kLeaveX = 1210, kLeaveY = 70;  // its picture is centred on its point
constexpr double kPlayX = 640, kPlayY = 540;     // Play in the main menu

inline double centre(double topLeft) { return topLeft + kControlSize / 2; }

class Player {
 public:
  explicit Player(std::string saveDir = mvtest::tempDir()) : saveDir_(std::move(saveDir)) {}
  ~Player() { quit(); }

  // ---- the program ----
  // Starts the program as from its icon: the launcher room.
  void launch(uint64_t seed = 1) {
    quit();
    game_ = std::make_unique<mvtest::HeadlessGame>(seed, saveDir_);
    ASSERT_TRUE(game_->w().startRoom("room_lanzador"));
  }
  // Starts the program in a room of its own with some values set, as the replay driver's
  // --room and --set do.
  void launchRoom(const std::string& room, const std::vector<std::pair<std::string, double>>& sets = {},
                  uint64_t seed = 1) {
    quit();
    game_ = std::make_unique<mvtest::HeadlessGame>(seed, saveDir_);
    for (const auto& [name, value] : sets) w().state.set(name, value);
    ASSERT_TRUE(w().startRoom(room));
  }
  // Closes the program: every instance gets its room-end cleanup.
  void quit() {
    if (!game_) return;
    if (const char* path = std::getenv("E2E_RECORD")) {
      FILE* f = std::fopen(path, "w");
      if (f) {
        for (const std::string& line : script_) std::fprintf(f, "%s\n", line.c_str());
        std::fprintf(f, "# frames %llu\n", static_cast<unsigned long long>(w().frameNumber()));
        std::fclose(f);
      }
    }
    script_.clear();
    events_.clear();
    game_->w().shutdown();
    game_.reset();
  }
  bool running() const { return game_ != nullptr; }
  mvtest::HeadlessGame& game() { return *game_; }
  mv::World& w() { return game_->w(); }
  const std::string& saveDir() const { return saveDir_; }
  std::string room() { return w().roomName(); }
  double st(const char* name) { return w().state.get(name); }
  bool has(const char* kind) { return w().exists(kind); }

  // The saved game as a fresh program would read it.
  double saved(const char* section, const char* key, double fallback = -12345) {
    mv::SaveFile f(saveDir_ + "/saveData.ini");
    f.open();
    double v = f.read(section, key, fallback);
    f.close();
    return v;
  }

  // ---- the keyboard and mouse instead of the touch screen ----
  void useKeyboard(bool on) { keyboard_ = on; }
  bool keyboard() const { return keyboard_; }

  // ---- the saved game before the program starts ----
  void writeSave(const char* section, const std::string& key, double value) {
    mv::SaveFile f(saveDir_ + "/saveData.ini");
    f.open();
    f.write(section, key, value);
    f.close();
  }

  // ---- time ----
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game_->run(1);
      if (w().roomName() != lastRoom_) {
        lastRoom_ = w().roomName();
        script_.push_back("# " + std::to_string(w().frameNumber()) + ": " + lastRoom_);
      }
    }
  }
  // Runs frames until `done` holds (checked before each frame); false after `max` frames.
  bool until(const std::function<bool()>& done, int max) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  bool untilRoom(const std::string& name, int max) {
    return until([&] { return room() == name; }, max);
  }

  // ---- touch and pointer ----
  // A finger lands at an interface point for one frame and lifts.
  void tap(double x, double y) {
    if (keyboard_) {
      click(x, y);
      return;
    }
    int64_t id = nextFinger_++;
    fingerDown(id, x, y);
    frames(1);
    fingerUp(id, x, y);
    frames(1);
  }
  // Taps the middle of a room-layer instance's shape where it shows on the screen.
  bool tapRoomInstance(const mv::Instance* i) {
    mv::Box b;
    if (!i || !i->box(&b)) return false;
    tap((b.x1 + b.x2) / 2 - w().view.x, (b.y1 + b.y2) / 2 - w().view.y);
    return true;
  }
  bool tapRoomKind(const char* kind) { return tapRoomInstance(w().first(kind)); }
  // Taps the middle of an interface-layer instance's shape.
  // Without a shape, the middle of its picture as drawn.
  bool tapGuiKind(const char* kind) {
    mv::Box b;
    mv::Instance* i = w().first(kind);
    if (!i) return false;
    if (i->box(&b)) {
      tap((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
      return true;
    }
    const mv::SpriteInfo* s = mv::spriteInfo(i->sprite);
    if (!s) return false;
    tap(i->x + (s->width / 2.0 - s->originX) * i->xscale, i->y + (s->height / 2.0 - s->originY) * i->yscale);
    return true;
  }
  void tapControl(double left, double top) { tap(centre(left), centre(top)); }
  void tapE() {
    if (keyboard_) key(mv::key::E);
    else tapControl(kButtonEX, kButtonEY);
  }
  // Taps E (the on-screen button) every `gap` frames until `done` holds.
  bool tapEUntil(const std::function<bool()>& done, int maxTaps, int gap = 8) {
    for (int i = 0; i < maxTaps && !done(); ++i) {
      tapE();
      frames(gap);
    }
    return done();
  }
  // A mouse click at an interface point: press, one frame, release, one frame.
  void click(double x, double y) {
    mouse(x, y, true);
    frames(1);
    mouse(x, y, false);
    frames(1);
  }
  // A key from the keyboard: down for one frame, up, one more frame.
  void key(int code) {
    keyDown(code);
    frames(1);
    keyUp(code);
    frames(1);
  }

  // ---- raw input, written down for a replay script when asked ----
  void keyDown(int code) { w().input.keyDown(code); note("key " + std::to_string(code) + " press"); }
  void keyUp(int code) { w().input.keyUp(code); note("key " + std::to_string(code) + " release"); }
  void fingerDown(int64_t id, double x, double y) {
    w().input.fingerDown(id, x, y);
    note("touch " + std::to_string(id) + " " + num(x) + " " + num(y) + " down");
  }
  void fingerUp(int64_t id, double x, double y) {
    w().input.fingerUp(id, x, y);
    note("touch " + std::to_string(id) + " " + num(x) + " " + num(y) + " up");
  }
  void mouse(double x, double y, bool down) {
    if (down) w().input.mouseDown(x, y);
    else w().input.mouseUp(x, y);
    note("pointer " + num(x) + " " + num(y) + (down ? " press" : " release"));
  }
  // The input of this run of the program so far, as miravela-replay script lines.
  const std::vector<std::string>& script() const { return script_; }
  // The same input by frame: each event was fed just before that frame ran.
  struct Event {
    uint64_t frame;
    std::string what;  // a script line without its frame
  };
  const std::vector<Event>& events() const { return events_; }
  // Feeds one recorded event to a world's input.
  static void feed(mv::Input& in, const std::string& what) {
    std::istringstream words(what);
    std::string type, action;
    words >> type;
    if (type == "key") {
      int code = 0;
      words >> code >> action;
      action == "press" ? in.keyDown(code) : in.keyUp(code);
    } else if (type == "touch") {
      long long id = 0;
      double x = 0, y = 0;
      words >> id >> x >> y >> action;
      action == "down" ? in.fingerDown(id, x, y) : in.fingerUp(id, x, y);
    } else if (type == "pointer") {
      double x = 0, y = 0;
      words >> x >> y >> action;
      action == "press" ? in.mouseDown(x, y) : in.mouseUp(x, y);
    }
  }

  // ---- the map ----
  // Moves the map pointer, and with it the view, onto `target` with the map's direction
  // cells (or the arrow keys), until it is within a step of it or stops at a margin.
  bool centreMapOn(const mv::Instance* target, int max = 300) {
    constexpr double kStep = 50;
    uint64_t id = target->id();
    double lastX = -1, lastY = -1;
    int still = 0;
    bool done = false;
    for (int i = 0; i < max && !done; ++i) {
      mv::Instance* ptr = w().first("mapa_puntero");
      const mv::Instance* t = w().byId(id);
      if (!ptr || !t) break;
      double dx = t->x - ptr->x, dy = t->y - ptr->y;
      int ix = std::abs(dx) >= kStep ? (dx > 0 ? 1 : -1) : 0;
      int iy = std::abs(dy) >= kStep ? (dy > 0 ? 1 : -1) : 0;
      still = (ptr->x == lastX && ptr->y == lastY) ? still + 1 : 0;
      lastX = ptr->x;
      lastY = ptr->y;
      if ((ix == 0 && iy == 0) || still >= 2) {
        ix = iy = 0;
        done = true;
      }
      holdMapDirection(ix, iy);
      frames(1);
    }
    holdMapDirection(0, 0);
    frames(1);
    return done;
  }

  // ---- steering the heroine on the touch pad ----
  // Holds the left or right cell of the pad (dir -1 / 1) or lifts the finger (0).
  void hold(int dir) {
    if (dir == heldDir_) return;
    if (keyboard_) {
      if (heldDir_ != 0) keyUp(heldDir_ < 0 ? mv::key::A : mv::key::D);
      heldDir_ = dir;
      if (dir != 0) keyDown(dir < 0 ? mv::key::A : mv::key::D);
      return;
    }
    if (heldFinger_ >= 0) fingerUp(heldFinger_, fingerX_, fingerY_);
    heldFinger_ = -1;
    heldDir_ = dir;
    if (dir == 0) return;
    heldFinger_ = nextFinger_++;
    fingerX_ = centre(dir < 0 ? kLeftX : kRightX);
    fingerY_ = centre(dir < 0 ? kLeftY : kRightY);
    fingerDown(heldFinger_, fingerX_, fingerY_);
  }
  // Touches the jump button this frame (lifted again by liftJump, one frame later).
  void pressJump() {
    if (keyboard_) {
      keyDown(mv::key::W);
      jumpKey_ = true;
      return;
    }
    jumpFinger_ = nextFinger_++;
    fingerDown(jumpFinger_, centre(kJumpX), centre(kJumpY));
  }
  void liftJump() {
    if (jumpKey_) keyUp(mv::key::W);
    jumpKey_ = false;
    if (jumpFinger_ < 0) return;
    fingerUp(jumpFinger_, centre(kJumpX), centre(kJumpY));
    jumpFinger_ = -1;
  }
  void letGo() {
    hold(0);
    liftJump();
  }

  // Whether a pit (no ground down to the room's bottom) lies between x0 and x1.
  bool pitBetween(double x0, double x1) {
    constexpr double kSample = 16;
    for (double x = std::min(x0, x1); x <= std::max(x0, x1); x += kSample) {
      bool ground = false;
      for (mv::Instance* f : w().all("suelo")) {
        mv::Box b;
        if (floorBox(f, &b) && x >= b.x1 && x < b.x2 && b.y2 >= w().roomHeight() - 1) ground = true;
      }
      if (!ground) return true;
    }
    return false;
  }

  // Steers the heroine of kind `hero` until her shape meets `target`'s (or `max` frames
  // pass): runs toward it, jumps onto the floor it stands on from beside that floor, jumps
  // over walls and gaps, and uses the second jump at the top of the first.
  bool reach(const char* hero, const mv::Instance* target, int max) {
    uint64_t targetId = target->id();
    double lastX = 1e9;
    int stuck = 0;
    mv::Box step;
    bool haveStep = false;
    for (int i = 0; i < max; ++i) {
      mv::Instance* h = w().first(hero);
      const mv::Instance* t = w().byId(targetId);
      if (!t) {  // taken on touch (a coin)
        letGo();
        return true;
      }
      if (!h) break;
      mv::Box hb, tb;
      if (!h->box(&hb) || !t->box(&tb)) break;
      if (hb.overlaps(tb)) {
        letGo();
        return true;
      }
      bool onFloor = h->placeMeeting(h->x, h->y + 1, mv::kindId("suelo"));
      double hx = (hb.x1 + hb.x2) / 2, tx = (tb.x1 + tb.x2) / 2;
      int dir = std::abs(tx - hx) > 4 ? (tx > hx ? 1 : -1) : 0;
      bool above = tb.y2 < hb.y2 - 24;
      bool jump = false;
      mv::Box f;
      bool climbing = above && floorUnder(tb, &f) && f.y1 < hb.y2 - 8;
      // Too high for one jump from here: climb by the floor within reach that lies nearest
      // to it, chosen on the ground and kept until she stands higher.
      if (climbing && f.y1 < hb.y2 - kClimb) {
        if (onFloor) haveStep = stepToward(hb, f, &step);
        if (haveStep && step.y1 < hb.y2 - 8) f = step;
      }
      if (climbing) {
        // The target stands on a floor higher than her feet: come up beside it, rise
        // clear of its top, then step over.
        double halfWidth = (hb.x2 - hb.x1) / 2;
        double gap = std::max(f.x1 - hb.x2, hb.x1 - f.x2);  // < 0: she is under or on it
        if (gap < 0) {
          double left = f.x1 - halfWidth - kEdgeRoom, right = f.x2 + halfWidth + kEdgeRoom;
          // The nearer side on which she can stand, beside the floor and under nothing.
          auto freeAt = [&](double ex) { return !h->placeMeeting(ex + (h->x - hx), h->y, mv::kindId("suelo")); };
          bool nearLeft = std::abs(hx - left) < std::abs(hx - right);
          double edge = nearLeft ? left : right;
          if (!freeAt(edge)) edge = nearLeft ? right : left;
          dir = edge > hx ? 1 : -1;
        } else if (gap > kJumpReach) {
          dir = f.x1 > hx ? 1 : -1;
        } else if (hb.y2 > f.y1 - 2) {
          dir = gap > kEdgeRoom ? (f.x1 > hx ? 1 : -1) : 0;
          if (onFloor && dir == 0) jump = true;
        }
      } else if (above && onFloor && std::abs(tx - hx) < kJumpReach) {
        jump = true;
      }
      // A gap ahead: jump it, and keep the second jump for the middle of it.
      bool gapAhead = false;
      if (dir != 0) {
        double probe = hx + dir * ((hb.x2 - hb.x1) / 2 + kGapProbe);
        gapAhead = !groundBelow(probe, hb.y2, kGapDepth) && std::abs(tx - hx) > kGapProbe;
        if (onFloor && gapAhead && !(tb.y1 > hb.y2 && std::abs(tx - hx) < kJumpReach)) jump = true;
      }
      if (!onFloor && dir != 0 && !groundBelow(hx, hb.y2, kGapDepth)) gapAhead = true;
      if (dir != 0 && std::abs(h->x - lastX) < 1 && onFloor) ++stuck;
      else stuck = 0;
      if (stuck >= 2) jump = true;
      double vsp = 0, jumps = 0;
      movement(h, &vsp, &jumps);
      if (!onFloor && vsp > -3 && jumps > 0 && (above || stuck > 0 || gapAhead)) jump = true;
      if (std::getenv("E2E_TRACE"))
        std::printf("  t=%d x=%.1f y=%.1f vsp=%.1f jumps=%g floor=%d above=%d dir=%d jump=%d stuck=%d\n", i, h->x, h->y,
                    vsp, jumps, onFloor, above, dir, jump, stuck);
      lastX = h->x;
      hold(dir);
      liftJump();
      if (jump) pressJump();
      frames(1);
    }
    letGo();
    return false;
  }

 private:
  static constexpr double kEdgeRoom = 40;    // how far outside a floor she starts her jump up
  static constexpr double kJumpReach = 120;
  static constexpr double kClimb = 220;
  static constexpr double kGapProbe = 24;    // how far ahead of her she looks for the ground
  static constexpr double kGapDepth = 260;   // a drop deeper than this is a gap      // how high above her feet a double jump lands her  // how near a floor's edge she jumps for it

  // Holds the map's direction cell for (ix, iy), each -1, 0 or 1 (0, 0 lets go).
  void holdMapDirection(int ix, int iy) {
    int cell = (iy + 1) * 3 + (ix + 1);
    if (cell == mapCell_) return;
    if (keyboard_) {
      for (int code : mapKeys_) keyUp(code);
      mapKeys_.clear();
      if (ix) mapKeys_.push_back(ix < 0 ? mv::key::Left : mv::key::Right);
      if (iy) mapKeys_.push_back(iy < 0 ? mv::key::Up : mv::key::Down);
      for (int code : mapKeys_) keyDown(code);
    } else {
      if (mapFinger_ >= 0) fingerUp(mapFinger_, mapFingerX_, mapFingerY_);
      mapFinger_ = -1;
      if (ix || iy) {
        constexpr double kCellsLeft = 20, kCellsTop = 400, kPitch = 100;
        mapFingerX_ = centre(kCellsLeft + (ix + 1) * kPitch);
        mapFingerY_ = centre(kCellsTop + (iy + 1) * kPitch);
        mapFinger_ = nextFinger_++;
        fingerDown(mapFinger_, mapFingerX_, mapFingerY_);
      }
    }
    mapCell_ = cell;
  }

  // Both heroines keep their movement fields public.
  static void movement(const mv::Instance* h, double* vsp, double* jumps) {
    if (auto* m = dynamic_cast<const mv::game::Miravela*>(h)) {
      *vsp = m->vsp;
      *jumps = m->jumps;
    } else if (auto* t = dynamic_cast<const mv::game::hub::TutorialHeroine*>(h)) {
      *vsp = t->vsp;
      *jumps = t->jumps;
    }
  }

  // A floor's shape as it stands when solid: the one-way floors have none while she is
  // below them, and then show as the solid picture they switch to.
  static bool floorBox(const mv::Instance* f, mv::Box* out) {
    if (f->box(out)) return true;
    static const int oneWay = mv::spriteId("spr_suelo2");
    const mv::SpriteInfo* s = mv::spriteInfo(oneWay);
    if (!s || f->sprite >= 0) return false;
    *out = {f->x, f->y, f->x + s->width * f->xscale, f->y + s->height * f->yscale};
    return true;
  }

  // Whether a floor's top lies under the point (px, feet), within `depth` below it.
  bool groundBelow(double px, double feet, double depth) {
    for (mv::Instance* f : w().all("suelo")) {
      mv::Box b;
      if (floorBox(f, &b) && px >= b.x1 && px < b.x2 && b.y1 >= feet - 2 && b.y1 <= feet + depth) return true;
    }
    return false;
  }

  // A floor whose top she can jump to from her feet, the nearest in x to the floor `goal`
  // (ties: the higher), other than the one she stands on.
  bool stepToward(const mv::Box& hb, const mv::Box& goal, mv::Box* out) {
    double gx = (goal.x1 + goal.x2) / 2, best = 1e18;
    bool found = false;
    for (mv::Instance* f : w().all("suelo")) {
      mv::Box b;
      if (!floorBox(f, &b) || b.y1 >= hb.y2 - 8 || b.y1 < hb.y2 - kClimb) continue;
      double d = std::max({0.0, b.x1 - gx, gx - b.x2}) - (hb.y2 - b.y1) * 0.01;
      if (d < best) {
        best = d;
        *out = b;
        found = true;
      }
    }
    return found;
  }

  // The floor on which a target's shape stands: the highest floor top at or below its
  // bottom, across its middle.
  bool floorUnder(const mv::Box& tb, mv::Box* out) {
    double tx = (tb.x1 + tb.x2) / 2, best = 1e18;
    bool found = false;
    for (mv::Instance* f : w().all("suelo")) {
      mv::Box b;
      if (!floorBox(f, &b) || tx < b.x1 || tx >= b.x2 || b.y1 < tb.y2 - 8) continue;
      if (b.y1 < best) {
        best = b.y1;
        *out = b;
        found = true;
      }
    }
    return found;
  }

  void note(const std::string& event) {
    events_.push_back({w().frameNumber(), event});
    script_.push_back(std::to_string(w().frameNumber()) + " " + event);
  }
  static std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
  }

  bool keyboard_ = false;
  int mapCell_ = 4;  // (0, 0): nothing held
  std::vector<int> mapKeys_;
  int64_t mapFinger_ = -1;
  double mapFingerX_ = 0, mapFingerY_ = 0;
  bool jumpKey_ = false;
  std::vector<std::string> script_;
  std::vector<Event> events_;
  std::string lastRoom_;
  std::string saveDir_;
  std::unique_ptr<mvtest::HeadlessGame> game_;
  int64_t nextFinger_ = 100;
  int64_t heldFinger_ = -1, jumpFinger_ = -1;
  int heldDir_ = 0;
  double fingerX_ = 0, fingerY_ = 0;
};

}  // namespace e2e
