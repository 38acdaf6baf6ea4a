// Pixel-stepped moves against floors: the same end as stepping one pixel at a time, at a
// cost that does not grow with the move, so a saved speed of any size keeps a frame cheap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/assets.h"
#include "engine/types.h"
#include "game/level/miravela.h"
#include "game/level/motion.h"
#include "support/headless_game.h"
#include "support/hero_assets.h"

namespace {

using mv::game::floorKind;

// The move as it was made one pixel at a time, one floor query a step: what every faster
// form must match.
double stepLoopCount(double length) {
  double n = 0;
  for (double m = 1; mv::approxLe(m, length); ++m) n = m;
  return n;
}
bool stepByStep(mv::Instance& self, double total, double ax, double ay) {
  if (!self.placeMeeting(self.x + ax * total, self.y + ay * total, floorKind())) {
    self.x += ax * total;
    self.y += ay * total;
    return false;
  }
  double dir = mv::game::sign(total);
  for (double moved = 1; dir != 0 && mv::approxLe(moved, std::fabs(total)) &&
                         !self.placeMeeting(self.x + ax * dir, self.y + ay * dir, floorKind());
       ++moved) {
    self.x += ax * dir;
    self.y += ay * dir;
  }
  return true;
}

TEST(PixelSteps, AsManyWholePixelsAsTheMoveReaches) {
  for (double length : {0.0, 0.5, 0.9999999999, 1.0, 1.5, 2.9999999999, 3.0, 9.0, 18.0, 29.5, 31.0, 48.0, 1e5 + 0.25})
    EXPECT_EQ(mv::game::pixelSteps(length), stepLoopCount(length)) << length;
  EXPECT_EQ(mv::game::pixelSteps(-4), 0);
  EXPECT_EQ(mv::game::pixelSteps(std::nan("")), 0);
  EXPECT_EQ(mv::game::pixelSteps(1e12), 1e12 + 1000);  // the tolerance reaches 1000 px further
  EXPECT_EQ(mv::game::pixelSteps(DBL_MAX), mv::game::kMaxPixelSteps);
  EXPECT_EQ(mv::game::pixelSteps(INFINITY), mv::game::kMaxPixelSteps);
}

// The first blocked step is found with a few looks at stretches of steps, wherever it lies.
TEST(PixelSteps, FreeStepsFoundInAFewLooks) {
  struct Case {
    double n;
    std::vector<std::pair<double, double>> blocked;  // stretches of blocked steps
    double free;
  };
  const double big = mv::game::kMaxPixelSteps;
  const Case cases[] = {
      {0, {{1, 5}}, 0},
      {1, {}, 1},
      {18, {}, 18},
      {18, {{1, 1}}, 0},
      {18, {{7, 7}}, 6},
      {18, {{18, 40}}, 17},
      {18, {{19, 40}}, 18},
      {31, {{12, 13}, {5, 5}}, 4},
      {1e8, {{99999968, 1e9}}, 99999967},
      {big, {}, big},
      {big, {{big - 3, big}}, big - 4},
      {big, {{123456789, 123456789}}, 123456788},
  };
  for (const Case& c : cases) {
    int looks = 0;
    auto blockedAmong = [&](double a, double b) {
      ++looks;
      EXPECT_LE(1, a);
      EXPECT_LE(a, b);
      EXPECT_LE(b, c.n);
      for (auto [lo, hi] : c.blocked)
        if (lo <= b && a <= hi) return true;
      return false;
    };
    EXPECT_EQ(mv::game::freePixelSteps(c.n, blockedAmong), c.free) << c.n;
    EXPECT_LE(looks, 2 * std::log2(std::max(c.n, 1.0)) + 2) << c.n;
  }
}

class FloorMoves : public ::testing::Test {
 protected:
  void SetUp() override { mvtest::heroAssets(); }

  // A room of floors given as boxes (x, y, w, h) and her at (1000, 1000).
  mv::Instance* roomWith(const std::vector<mv::Box>& floors) {
    const mv::SpriteInfo* pic = mv::spriteInfo(mv::spriteId("spr_suelo"));
    EXPECT_NE(pic, nullptr);
    mv::RoomData r;
    r.name = "room_pasos";
    r.width = r.height = 4000;
    for (const mv::Box& f : floors)
      r.instances.push_back({"suelo", f.x1, f.y1, (f.x2 - f.x1) / pic->width, (f.y2 - f.y1) / pic->height});
    r.instances.push_back({"miravela", 1000, 1000});
    EXPECT_TRUE(g.w().startRoom(r));
    return mv::game::findHeroine(g.w());
  }

  mvtest::HeadlessGame g;
};

// Against every layout, from every start, each move ends where the one-pixel steps ended.
TEST_F(FloorMoves, EndWhereOnePixelStepsEnded) {
  mv::Box her;
  mv::Instance* probe = roomWith({});
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->boxAt(1000, 1000, &her));
  const double l = her.x1, r = her.x2, t = her.y1, b = her.y2;
  struct Layout {
    const char* what;
    std::vector<mv::Box> floors;
  };
  const std::vector<Layout> layouts = {
      {"nothing", {}},
      {"walls 10 px off either side", {{r + 10, 0, r + 74, 4000}, {l - 74, 0, l - 10, 4000}}},
      {"walls flush either side", {{r, 0, r + 64, 4000}, {l - 64, 0, l, 4000}}},
      {"a ground 7 px below, a ceiling 23 px above", {{0, b + 7, 4000, b + 71}, {0, t - 87, 4000, t - 23}}},
      {"a wall 0.3 px wide 40 px off", {{r + 40, 0, r + 40.3, 4000}}},
      {"a sliver inside her left edge", {{l + 0.6, 0, l + 0.9, 4000}}},
      {"a post 12 px off, a wall behind it",
       {{r + 12, 0, r + 13, 4000}, {r + 30, 0, r + 94, 4000}, {0, b + 15, 4000, b + 16}}},
      {"a step of 5.5 px", {{r + 20.5, b - 5.5, r + 400, 4000}, {l - 400, b - 5.5, l - 20.5, 4000}}},
  };
  std::vector<double> totals;
  for (double v = -80; v <= 80; v += 0.5) totals.push_back(v);
  for (double v : {0.1, 2.9999999999, 1e-12, 48.25, 300.0}) {
    totals.push_back(v);
    totals.push_back(-v);
  }
  for (const Layout& lay : layouts) {
    SCOPED_TRACE(lay.what);
    mv::Instance* h = roomWith(lay.floors);
    ASSERT_NE(h, nullptr);
    for (double x0 : {1000.0, 1000.5, 999.75})
      for (double total : totals)
        for (int axis = 0; axis < 2; ++axis) {
          double ax = axis == 0 ? 1 : 0, ay = 1 - ax;
          h->x = x0;
          h->y = 1000;
          bool stoppedBefore = stepByStep(*h, total, ax, ay);
          double wantX = h->x, wantY = h->y;
          h->x = x0;
          h->y = 1000;
          bool stopped = mv::game::moveAgainstFloors(*h, total, ax, ay);
          ASSERT_EQ(h->x, wantX) << x0 << " by " << total << " on axis " << axis;
          ASSERT_EQ(h->y, wantY) << x0 << " by " << total << " on axis " << axis;
          ASSERT_EQ(stopped, stoppedBefore);
        }
  }
}

// The shop sells at most 10 levels of speed and jump; the saved game may hold any value. At
// the largest, the frames that send her out of the room and back look at a few hundred cells of
// the collision grid, where one query a pixel looked at more than a million for a speed of 1e6.
TEST(SavedSpeeds, ThoseFarPastTheShopsKeepAFrameCheap) {
  constexpr uint64_t kFewCells = 1000;  // the shop's top speed looks at about 10 a frame
  mvtest::heroAssets();
  for (double extra : {10.0, 1e6, 1e9, 1e15, DBL_MAX}) {
    SCOPED_TRACE(extra);
    mvtest::HeadlessGame g;
    g.state().set("dificultad", 1);
    g.state().set("extraspeed", extra);
    g.state().set("extrasalto", extra);
    ASSERT_TRUE(g.w().startRoom("room_nivel001"));
    g.run(60);  // past the fade-in, on the ground
    for (int key : {mv::key::D, mv::key::A, mv::key::W, mv::key::A}) {
      uint64_t before = g.w().gridVisits();
      g.keyDown(key);
      g.run(1);
      g.keyUp(key);
      EXPECT_LE(g.w().gridVisits() - before, kFewCells) << "key " << key;
    }
  }
}

}  // namespace
