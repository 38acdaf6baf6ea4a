// One-way floors and moving platforms on the test room.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets.h"
#include "game/level/miravela.h"
#include "support/headless_game.h"
#include "support/hero_assets.h"

namespace {

using mv::game::Miravela;

class FloorsTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void start() {
    mvtest::heroAssets();
    ASSERT_TRUE(g.w().startRoom("room_pruebas"));
    h = mv::game::findHeroine(g.w());
    ASSERT_NE(h, nullptr);
  }
  // Puts her feet (her lower edge) on a height, at rest.
  void standAt(double x, double feet) {
    h->x = x;
    h->y = feet - h->spriteHeight() / 2;
    h->vsp = h->hsp = 0;
  }
  mv::Instance* only(const char* kind) {
    auto all = g.w().all(kind);
    EXPECT_EQ(all.size(), 1u) << kind;
    return all.empty() ? nullptr : all.front();
  }
  double groundFeet() const { return 1280; }

  mvtest::HeadlessGame g;
  Miravela* h = nullptr;
};

TEST_F(FloorsTest, OneWayFloorHoldsHerWhenHerLowerEdgeIsExactlyAtItsTop) {
  for (const char* kind : {"suelo_atravesar", "suelo_atravesar_ciudad"}) {
    SCOPED_TRACE(kind);
    mv::Instance* f = only(kind);
    standAt(f->x + 64, f->y);
    g.run(10);
    EXPECT_EQ(h->lowerEdge(), f->y);
    EXPECT_EQ(h->jumps, 2);
    // One pixel lower she is below its top: the floor opens and she falls to the ground.
    standAt(f->x + 64, f->y + 1);
    g.run(30);
    EXPECT_EQ(h->lowerEdge(), groundFeet());
  }
}

TEST_F(FloorsTest, HoldingSDropsHerThroughAndTheFloorStaysOpenBelowIt) {
  mv::Instance* f = only("suelo_atravesar");
  standAt(f->x + 64, f->y);
  g.run(5);
  g.keyDown(mv::key::S);
  g.run(30);
  EXPECT_EQ(h->lowerEdge(), groundFeet());
  EXPECT_EQ(h->key_down, 1);
  g.keyUp(mv::key::S);
  g.run(5);
  EXPECT_EQ(h->lowerEdge(), groundFeet());
}

TEST_F(FloorsTest, SheJumpsUpThroughAOneWayFloorAndLandsOnIt) {
  mv::Instance* f = only("suelo_atravesar");
  standAt(f->x + 64, groundFeet());
  g.run(3);
  g.tapKey(mv::key::W);
  g.run(8);
  g.tapKey(mv::key::W);
  g.run(60);
  EXPECT_EQ(h->lowerEdge(), f->y);
}

TEST_F(FloorsTest, LevelOneWayFloorIsSolidAboveSite75AndTheCityOneIgnoresTheSite) {
  g.state().set("mapaseleccionado", 76);
  struct Case {
    const char* kind;
    bool drops;
  };
  for (Case c : {Case{"suelo_atravesar", false}, Case{"suelo_atravesar_ciudad", true}}) {
    SCOPED_TRACE(c.kind);
    mv::Instance* f = only(c.kind);
    standAt(f->x + 64, f->y);
    g.run(3);
    g.keyDown(mv::key::S);
    g.run(30);
    g.keyUp(mv::key::S);
    EXPECT_EQ(h->lowerEdge(), c.drops ? groundFeet() : f->y);
  }
  // From below, the solid level floor stops her head.
  mv::Instance* f = only("suelo_atravesar");
  standAt(f->x + 64, groundFeet());
  g.run(3);
  g.tapKey(mv::key::W);
  g.run(8);
  g.tapKey(mv::key::W);
  g.run(60);
  EXPECT_EQ(h->lowerEdge(), groundFeet());
}

// The platform starts left, turns flush at the wall with no carry in that frame, and
// carries her at its own speed the rest of the way.
TEST_F(FloorsTest, SheRidesAPlatformThatTurnsAtAWall) {
  mv::Instance* p = only("suelo_plataforma");
  standAt(p->x + 96, p->y);
  std::vector<double> platformDx, heroDx, platformX;
  for (int i = 0; i < 160; ++i) {
    double px = p->x, hx = h->x;
    g.run(1);
    platformDx.push_back(p->x - px);
    platformX.push_back(p->x);
    heroDx.push_back(h->x - hx);
    ASSERT_EQ(h->lowerEdge(), p->y) << "frame " << i;
  }
  int turns = 0;
  for (size_t i = 0; i < platformDx.size(); ++i) {
    bool turning = platformDx[i] != 6 && platformDx[i] != -6;
    if (turning) {
      if (++turns == 1) {
        EXPECT_EQ(platformX[i], 1472);  // flush with the left wall
      }
      EXPECT_EQ(heroDx[i], 0) << "frame " << i;
    } else {
      EXPECT_EQ(heroDx[i], platformDx[i]) << "frame " << i;
    }
  }
  EXPECT_EQ(turns, 2);
  EXPECT_EQ(platformDx[0], -6);
  EXPECT_EQ(platformDx[60], 6);
}

TEST_F(FloorsTest, HoldingSOnAPlatformDropsHerAndItCarriesHerNoFurther) {
  mv::Instance* p = only("suelo_plataforma");
  standAt(p->x + 96, p->y);
  g.run(3);
  g.keyDown(mv::key::S);
  g.run(20);
  g.keyUp(mv::key::S);
  double x0 = h->x;
  g.run(10);
  EXPECT_EQ(h->x, x0);
  EXPECT_EQ(h->lowerEdge(), 960);  // the shelf under the platform
}

TEST_F(FloorsTest, PlatformSpeedGrowsOneForEveryTenPointsOfDifficulty) {
  for (double d : {0.0, 9.0, 10.0, 25.0}) {
    SCOPED_TRACE(d);
    g.state().set("dificultad", d);
    start();
    mv::Instance* p = only("suelo_plataforma");
    double x0 = p->x;
    g.run(1);
    EXPECT_EQ(x0 - p->x, 6 + int(d / 10));
  }
}

}  // namespace
