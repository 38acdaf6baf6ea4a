// Shots, strike boxes and paint splashes.
#include "level_fixture.h"

namespace {

using leveltest::LevelTest;

class Shots : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    s().set("nivel040", 1);
    s().set("artefactodistancia", -1);
    enter("room_prueba_cono");
    skipFadeIn();
  }
  // Frames until the first shot is gone, at most `limit`.
  int lifeOfShot(int limit = 200) {
    int n = 0;
    while (g.w().exists("bala") && n < limit) {
      run(1);
      ++n;
    }
    return n;
  }
};

TEST_F(Shots, KeyZShotFliesFifteenPixelsAFrameForSeventyFiveFrames) {
  placeHeroine(600);
  tap(mv::key::Z);
  auto* b = g.w().first("bala");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->x, 600 + 30 + 15);  // made at x + 30, moved once in its first frame
  EXPECT_EQ(b->y, h->y + 2);
  EXPECT_EQ(lifeOfShot(), 74 + 1);  // alive in the frame it was made in and 74 more: 1125 px
  EXPECT_EQ(g.w().count("explosion_pintura"), 0);  // no splash without the ranged artifact
}

TEST_F(Shots, FacingLeftStartsOnHerRightAndFliesLeft) {
  placeHeroine(1400);
  h->setFacing(-1);
  tap(mv::key::Z);
  auto* b = g.w().first("bala");
  ASSERT_NE(b, nullptr);
  EXPECT_LT(b->xscale, 0);
  EXPECT_EQ(b->x, 1400 + 30 - 15);
  run(3);
  EXPECT_EQ(b->x, 1400 + 30 - 60);
}

TEST_F(Shots, ShotsStopOnFloorsAndStopBlocksAndSplashWithTheArtifact) {
  s().set("artefactodistancia", 0);
  auto* b = g.w().create("bala", 2400, h->y);  // the right wall stands at 2496
  ASSERT_NE(b, nullptr);
  EXPECT_LE(lifeOfShot(), 7);
  EXPECT_EQ(g.w().count("explosion_pintura"), 1);
  run(30);  // the splash has played
  g.w().create("tope_bala", 1000, 1100);
  g.w().create("bala", 800, 1110);
  EXPECT_LE(lifeOfShot(), 14);
  EXPECT_EQ(g.w().count("explosion_pintura"), 1);
  run(30);
  // A shot that runs out of time in the air splashes too.
  g.w().create("bala", 300, 600);
  EXPECT_EQ(lifeOfShot(), 75);  // its timer runs out in the 75th frame after it was made
  EXPECT_EQ(g.w().count("explosion_pintura"), 1);
}

TEST_F(Shots, ShotStartingInsideAWallIsRemovedAtOnce) {
  s().set("artefactodistancia", 0);
  g.w().create("bala", 30, h->y);  // in the left wall
  run(1);
  EXPECT_FALSE(g.w().exists("bala"));
  auto* splash = g.w().first("explosion_pintura");
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->x, 30);
}

TEST_F(Shots, OpenOneWayFloorLetsShotsThrough) {
  s().set("mapaseleccionado", 10);
  g.w().create("suelo_atravesar", 900, h->y - 20);  // she stands below its top: open
  g.w().create("bala", 700, h->y);
  EXPECT_GT(lifeOfShot(), 40);
}

TEST_F(Shots, SplashAnimatesOnceWithARandomHueThenGoes) {
  auto* e = g.w().create("explosion_pintura", 500, 500);
  ASSERT_NE(e, nullptr);
  EXPECT_DOUBLE_EQ(e->frameSpeed, 0.3);
  int frames = mv::spriteInfo(e->sprite)->frames;
  int n = 0;
  while (g.w().exists("explosion_pintura") && n < 100) {
    run(1);
    ++n;
  }
  EXPECT_EQ(n, int(std::ceil(frames / 0.3 - 1e-9)));
}

TEST_F(Shots, StrikeBoxStandsTwoFramesOnHerFacingSide) {
  placeHeroine(900);
  tap(mv::key::X);
  auto* box = g.w().first("haz_melee");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 950);
  run(1);
  EXPECT_TRUE(g.w().exists("haz_melee"));
  run(1);
  EXPECT_FALSE(g.w().exists("haz_melee"));
}

// Before level 40 is won neither key attacks: no shot, no strike box, no sound, and a zombie
// at her side that one hit would beat stays alive and pays nothing.
TEST_F(Shots, NeitherKeyAttacksBeforeLevelFortyIsWon) {
  s().set("nivel040", 0);
  struct Case {
    int key;
    const char* attack;
    const char* sound;
  };
  for (const Case& c : {Case{mv::key::Z, "bala", "snd_miravela_disparo"},
                        Case{mv::key::X, "haz_melee", "snd_miravela_ataque"}}) {
    SCOPED_TRACE(c.attack);
    placeHeroine(900);
    auto* z = spawnEnemy("zombie01", 950, h->y);
    z->dir = 0;
    z->vida = 1;
    tap(c.key);
    EXPECT_FALSE(h->inAttack());
    EXPECT_FALSE(g.w().exists(c.attack));
    EXPECT_EQ(g.audio.started(c.sound), 0);
    run(2);
    EXPECT_EQ(z->vida, 1);
    EXPECT_EQ(s().get("expactual"), 0);
    z->destroy();
    run(1);
  }
}

}  // namespace
