// Ninja throws and knives.
#include <cmath>
#include <vector>

#include "level_fixture.h"

namespace {

using leveltest::LevelTest;
using mv::game::Enemy;

// Each test starts in the cone room with the fade-in already skipped, so the frame counts below
// begin at normal play.
class Ninjas : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    enter("room_prueba_cono");
    skipFadeIn();
    bigShield();
  }
};

TEST_F(Ninjas, HardWaveNinjaThrowsFourKnivesOnFourFramesAndWalksTenFramesLater) {
  s().set("dificultad", 100);
  placeHeroine(2400);  // out of its reach until well after the throw
  Enemy* n = spawnEnemy("ninja_especial", 300, h->y);
  ASSERT_NE(n, nullptr);
  std::vector<int> knifeFrames;
  int walkedAgain = -1;
  int lastKnives = 0;
  int throwStart = -1;
  double lastX = n->x;
  for (int f = 1; f <= 115; ++f) {
    g.run(1);
    // A knife's frame is noted when the live count rises, so two knives in one frame would add a
    // single entry. The sound count of 4 at the end covers that case.
    int knives = g.w().count("kunai");
    if (knives > lastKnives) knifeFrames.push_back(f);
    lastKnives = knives;
    if (throwStart < 0 && n->sprite == mv::spriteId("spr_ninja01_ataque2")) throwStart = f;
    // The frame of the throw itself is left out. The first later change of x marks the walk, and
    // 110 is ten frames after the throw began at 100.
    if (throwStart > 0 && walkedAgain < 0 && f > throwStart && n->x != lastX) walkedAgain = f;
    lastX = n->x;
  }
  EXPECT_EQ(throwStart, 100);
  EXPECT_EQ(knifeFrames, (std::vector<int>{100, 101, 102, 103}));
  EXPECT_EQ(walkedAgain, 110);
  EXPECT_EQ(g.audio.started("snd_ninja_kunai"), 4);
}

TEST_F(Ninjas, LevelNinjaHoldsItsThrowWhileABoxIsOpen) {
  s().set("mensajefaltanconos", 2);
  Enemy* n = spawnEnemy("ninja01", h->x + 900, h->y);
  run(600);  // the first throw is due within 500 frames
  EXPECT_EQ(g.w().count("kunai"), 0);
  s().set("mensajefaltanconos", 0);
  run(1);
  EXPECT_EQ(g.w().count("kunai"), 1);  // the due throw goes off at once
  EXPECT_EQ(n->sprite, mv::spriteId("spr_ninja01_ataque2"));
}

TEST_F(Ninjas, KnifeFollowsTheDamageRuleAndHurtsOnce) {
  s().set("dificultad", 2);
  s().set("escudoactual", 30);
  s().set("saludactual", 100);
  auto* k = g.w().create("kunai", h->x + 200, h->y);
  ASSERT_NE(k, nullptr);
  EXPECT_NEAR(k->direction, 180, 1e-9);
  EXPECT_EQ(k->speed, 10);
  // At 10 px a frame the 200 px between them take at most 20 frames, so 25 leave time for the hit
  // and the knife's removal.
  run(25);
  EXPECT_FALSE(g.w().exists("kunai"));
  EXPECT_EQ(s().get("escudoactual"), 10);  // 5 x 2 x 2 = 20 off the shield
  EXPECT_EQ(s().get("saludactual"), 100);
}

TEST_F(Ninjas, KnifeAimsAtHerAndSticksHarmlessInAFloor) {
  auto* up = g.w().create("kunai", h->x + 100, h->y + 100);
  EXPECT_NEAR(up->direction, 135, 1e-9);  // up and to the left, y growing downward
  EXPECT_NEAR(up->rotation, 135, 1e-9);
  up->destroy();
  auto* k = g.w().create("kunai", h->x + 300, 1300);  // inside the ground
  double shield = s().get("escudoactual");
  run(1);
  EXPECT_EQ(k->speed, 0);
  // The stopped knife is laid right on her for five frames, so an unchanged shield shows that a
  // stuck knife no longer hurts.
  k->x = h->x;
  k->y = h->y;
  run(5);
  EXPECT_TRUE(g.w().exists("kunai"));
  EXPECT_EQ(s().get("escudoactual"), shield);
}

TEST_F(Ninjas, KnifeFliesThroughHerOnceHerDeathHasBegun) {
  s().set("muerte", 1);
  g.w().create("kunai", h->x - 50, h->y);
  double shield = s().get("escudoactual");
  run(3);
  EXPECT_EQ(s().get("escudoactual"), shield);
}

TEST_F(Ninjas, FreeKnifeIsGoneAfterTwelveHundredPixels) {
  auto* k = g.w().create("kunai", 100, 600);  // flies level, far above her
  // A new knife aims at her, so its direction is overwritten to make it fly level and meet
  // nothing.
  k->direction = 0;
  k->speed = 10;
  int lived = 0;
  while (g.w().exists("kunai") && lived < 200) {
    g.run(1);
    ++lived;
  }
  // At 10 px a frame 1200 px take 120 frames. The knife is still there after the 120th and gone
  // after the 121st.
  EXPECT_EQ(lived, 121);
}

}  // namespace
