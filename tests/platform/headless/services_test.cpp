// The local stand-in of the game services keeps what it was given across runs.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "support/fixtures.h"

namespace {

TEST(LocalServices, KeepsUnlockedAchievementsAndBestScoresAcrossRuns) {
  std::string path = mvtest::tempDir() + "/sub/services.ini";  // its folder is made on the first store
  {
    mv::LocalServices s(path);
    EXPECT_TRUE(s.available());
    EXPECT_TRUE(s.loggedIn()) << "a player who has signed in once on this device";
    s.login();
    EXPECT_TRUE(s.loggedIn());
    s.postAchievement(9, 100);
    s.postAchievement(12, 50);  // not complete: not unlocked
    s.postScore(1, 5000000000LL);  // past 2^31
    s.postScore(1, 10);            // lower: the best stays
    s.postScore(8, 3);
    EXPECT_EQ(s.posts().size(), 5u);
  }
  mv::LocalServices again(path);
  EXPECT_EQ(again.unlocked(), (std::set<int>{9}));
  EXPECT_EQ(again.best().at(1), 5000000000LL);
  EXPECT_EQ(again.best().at(8), 3);
  EXPECT_TRUE(again.loggedIn());
  again.showAchievements();
  again.showLeaderboards();
  EXPECT_EQ(again.achievementScreens, 1);
  EXPECT_EQ(again.leaderboardScreens, 1);
}

// The first tap on a trophy button must show a list, not only sign in: the sign-in is
// remembered in the stand-in's own file, and so is a sign-out.
TEST(LocalServices, RemembersTheSignInAcrossRuns) {
  std::string path = mvtest::tempDir() + "/services.ini";
  EXPECT_FALSE(mv::LocalServices().loggedIn()) << "without a file there is nothing to remember";
  {
    mv::LocalServices s(path);
    EXPECT_TRUE(s.loggedIn());
    s.logout();
    EXPECT_FALSE(s.loggedIn());
  }
  {
    mv::LocalServices s(path);
    EXPECT_FALSE(s.loggedIn()) << "the sign-out is remembered";
    s.login();
  }
  EXPECT_TRUE(mv::LocalServices(path).loggedIn()) << "and so is the next sign-in";
}

}  // namespace
