/*
 * Plays the character screens without a window and checks what a player's taps leave behind: state
 * values, keys in the save file, sounds started and texts drawn. Tests mostly enter a room through
 * the fixture, then overwrite state values, because loading comes first and would otherwise have
 * the last word. Pointer helpers send one event and run a frame, so a press and its release land
 * in different frames. The save file is read from disk separately from the live state, which lets
 * a test tell a changed value from a stored one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets.h"
#include "engine/settings.h"
#include "game/core/state.h"
#include "support/headless_game.h"

namespace {

using mvtest::HeadlessGame;

// A game loaded as a new one, standing in a character room.
struct Screens : ::testing::Test {
  HeadlessGame g;
  // The two switches are set after the load, so they replace whatever it put there. A failed
  // ASSERT here returns from this helper alone; the test body that called it still goes on.
  void enter(const char* room) {
    mv::game::playLoad(g.w());
    g.state().set("sonidoactivado", 1);
    g.state().set("musicaactivada", 1);
    ASSERT_TRUE(g.w().startRoom(room));
    g.run(1);
  }
  void press(double x, double y) {
    g.w().input.mouseDown(x, y);
    g.run(1);
  }
  void moveTo(double x, double y) {
    g.w().input.mouseMove(x, y);
    g.run(1);
  }
  void release(double x, double y) {
    g.w().input.mouseUp(x, y);
    g.run(1);
  }
  // Reads the file afresh on every call, so the result is a snapshot: take a new one after each
  // action that should save.
  mv::IniFile saved() {
    mv::IniFile ini;
    ini.load(g.saveDir + "/saveData.ini");
    return ini;
  }
  // A running total for the whole test, not a count since the last call. An unchanged number
  // therefore means that the latest taps were silent.
  int clicks() { return g.audio.started("snd_boton_normal"); }
};

TEST_F(Screens, ButtonRuleActsOnlyOnAReleaseWhileArmed) {
  enter("room_vidaescudo");
  // The number of points one tap moves: with 1, the tap below takes the new game's 5 points to 4.
  g.state().set("numeropuntoscambiar", 1);
  g.click(980, 170);  // + of the health row
  EXPECT_EQ(g.state().get("bonussalud"), 1);
  EXPECT_EQ(g.state().get("puntosdehabilidad"), 4);
  EXPECT_EQ(clicks(), 1);

  press(980, 170);  // press on + health, release on + shield
  release(980, 290);
  // Leaving the button disarms it and coming back does not arm it again, so the values of the
  // first click must still stand.
  press(980, 170);  // press, leave, come back, release
  moveTo(600, 600);
  moveTo(980, 170);
  release(980, 170);
  EXPECT_EQ(g.state().get("bonussalud"), 1);
  EXPECT_EQ(g.state().get("bonusescudo"), 0);
  EXPECT_EQ(clicks(), 1);
}

// The - of a row is drawn inside its cost box's right end, left of its point (1220): a tap on
// the circle sells, a tap on the box beside it does nothing.
TEST_F(Screens, TheMinusActsWhereItsCircleIsDrawn) {
  enter("room_vidaescudo");
  g.state().set("numeropuntoscambiar", 1);
  g.state().set("bonussalud", 3);
  g.click(1204, 170);  // the circle's middle
  EXPECT_EQ(g.state().get("bonussalud"), 2);
  g.click(1238, 170);  // the box's right end, right of the circle
  EXPECT_EQ(g.state().get("bonussalud"), 2);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(Screens, TabSavesTheSkillsAndResetsTheStep) {
  enter("room_vidaescudo");
  // A step larger than the purse is cut to what is left: 999 asked, 5 available, 5 levels bought.
  g.state().set("numeropuntoscambiar", 999);
  g.click(980, 290);  // all 5 points into the shield
  EXPECT_EQ(g.state().get("bonusescudo"), 5);
  EXPECT_FALSE(saved().has("Stats", "bonusescudo")) << "spending alone saves nothing";

  // Tabs are 150 px apart from x 85, counted from 0, so index 2 is tapped at x 385.
  g.click(85 + 150 * 2, 45);  // the power tab
  EXPECT_EQ(g.w().roomName(), "room_poder");
  EXPECT_EQ(g.state().get("numeropuntoscambiar"), 1);
  mv::IniFile ini = saved();
  // The default of -1 keeps a missing key apart from a stored 0, which matters for the points on
  // the next line.
  EXPECT_EQ(ini.get("Stats", "bonusescudo", -1), 5);
  EXPECT_EQ(ini.get("General", "puntosdehabilidad", -1), 0);
  EXPECT_EQ(ini.get("Stats", "extraspeed", -1), 1);
  EXPECT_FALSE(ini.has("General", "nivel")) << "the skills save writes its nine keys only";
}

TEST_F(Screens, GoToCityFillsHealthToTheRaisedMaximum) {
  enter("room_vidaescudo");
  g.state().set("numeropuntoscambiar", 5);
  g.click(980, 170);  // +5 health levels: maximum 150
  // Far below the maximum, so that the fill shows. Each health level adds a tenth of the base 100:
  // 100 + 5 * 10 = 150.
  g.state().set("saludactual", 10);
  ASSERT_TRUE(g.w().startRoom("room_perfil"));
  g.run(1);
  g.click(1170, 655);
  EXPECT_EQ(g.state().get("saludactual"), 150);
  EXPECT_EQ(g.w().roomName(), "room_ciudad");
  EXPECT_EQ(g.state().get("ecd"), 0) << "set to 2 on the way, cleared by the city as it starts";
  EXPECT_EQ(g.state().get("muerte"), 0);
  // No tab was tapped after the spending, yet the levels are in the file by the time the city
  // stands.
  EXPECT_EQ(saved().get("Stats", "bonussalud", -1), 5);
}

TEST_F(Screens, OpenMapLeavesTheSiteAndPointerAlone) {
  enter("room_perfil");
  // Recognisable values, set after the room has started, so that a reset by the map button would
  // show.
  g.state().set("mapaseleccionado", 37);
  g.state().set("xmapa", 640);
  g.state().set("ymapa", 728);
  press(1020, 655);
  g.w().input.mouseUp(1020, 655);
  g.w().frame();
  EXPECT_EQ(g.state().get("mapaseleccionado"), 37);
  EXPECT_EQ(g.state().get("ymapa"), 728);
  EXPECT_TRUE(saved().has("Stats", "dmgarma"));
}

TEST_F(Screens, SettingsTabSwapsTheCityTrackForTheMapTrack) {
  // Does not use enter(): the city track has to be playing before the room starts.
  mv::game::playLoad(g.w());
  g.state().set("musicaactivada", 1);
  g.state().set("cancionactual", 8);
  g.w().audio().play(mv::soundId("snd_musica_ciudad"));
  ASSERT_TRUE(g.w().startRoom("room_perfil"));
  g.run(2);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_musica_ciudad")));
  EXPECT_TRUE(g.audio.playing(mv::soundId("snd_musica_mapa")));
  EXPECT_EQ(g.state().get("cancionactual"), 7);

  // The switch is followed while the room stays open: one frame after it goes to 0 the track has
  // stopped.
  g.state().set("musicaactivada", 0);
  g.run(1);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_musica_mapa")));
}

// Whether a tap clicks depends on the sound switch as the tap leaves it: turning sound off is
// silent, turning it on is heard. The totals run 0, 0, 1, 2.
TEST_F(Screens, SwitchesWriteAtOnceAndClickAsTheyShould) {
  enter("room_ajustes");
  g.click(780, 380);  // sound off: no click
  EXPECT_EQ(g.state().get("sonidoactivado"), 0);
  EXPECT_EQ(saved().get("Configuracion", "sonidoactivado", -1), 0);
  EXPECT_EQ(clicks(), 0);
  g.click(500, 380);  // music off with sound off: silent
  EXPECT_EQ(g.state().get("musicaactivada"), 0);
  EXPECT_EQ(clicks(), 0);
  g.click(780, 380);  // sound on: one click
  EXPECT_EQ(clicks(), 1);
  g.click(500, 380);  // music on: click
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(saved().get("Configuracion", "musicaactivada", -1), 1);

  g.state().set("musicaactivada", 7);  // an edited file: the switch does nothing
  g.click(500, 380);
  EXPECT_EQ(g.state().get("musicaactivada"), 7);
}

TEST_F(Screens, TrophyButtonsLogInFirstThenOpenTheLists) {
  g.services->logout();  // a player who signed out of the service
  enter("room_trofeos");
  g.click(345, 400);
  EXPECT_TRUE(g.services->loggedIn());
  EXPECT_EQ(g.services->achievementScreens, 0) << "the first release only logs in";
  // Now that the player is logged in, each button opens its own list at the first tap.
  g.click(345, 400);
  g.click(935, 400);
  EXPECT_EQ(g.services->achievementScreens, 1);
  EXPECT_EQ(g.services->leaderboardScreens, 1);
}

// Compares whole strings, so "1" is not satisfied by "100". It ignores position: a match anywhere
// among the drawn texts counts.
bool hasText(const mvtest::HeadlessGame& g, const std::string& t) {
  auto texts = g.renderer.texts();
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST_F(Screens, ProfileSheetOfANewGame) {
  enter("room_perfil");
  for (const char* t : {"MiraVela", "Nivel", "1", "0/5", "5", "100", "(10%)(0%)", "10%", "Puntos: 5"})
    EXPECT_TRUE(hasText(g, t)) << t;
}

TEST_F(Screens, ProfileGroupsLargeMaximaAfterRoundingDown) {
  mv::game::playLoad(g.w());
  // Health: 1000 with 5 levels of 10% is 1500, then 49 relic levels of 25% add 1225%, and 1500 *
  // 13.25 = 19875, drawn with a dot for the thousands.
  g.state().set("maxsalud", 1000);
  g.state().set("bonussalud", 5);
  g.state().set("nivelespecial01", 49);
  // Shield: 100 with 3 levels is 130, and one relic level of 25% makes 162.5, drawn as 162.
  // Rounding to the nearest would give 163.
  g.state().set("maxescudo", 100);
  g.state().set("bonusescudo", 3);
  g.state().set("nivelespecial04", 1);
  ASSERT_TRUE(g.w().startRoom("room_perfil"));
  g.run(1);
  EXPECT_TRUE(hasText(g, "19.875"));
  EXPECT_TRUE(hasText(g, "162"));
}

TEST_F(Screens, StatisticsOpenOnGeneralAndSwitchPages) {
  mv::game::playLoad(g.w());
  g.state().set("dinerototal", 1234567);
  // A page left over from an earlier visit; opening the screen by its tab must still show General.
  g.state().set("estadisticas", 3);
  g.state().set("nivel001", 1);
  g.state().set("nivel002", 1);
  ASSERT_TRUE(g.w().startRoom("room_perfil"));
  g.run(1);
  g.click(85 + 150 * 5, 45);  // statistics tab
  ASSERT_EQ(g.w().roomName(), "room_estadisticas");
  // One more frame in the new room, so that the texts read below are its own.
  g.run(1);
  EXPECT_TRUE(hasText(g, "General"));
  EXPECT_TRUE(hasText(g, "1.234.567"));
  EXPECT_TRUE(hasText(g, "20"));
  g.click(205, 500);  // Progreso
  EXPECT_TRUE(hasText(g, "Progreso"));
  EXPECT_TRUE(hasText(g, "-1"));
  EXPECT_TRUE(hasText(g, "2")) << "two levels passed";
}

TEST_F(Screens, CardsShowMysteryUntilOwned) {
  enter("room_reliquias");
  EXPECT_FALSE(hasText(g, "Brebaje Misterioso"));
  g.state().set("nivelespecial01", 4);
  // The room is started again after the change, so the test holds whether a card looks up its
  // level at creation or while drawing.
  ASSERT_TRUE(g.w().startRoom("room_reliquias"));
  g.run(1);
  EXPECT_TRUE(hasText(g, "Brebaje Misterioso"));
  EXPECT_TRUE(hasText(g, "+100%"));

  // Level 0 already counts as owned for an artefact: its bonus is shown, while the armour, left as
  // loaded, keeps its name hidden.
  g.state().set("artefactomelee", 0);
  ASSERT_TRUE(g.w().startRoom("room_artefactos"));
  g.run(1);
  EXPECT_TRUE(hasText(g, "+200"));
  EXPECT_FALSE(hasText(g, "Armadura Ancestral"));
}

}  // namespace
