// Quitting the game at a point of its course and starting it again: Play resumes from what
// was saved (the tutorial progress, or the city once the tutorial is over), and nothing that
// was saved is lost.
#include <gtest/gtest.h>

#include "e2e/course.h"
#include "engine/types.h"

namespace {

using e2e::Player;

// Quits, starts the program again and taps Play.
void restart(Player& p) {
  p.quit();
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
}

TEST(Resume, QuittingDuringTheStoryStartsItAgain) {
  Player p;
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 200));
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") >= 1; }, 60, 20));
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.room(), "room_intro");
  EXPECT_EQ(p.st("fase_intro"), 0);
  ASSERT_NO_FATAL_FAILURE(e2e::playStory(p));
}

TEST(Resume, QuittingInATutorialRoomComesBackToItsStartWithItsCount) {
  struct Case {
    const char* where;
    int stages;  // tutorial stages played before quitting in the next room
    const char* room;
    double count;
  };
  const Case cases[] = {
      {"first field", 1, "room_campo01", 0},
      {"second field", 2, "room_campo02", 10},
      {"city site", 3, "room_campo_entrada", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Player p;
    ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
    ASSERT_NO_FATAL_FAILURE(e2e::playStory(p));
    if (c.stages >= 2) {
      ASSERT_NO_FATAL_FAILURE(e2e::playArrival(p));
      ASSERT_NO_FATAL_FAILURE(e2e::playFirstField(p));
    }
    if (c.stages >= 3) {
      ASSERT_NO_FATAL_FAILURE(e2e::playSecondField(p));
    }
    ASSERT_EQ(p.room(), c.room);
    p.frames(150);  // into the room, halfway through something
    ASSERT_NO_FATAL_FAILURE(restart(p));
    EXPECT_EQ(p.room(), c.room);
    EXPECT_EQ(p.st("conossalvados"), c.count);
    EXPECT_EQ(p.st("mensajefaltanconos"), 0);
    // And the room can be played on from there.
    if (c.stages == 1) {
      ASSERT_NO_FATAL_FAILURE(e2e::playArrival(p));
      ASSERT_NO_FATAL_FAILURE(e2e::playFirstField(p));
    } else if (c.stages == 2) {
      ASSERT_NO_FATAL_FAILURE(e2e::playSecondField(p));
    } else {
      ASSERT_NO_FATAL_FAILURE(e2e::playCitySite(p));
    }
  }
}

// One finished tutorial, kept for the tests that start from the city.
class FromTheCity : public ::testing::Test {
 protected:
  Player p;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(e2e::newGameToCity(p));
    ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  }
};

TEST_F(FromTheCity, AFinishedTutorialResumesInTheCity) {
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.room(), "room_ciudad");
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  mv::Instance* h = p.w().first("miravela");
  ASSERT_NE(h, nullptr);
  EXPECT_NEAR(h->x, 280, 1);
  EXPECT_EQ(p.st("conostotales"), 20);
  EXPECT_EQ(p.st("saludactual"), 100);
}

TEST_F(FromTheCity, SkillsSpentAreKeptOnceAButtonSavesThem) {
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_TRUE(p.tapRoomKind("boton_vidaescudo"));
  ASSERT_TRUE(p.untilRoom("room_vidaescudo", 3));
  p.frames(2);
  double points = p.st("puntosdehabilidad");
  ASSERT_GT(points, 0);
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_salud"));
  ASSERT_EQ(p.st("bonussalud"), 1);
  double left = p.st("puntosdehabilidad");
  ASSERT_LT(left, points);
  // Quitting on the page loses the spending, and the saved points still agree with it.
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.st("bonussalud"), 0);
  EXPECT_EQ(p.st("puntosdehabilidad"), points);
  // Spent again and carried by a tab: kept.
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_TRUE(p.tapRoomKind("boton_vidaescudo"));
  ASSERT_TRUE(p.untilRoom("room_vidaescudo", 3));
  p.frames(2);
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_salud"));
  ASSERT_TRUE(p.tapRoomKind("boton_perfil"));
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.st("bonussalud"), 1);
  EXPECT_EQ(p.st("puntosdehabilidad"), left);
  EXPECT_DOUBLE_EQ(p.st("saludactual"), 110) << "Play fills health to the raised maximum";
}

// Into level 1 from the city by the profile and the map.
void enterLevelOne(Player& p) {
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 1, "room_nivel001"));
}

TEST_F(FromTheCity, QuittingInALevelKeepsNothingOfTheRun) {
  ASSERT_NO_FATAL_FAILURE(enterLevelOne(p));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100));
  mv::Instance* cone = e2e::nearest(p, "niveles_cono");
  ASSERT_TRUE(p.reach("miravela", cone, e2e::kReachLevel));
  p.tapE();
  ASSERT_EQ(p.st("conossalvados"), 1);
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.room(), "room_ciudad");
  EXPECT_EQ(p.st("nivel001"), 0);
  EXPECT_EQ(p.st("conostotales"), 20);
  EXPECT_EQ(p.st("conossalvados"), 0);
}

TEST_F(FromTheCity, QuittingJustAfterTheWinKeepsItsRewards) {
  ASSERT_NO_FATAL_FAILURE(enterLevelOne(p));
  double cones = p.st("conosporsalvar");
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100));
  while (mv::Instance* cone = e2e::nearest(p, "niveles_cono")) {
    ASSERT_TRUE(p.reach("miravela", cone, e2e::kReachLevel));
    p.tapE();
    p.frames(e2e::kBoxLook);
    p.tapE();
  }
  ASSERT_TRUE(p.reach("miravela", p.w().first("niveles_cartel"), e2e::kReachLevel));
  // E at the sign and quit in the very next frame, before the goal save's 2 frames pass.
  p.w().input.keyDown(mv::key::E);
  p.frames(1);
  p.w().input.keyUp(mv::key::E);
  ASSERT_EQ(p.st("misioncompletada"), 2);
  double exp = p.st("expactual");
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.st("nivel001"), 1);
  EXPECT_EQ(p.st("conostotales"), 20 + cones) << "the pending goal save is stored on quitting";
  EXPECT_EQ(p.st("expactual"), exp);
}

TEST_F(FromTheCity, GivingUpALevelReturnsToTheMapAndSavesTheDeath) {
  ASSERT_NO_FATAL_FAILURE(enterLevelOne(p));
  ASSERT_TRUE(p.until([&] { return p.has("gui_salir"); }, 100));
  ASSERT_TRUE(p.tapGuiKind("gui_salir"));
  EXPECT_GE(p.st("muerte"), 1);
  ASSERT_TRUE(p.untilRoom("room_mapa", e2e::kFadeFrames)) << "the death fade leads to the map";
  p.frames(10);
  EXPECT_EQ(p.st("nivel001"), 0);
  EXPECT_EQ(p.st("mapaseleccionado"), 1) << "the same panel opens on the return";
  EXPECT_EQ(p.saved("General", "nivel"), 1);
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.room(), "room_ciudad");
  EXPECT_EQ(p.st("nivel001"), 0);
  EXPECT_EQ(p.st("muerte"), 0);
}

TEST_F(FromTheCity, AWinSurvivesQuittingOnTheMap) {
  ASSERT_NO_FATAL_FAILURE(enterLevelOne(p));
  double cones = p.st("conosporsalvar");
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(p));
  p.frames(3);
  ASSERT_NO_FATAL_FAILURE(restart(p));
  EXPECT_EQ(p.room(), "room_ciudad");
  EXPECT_EQ(p.st("nivel001"), 1);
  EXPECT_EQ(p.st("conostotales"), 20 + cones);
  // The map shows level 1 won and level 2 open.
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  EXPECT_EQ(p.st("mapaseleccionado"), 0) << "Play clears the site";
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 2, "room_nivel002"));
  EXPECT_EQ(p.st("misioncompletada"), 0);
}

// Quits and starts again at each calm point of a course and finds every saved value as it
// was played.
TEST_F(FromTheCity, NothingPlayedIsLostAtTheCalmPoints) {
  auto quitAndCompare = [&](const char* where) {
    SCOPED_TRACE(where);
    auto before = e2e::progress(p);
    ASSERT_NO_FATAL_FAILURE(restart(p));
    EXPECT_EQ(p.room(), "room_ciudad");
    EXPECT_EQ(e2e::changedProgress(before, p), std::vector<std::string>{});
  };
  ASSERT_NO_FATAL_FAILURE(quitAndCompare("in the city after the tutorial"));

  // Skills spent, carried by the open-map button; on the map.
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_TRUE(p.tapRoomKind("boton_poder"));
  ASSERT_TRUE(p.untilRoom("room_poder", 3));
  p.frames(2);
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_velocidad"));
  ASSERT_TRUE(p.tapRoomKind("boton_perfil"));
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  p.frames(10);
  ASSERT_NO_FATAL_FAILURE(quitAndCompare("on the map with a skill bought"));

  // Level 1 won; back on the map.
  ASSERT_NO_FATAL_FAILURE(enterLevelOne(p));
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(p));
  p.frames(10);
  EXPECT_GT(p.st("nivel"), 1) << "the first win's experience raises the character level";
  ASSERT_NO_FATAL_FAILURE(quitAndCompare("on the map after the first win"));

  // Level 2 given up; back on the map.
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 2, "room_nivel002"));
  ASSERT_TRUE(p.until([&] { return p.has("gui_salir"); }, 100));
  ASSERT_TRUE(p.tapGuiKind("gui_salir"));
  ASSERT_TRUE(p.untilRoom("room_mapa", e2e::kFadeFrames));
  p.frames(10);
  ASSERT_NO_FATAL_FAILURE(quitAndCompare("on the map after giving up"));

  // The castle to the city.
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  ASSERT_TRUE(p.tapRoomKind("mapa_castillo"));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 3));
  p.frames(60);
  ASSERT_NO_FATAL_FAILURE(quitAndCompare("in the city by the castle"));
}

}  // namespace
