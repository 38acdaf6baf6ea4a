// Scenario tests of a gold level on the gold test room: two coins.
#include "level_fixture.h"

namespace {

using leveltest::LevelTest;

// Placing her at either x for one frame is enough to take the coin there, so the room file and
// these positions must change together.
constexpr double kCoinX[] = {900, 1500};

class GoldLevel : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    s().set("monedas", 2);
    s().set("misioncompletada", 0);
    s().set("dinero", 0);
    s().set("dinerototal", 0);
  }
  // One frame per coin. On return the second coin is counted but the controller has not reacted
  // yet, so callers run one more frame to reach the goal.
  void takeCoins() {
    for (double x : kCoinX) {
      placeHeroine(x);
      run(1);
    }
  }
};

TEST_F(GoldLevel, FirstWinOfLevel31PaysSetsTheFlagAndSavesTwoFramesLater) {
  enter("room_prueba_oro", "room_nivel031");
  skipFadeIn();
  EXPECT_TRUE(g.renderer.drewText("Recoge todo el oro. 0/2"));
  placeHeroine(kCoinX[0]);
  run(1);
  EXPECT_EQ(s().get("monedasactuales"), 1);
  EXPECT_EQ(g.audio.started("snd_acierto"), 1);
  run(1);
  EXPECT_TRUE(g.renderer.drewText("Recoge todo el oro. 1/2"));
  placeHeroine(kCoinX[1]);
  run(1);  // the coin counts; the controller, acting first, sees it in the next frame
  EXPECT_EQ(s().get("misioncompletada"), 0);
  run(1);
  const int goalFrame = frames;
  EXPECT_EQ(s().get("misioncompletada"), 2);
  // 5 for each of 2 coins at the fixture's difficulty of 1 gives 10; experience gains the same
  // amount.
  EXPECT_EQ(s().get("dinero"), 10);
  EXPECT_EQ(s().get("dinerototal"), 10);
  EXPECT_EQ(s().get("expactual"), 10);
  EXPECT_EQ(s().get("nivel031"), 1);
  EXPECT_EQ(savedValue("Niveles", "nivel031"), 1);
  // The level's flag is written in the goal frame itself, while the money group follows two frames
  // later.
  EXPECT_FALSE(saved("General", "dinero"));
  run(2);
  EXPECT_EQ(savedValue("General", "dinero"), 10);
  EXPECT_EQ(savedValue("General", "expactual"), 10);
  EXPECT_FALSE(saved("Estadisticas", "dinerototal"));
  while (askedAt < 0 && frames < goalFrame + 20) run(1);
  EXPECT_EQ(askedAt, goalFrame + 8);  // 0.15 a frame with no fade-in taken off
}

TEST_F(GoldLevel, RewardIsFiveTimesCoinsTimesDifficulty) {
  s().set("dificultad", 7);
  enter("room_prueba_oro", "room_nivel126");
  skipFadeIn();
  takeCoins();
  run(1);
  EXPECT_EQ(s().get("dinero"), 5 * 2 * 7);
  EXPECT_EQ(s().get("nivel126"), 1);
}

TEST_F(GoldLevel, ReplayPaysNothingButStillSaves) {
  // Entering with 1 marks the level as already won, which is what withholds the pay and the flag.
  s().set("misioncompletada", 1);
  s().set("expactual", 33);
  enter("room_prueba_oro", "room_nivel031");
  skipFadeIn();
  takeCoins();
  run(1);
  EXPECT_EQ(s().get("misioncompletada"), 2);
  EXPECT_EQ(s().get("dinero"), 0);
  EXPECT_FALSE(saved("Niveles", "nivel031"));
  run(2);
  EXPECT_EQ(savedValue("General", "expactual"), 33);
}

TEST_F(GoldLevel, GoalBeforeTheFadeInEndsStopsTheFadeIn) {
  enter("room_prueba_oro");
  auto* c = first<mv::game::LevelFrame>("niveles_controlador2");
  // With the three frames that follow, the goal falls in frame 13 of a 50-frame fade-in.
  run(10);
  takeCoins();
  run(1);
  ASSERT_EQ(s().get("misioncompletada"), 2);
  double a = c->alfa;
  run(1);
  // The alpha now rises by 0.15 a frame from wherever the fade-in had left it.
  EXPECT_NEAR(c->alfa, a + 0.15, 1e-9);
  EXPECT_EQ(c->intro, 2);
}

TEST_F(GoldLevel, DeathWithCoinsTakenSavesTheGoldGroupAndFadesToTheMap) {
  enter("room_prueba_oro", "room_nivel031");
  skipFadeIn();
  placeHeroine(kCoinX[0]);
  run(1);
  // An amount no coin pays, so finding 55 in the save shows that the death wrote it.
  s().set("dinero", 55);
  tap(mv::key::K);
  int guard = 0;
  while (s().get("muerte") != 4 && guard++ < 300) run(1);
  ASSERT_EQ(s().get("muerte"), 4);
  const int fourAt = frames;
  run(2);
  EXPECT_EQ(savedValue("General", "dinero"), 55);
  // One coin of two is short of the goal, so the level stays unwon.
  EXPECT_EQ(s().get("nivel031"), 0);
  EXPECT_FALSE(saved("Niveles", "nivel031"));
  while (askedAt < 0 && frames < fourAt + 20) run(1);
  EXPECT_EQ(askedAt, fourAt + 10);
}

}  // namespace
