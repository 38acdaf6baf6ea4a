// Can the heroine reach everything in the city and the tutorial rooms? A search over her
// walks, drops and jumps at her weakest (run 9, take-off 20, no skills), moving her shape
// through the rooms' real floors by the rules of her step: gravity 1.5 while below 30, the
// floor test one pixel down, two jumps between floors, pixel steps up to a wall, one-way
// floors that hold her only while her feet were on or above their top and S was not held.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/core/state.h"
#include "support/headless_game.h"

namespace {

using mvtest::HeadlessGame;

constexpr double kRun = 9, kTakeOff = 20, kGravity = 1.5, kFallCap = 30;
constexpr double kFeetBelowOrigin = 64;  // her origin stands 64 px above her feet
constexpr double kBucket = 36;           // standing spots closer than this count as one
constexpr int kLongestFlight = 240;      // frames a jump or a fall may last
constexpr int kLongestWalk = 1200;

struct Floor {
  mv::Box box;
  bool oneWay = false;
};

struct Body {
  double x = 0, y = 0, vsp = 0;
  int jumps = 0;
  double feet = 0;     // her lower edge at the end of the last frame, as the floors saw it
  bool down = false;   // S held in the last frame
};

struct Input {
  int dir = 0;
  bool jump = false, down = false;
};

class Room {
 public:
  Room(mv::World& w, std::string_view heroineKind) : width_(w.roomWidth()), height_(w.roomHeight()) {
    static const int oneWay = mv::kindId("suelo_atravesar_ciudad");
    for (mv::Instance* f : w.all("suelo")) {
      Floor fl;
      if (!f->box(&fl.box)) {
        ADD_FAILURE() << "a floor without a shape at " << f->x << ", " << f->y;
        continue;
      }
      fl.oneWay = f->kind() == oneWay;
      floors_.push_back(fl);
    }
    mv::Instance* h = w.first(heroineKind);
    EXPECT_NE(h, nullptr);
    if (h) {
      h->boxAt(0, 0, &shape_);
      start_ = {h->x, h->y};
    }
  }

  const std::vector<Floor>& floors() const { return floors_; }
  mv::Box shapeAt(double x, double y) const { return {x + shape_.x1, y + shape_.y1, x + shape_.x2, y + shape_.y2}; }
  std::pair<double, double> start() const { return start_; }
  double height() const { return height_; }
  double width() const { return width_; }

  bool solid(const Floor& f, const Body& b) const {
    return !f.oneWay || (b.feet <= f.box.y1 && !b.down);
  }
  bool meets(const Body& b, double x, double y) const {
    mv::Box s = shapeAt(x, y);
    for (const Floor& f : floors_)
      if (s.overlaps(f.box) && solid(f, b)) return true;
    return false;
  }
  bool standing(const Body& b) const { return meets(b, b.x, b.y + 1); }

  // One frame of her step: gravity, ground, jump, the two moves, un-sticking.
  void step(Body& b, const Input& in) const {
    double hsp = in.dir * kRun;
    if (mv::approxLt(b.vsp, kFallCap)) b.vsp += kGravity;
    if (meets(b, b.x, b.y + 1)) b.jumps = 2;
    if (in.jump && b.jumps > 0) {
      b.vsp = -kTakeOff;
      b.jumps -= 1;
    }
    if (meets(b, b.x + hsp, b.y)) {
      double d = hsp > 0 ? 1 : -1;
      for (double moved = 1; hsp != 0 && moved <= std::fabs(hsp) && !meets(b, b.x + d, b.y); ++moved) b.x += d;
    } else {
      b.x += hsp;
    }
    if (meets(b, b.x, b.y + b.vsp)) {
      double d = b.vsp > 0 ? 1 : -1;
      for (double moved = 1; b.vsp != 0 && moved <= std::fabs(b.vsp) && !meets(b, b.x, b.y + d); ++moved) b.y += d;
      b.vsp = 0;
    } else {
      b.y += b.vsp;
    }
    if (meets(b, b.x, b.y)) b.y -= 1;
    b.feet = std::round(b.y + kFeetBelowOrigin);
    b.down = in.down;
  }

 private:
  std::vector<Floor> floors_;
  mv::Box shape_;
  std::pair<double, double> start_;
  double width_, height_;
};

struct Target {
  std::string name;
  mv::Box box;
};

// A plan of keys for one flight: `first` held until frame `turn`, then `then`; W at frame 0
// when `jump`, and again at `second` (-1 for none); S for the first `drop` frames.
struct Plan {
  int first = 0, then = 0, turn = 1 << 30, second = -1, drop = 0;
  bool jump = true;
  Input at(int f) const {
    return {f < turn ? first : then, (jump && f == 0) || f == second, f < drop};
  }
};

std::vector<Plan> flightPlans() {
  std::vector<Plan> plans;
  for (int first : {-1, 0, 1})
    for (int turn : {1 << 30, 6, 14})
      for (int then : {-1, 0, 1}) {
        if (turn == (1 << 30) && then != first) continue;
        if (turn != (1 << 30) && then == first) continue;
        for (int second : {-1, 6, 10, 13, 16, 20}) plans.push_back({first, then, turn, second, 0, true});
      }
  // Drops through a one-way floor: S for a few frames or for the whole fall.
  for (int dir : {-1, 0, 1})
    for (int drop : {3, kLongestFlight}) plans.push_back({dir, dir, 1 << 30, -1, drop, false});
  return plans;
}

class Search {
 public:
  Search(const Room& room, std::vector<Target> targets) : room_(room), targets_(std::move(targets)) {}

  // Runs until no new standing spot turns up; returns the targets never touched while standing.
  std::vector<std::string> unreached() {
    Body b;
    b.x = room_.start().first;
    b.y = room_.start().second;
    b.feet = std::round(b.y + kFeetBelowOrigin);
    for (int i = 0; i < kLongestFlight && !room_.standing(b); ++i) room_.step(b, {});
    EXPECT_TRUE(room_.standing(b)) << "she does not come to rest at her start";
    enqueue(b);
    const std::vector<Plan> plans = flightPlans();
    while (!queue_.empty()) {
      Body s = queue_.front();
      queue_.pop_front();
      for (int dir : {-1, 1}) walk(s, dir);
      for (const Plan& p : plans) fly(s, p);
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < targets_.size(); ++i)
      if (!reached_.count(i)) out.push_back(targets_[i].name);
    return out;
  }

 private:
  void touch(const Body& b) {
    mv::Box s = room_.shapeAt(b.x, b.y);
    for (size_t i = 0; i < targets_.size(); ++i)
      if (s.overlaps(targets_[i].box)) reached_.insert(i);
  }
  void enqueue(const Body& b) {
    if (b.y > room_.height()) return;
    auto key = std::make_pair(long(std::floor(b.x / kBucket)), long(std::lround(b.y)));
    if (!seen_.insert(key).second) return;
    Body s = b;
    s.vsp = 0;
    touch(s);
    queue_.push_back(s);
  }
  void walk(Body b, int dir) {
    for (int f = 0; f < kLongestWalk; ++f) {
      double before = b.x;
      room_.step(b, {dir, false, false});
      if (b.y > room_.height()) return;
      if (room_.standing(b)) {
        enqueue(b);
        if (b.x == before) return;  // against a wall
      } else {
        land(b, {dir, false, false});
        return;
      }
    }
  }
  void land(Body b, Input in) {
    for (int f = 0; f < kLongestFlight; ++f) {
      room_.step(b, in);
      if (b.y > room_.height()) return;
      if (room_.standing(b) && b.vsp >= 0) {
        enqueue(b);
        return;
      }
    }
  }
  void fly(Body b, const Plan& p) {
    for (int f = 0; f < kLongestFlight; ++f) {
      room_.step(b, p.at(f));
      if (b.y > room_.height()) return;
      if (f > 0 && room_.standing(b) && b.vsp >= 0 && f >= p.drop) {
        enqueue(b);
        return;
      }
    }
  }

  const Room& room_;
  std::vector<Target> targets_;
  std::deque<Body> queue_;
  std::set<std::pair<long, long>> seen_;
  std::set<size_t> reached_;
};

std::vector<Target> targetsOf(mv::World& w, std::initializer_list<const char*> kinds) {
  std::vector<Target> out;
  for (const char* k : kinds)
    for (mv::Instance* i : w.all(k)) {
      Target t;
      std::ostringstream name;
      name << k << " (" << i->x << ", " << i->y << ")";
      t.name = name.str();
      if (i->box(&t.box)) out.push_back(t);
      else ADD_FAILURE() << t.name << " has no shape to touch";
    }
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += "\n  " + e;
  return s;
}

// Everything that stands must stand on a floor: the bottom of its picture within a few
// pixels of a floor's top, above that floor.
struct Standing {
  const char* kind;
  double bottom;  // from its position to the foot of what it draws
};

std::vector<std::string> floating(mv::World& w, const Room& room, std::initializer_list<Standing> kinds) {
  constexpr double kSunk = 12, kAbove = 8;
  std::vector<std::string> out;
  for (const Standing& k : kinds)
    for (mv::Instance* i : w.all(k.kind)) {
      double foot = i->y + k.bottom;
      bool held = false;
      for (const Floor& f : room.floors())
        if (i->x >= f.box.x1 && i->x < f.box.x2 && foot >= f.box.y1 - kAbove && foot <= f.box.y1 + kSunk) held = true;
      if (!held) {
        std::ostringstream s;
        s << k.kind << " (" << i->x << ", " << i->y << ") foot " << foot;
        out.push_back(s.str());
      }
    }
  return out;
}

// The search is only as good as its copy of her step: run the real heroine of the city
// through a few flights (with one-way floors on the way) and compare frame by frame.
TEST(Reach, TheSearchMovesHerAsTheGameDoes) {
  const Plan plans[] = {{1, 1, 1 << 30, 13, 0, true},  {-1, 1, 14, 10, 0, true}, {1, 1, 1 << 30, -1, 0, false},
                        {0, 0, 1 << 30, 6, 0, true},   {1, -1, 6, 20, 0, true}};
  const std::pair<double, double> starts[] = {{280, 2458}, {1180, 2458}, {3000, 2458}, {4560, 2458}};
  for (const auto& [sx, sy] : starts)
    for (const Plan& p : plans) {
      HeadlessGame g;
      mv::game::playLoad(g.w());
      g.state().set("conostotales", 550);
      g.state().set("xciudad", sx);
      g.state().set("yciudad", sy);
      ASSERT_TRUE(g.w().startRoom("room_ciudad"));
      Room room(g.w(), "miravela");  // while every one-way floor still has its shape
      g.run(3);                      // she settles, the one-way floors see her
      mv::Instance* h = g.w().first("miravela");
      ASSERT_NE(h, nullptr);
      Body b;
      b.x = h->x;
      b.y = h->y;
      b.feet = std::round(b.y + kFeetBelowOrigin);
      for (int f = 0; f < 90; ++f) {
        Input in = p.at(f);
        for (int k : {mv::key::A, mv::key::D, mv::key::W, mv::key::S}) g.keyUp(k);
        if (in.dir < 0) g.keyDown(mv::key::A);
        if (in.dir > 0) g.keyDown(mv::key::D);
        if (in.jump) g.keyDown(mv::key::W);
        if (in.down) g.keyDown(mv::key::S);
        g.run(1);
        room.step(b, in);
        ASSERT_EQ(h->x, b.x) << "from " << sx << " frame " << f;
        ASSERT_EQ(h->y, b.y) << "from " << sx << " frame " << f;
      }
    }
}

TEST(Reach, EveryCitizenBuildingTheFenceAndTheStatueOfAFullCity) {
  HeadlessGame g;
  mv::game::playLoad(g.w());
  g.state().set("conostotales", 550);
  g.state().set("xciudad", 280);
  g.state().set("yciudad", 2458);
  ASSERT_TRUE(g.w().startRoom("room_ciudad"));
  Room room(g.w(), "miravela");
  EXPECT_EQ(g.w().count("cono_ciudad"), 35);
  auto missed = Search(room, targetsOf(g.w(), {"cono_ciudad", "ciudad_puerta1", "ciudad_edificio_taberna",
                                               "ciudad_edificio_casa_sonidos", "valla_ciudad", "cono_estatua"}))
                    .unreached();
  EXPECT_TRUE(missed.empty()) << "out of her reach:" << join(missed);
  auto afloat = floating(g.w(), room,
                         {{"cono_ciudad", 40}, {"ciudad_puerta1", 80}, {"valla_ciudad", 40}, {"cono_estatua", 120},
                          {"ciudad_edificio_taberna", 35}, {"ciudad_edificio_casa_sonidos", 35}});
  EXPECT_TRUE(afloat.empty()) << "standing on nothing:" << join(afloat);
}

struct TutorialRoom {
  const char* room;
  const char* sign;
  int fewestCones;
};

TEST(Reach, EveryConeAndSignOfTheTutorialRoomsOnGroundWithoutPits) {
  const TutorialRoom rooms[] = {
      {"room_campo01", "intro_cartel01", 10}, {"room_campo02", "intro_cartel02", 10}, {"room_campo_entrada", "intro_cartelciudad", 0}};
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.room);
    HeadlessGame g;
    ASSERT_TRUE(g.w().startRoom(r.room));
    EXPECT_GE(g.w().count("intro_cono_salvar"), r.fewestCones);
    EXPECT_EQ(g.w().count(r.sign), 1);
    Room room(g.w(), "miravela_intro_play");
    std::vector<Target> targets = targetsOf(g.w(), {"intro_cono_salvar", r.sign});
    // A mark far above her jumps shows that the search does not reach everything.
    auto [sx, sy] = room.start();
    targets.push_back({"a mark in the sky", {sx - 40, sy - 700, sx + 40, sy - 640}});
    auto missed = Search(room, targets).unreached();
    ASSERT_FALSE(missed.empty());
    EXPECT_EQ(missed.back(), "a mark in the sky");
    missed.pop_back();
    EXPECT_TRUE(missed.empty()) << "out of her reach:" << join(missed);
    auto afloat = floating(g.w(), room, {{"intro_cono_salvar", 40}, {r.sign, 40}});
    EXPECT_TRUE(afloat.empty()) << "standing on nothing:" << join(afloat);
    // No pit: wherever she stands across the room, a floor lies below her.
    Body probe;
    for (double x = 16; x < room.width() - 16; x += 8) {
      bool caught = false;
      for (double y = room.start().second; y < room.height() && !caught; y += 4) caught = room.meets(probe, x, y);
      EXPECT_TRUE(caught) << "a pit at x " << x;
      if (!caught) break;
    }
  }
}

}  // namespace
