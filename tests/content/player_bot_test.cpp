// The player-like bot keeps a player's limits: what comes into view is answered only after
// the reaction time, what lies outside the view is not seen, and it fires no faster than its
// cadence allows. Each case on a small room of one floor defined in memory.
#include <gtest/gtest.h>

#include <vector>

#include "content/content_rooms.h"
#include "content/player_bot.h"
#include "game/level/miravela.h"

namespace {

constexpr double kGroundTop = 1312;
constexpr double kHerX = 1000, kHerY = kGroundTop - 64;
constexpr int kSettle = 5;  // frames for her to stand and the view to find her

// One long floor between two walls, the heroine standing on it, the view following her.
void startFloorRoom(mvtest::HeadlessGame& g) {
  mv::RoomData r = content::fixtureRoom("room_player_bot_fixture", 6400, 1440, "miravela");
  content::place(r, "suelo", 0, 0, 1, 22);
  content::place(r, "suelo", 6336, 0, 1, 22);
  content::place(r, "suelo", 64, kGroundTop, 98, 2);
  content::place(r, "miravela", kHerX, kHerY);
  g.state().set("dificultad", 1);
  g.w().startRoom(r);
  g.run(kSettle);
}

// She stands where she is: no route, its end where she stands.
content::PlayerBot standingBot(mvtest::HeadlessGame& g) {
  content::PlayerBot bot(g, 7);
  content::Route still;
  still.endX = kHerX;
  bot.setRoute(still);
  return bot;
}

// Frames from now until the bot first holds `key`, -1 within `most` frames.
int framesUntilKey(mvtest::HeadlessGame& g, content::PlayerBot& bot, int key, int most) {
  for (int f = 0; f < most; ++f) {
    bot.act();
    if (g.w().input.held(key) || g.w().input.pressed(key)) return f;
    g.run(1);
  }
  return -1;
}

TEST(PlayerBot, AnswersAKnifeOnlyAfterTheReactionTime) {
  mvtest::HeadlessGame g;
  startFloorRoom(g);
  content::PlayerBot bot = standingBot(g);
  for (int i = 0; i < kSettle; ++i) { bot.act(); g.run(1); }
  // Thrown from close by, level with her: at once it would be dodged well before the
  // reaction time is up.
  g.w().create("kunai", kHerX - 150, kHerY);
  g.run(1);  // drawn in the view once
  int answer = framesUntilKey(g, bot, mv::key::W, 40);
  EXPECT_GE(answer, content::player::kReactionFrames);
  EXPECT_LE(answer, content::player::kReactionFrames + 1) << "the knife was never answered";
}

TEST(PlayerBot, DoesNotSeeWhatIsOutsideTheView) {
  mvtest::HeadlessGame g;
  startFloorRoom(g);
  content::PlayerBot bot = standingBot(g);
  mv::Instance* far = g.w().create("zombie01", kHerX + 2000, kHerY);
  mv::Instance* near = g.w().create("zombie01", kHerX - 400, kHerY);
  g.run(1);
  for (int look = 1; look <= 30; ++look) {
    bot.act();
    EXPECT_FALSE(bot.senses().inView(*far));
    EXPECT_FALSE(bot.senses().known(*far)) << "look " << look;
    EXPECT_EQ(bot.senses().known(*near), look > content::player::kReactionFrames) << "look " << look;
  }
}

// Armed, she fires at an enemy walking at her only once it has been in view for the
// reaction time, though her shots would reach it sooner.
TEST(PlayerBot, FiresOnlyAtAnEnemyInViewAndNoFasterThanHerCadence) {
  mvtest::HeadlessGame g;
  g.state().set("nivel040", 1);
  g.state().set("municionactual", 6);
  g.state().set("saludactual", 1e6);
  startFloorRoom(g);
  content::PlayerBot bot = standingBot(g);
  std::vector<mv::Instance*> zombies;
  for (double dx : {900, 1000, 1100}) zombies.push_back(g.w().create("zombie01", kHerX + dx, kHerY));
  g.run(1);
  int entered = -1, first = -1, last = -1, shots = 0;
  for (int f = 0; f < 400 && shots < 6; ++f) {
    if (entered < 0 && bot.senses().inView(*zombies[0])) entered = f;
    bot.act();
    if (g.w().input.pressed(mv::key::Z) || g.w().input.pressed(mv::key::X) || g.w().input.held(mv::key::Z) ||
        g.w().input.held(mv::key::X)) {
      if (first < 0) first = f;
      if (last >= 0) EXPECT_GE(f - last, content::player::kFireEvery) << "at frame " << f;
      last = f;
      ++shots;
    }
    g.run(1);
  }
  ASSERT_GE(entered, 1) << "the first zombie started in view";
  EXPECT_GE(first, entered + content::player::kReactionFrames);
  EXPECT_LE(first, entered + content::player::kReactionFrames + 1);
  EXPECT_GE(shots, 3);
}

}  // namespace
