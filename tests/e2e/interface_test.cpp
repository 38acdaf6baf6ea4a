// What the player hears and touches along the course: the music that each room keeps, and
// the touch regions, which belong only to the controls on the screen (a region left behind
// by a room would raise its key in the next one).
#include <gtest/gtest.h>

#include "e2e/course.h"
#include "engine/types.h"

namespace {

using e2e::Player;

bool playing(Player& p, const char* snd) { return p.game().audio.playing(mv::soundId(snd)); }
int regions(Player& p) { return p.w().input.regionCount(); }

// Touch regions of the HUD sets: the pad's five cells hold seven (the two lower diagonals
// raise two keys each), each button one.
constexpr int kPadRegions = 7;
constexpr int kTutorialRegions = kPadRegions + 2;          // jump, E
constexpr int kCityRegions = kPadRegions + 4 + 1;          // jump, E, shoot, melee; portrait
constexpr int kLevelRegions = kCityRegions + 1;            // and the leave button
constexpr int kMapRegions = 12 + 1;                        // eight cells, four of them diagonal; badge
constexpr int kMapPanelRegions = 2;                        // close and travel

TEST(Interface, MusicAndTouchRegionsAlongTheCourse) {
  Player p;
  p.launch();
  ASSERT_TRUE(p.untilRoom("room_menu_principal", e2e::kLaunchFrames));
  p.frames(e2e::kMenuLook);
  EXPECT_TRUE(playing(p, "snd_musica_ciudad")) << "the menu's city track";
  EXPECT_EQ(regions(p), 0);
  p.tap(e2e::kPlayX, e2e::kPlayY);
  ASSERT_EQ(p.room(), "room_intro");
  EXPECT_TRUE(playing(p, "snd_musica_ciudad")) << "the menu's track runs on into the story";
  EXPECT_EQ(regions(p), 0) << "no control before the flash has gone";
  ASSERT_NO_FATAL_FAILURE(e2e::playStory(p));
  EXPECT_EQ(regions(p), 0) << "the story's E button went with its room";
  ASSERT_NO_FATAL_FAILURE(e2e::playArrival(p));
  ASSERT_NO_FATAL_FAILURE(e2e::playFirstField(p));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_s"); }, 200));
  EXPECT_EQ(regions(p), kTutorialRegions);
  ASSERT_NO_FATAL_FAILURE(e2e::playSecondField(p));
  ASSERT_NO_FATAL_FAILURE(e2e::playCitySite(p));
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  p.frames(2);
  EXPECT_EQ(regions(p), kCityRegions);
  EXPECT_TRUE(playing(p, "snd_musica_ciudad")) << "the city keeps its track";
  EXPECT_EQ(p.st("cancionactual"), 8);

  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  p.frames(2);
  EXPECT_EQ(regions(p), 0) << "the character screens are worked by pointer buttons alone";
  EXPECT_FALSE(playing(p, "snd_musica_ciudad"));
  EXPECT_TRUE(playing(p, "snd_musica_mapa"));
  EXPECT_EQ(p.st("cancionactual"), 7);
  ASSERT_NO_FATAL_FAILURE(e2e::visitEveryTab(p));
  EXPECT_EQ(regions(p), 0);
  int mapStarts = p.game().audio.started("snd_musica_mapa");
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  EXPECT_EQ(regions(p), kMapRegions);
  EXPECT_TRUE(playing(p, "snd_musica_mapa"));
  EXPECT_EQ(p.game().audio.started("snd_musica_mapa"), mapStarts) << "the map track runs on unbroken";

  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 1, "room_nivel001"));
  ASSERT_TRUE(p.until([&] { return p.has("gui_salir"); }, 100));
  p.frames(2);
  EXPECT_EQ(regions(p), kLevelRegions);
  EXPECT_FALSE(playing(p, "snd_musica_mapa")) << "the level's own track takes over";
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(p));
  p.frames(2);
  EXPECT_EQ(regions(p), kMapPanelRegions) << "back with the panel open: close and travel";
  EXPECT_TRUE(playing(p, "snd_musica_mapa"));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_cerrar"));  // the open panel covers the castle
  p.frames(1);
  ASSERT_TRUE(p.tapRoomKind("mapa_castillo"));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 3));
  EXPECT_EQ(regions(p), 0) << "the map's controls went with it";
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  p.frames(2);
  EXPECT_EQ(regions(p), kCityRegions);
  EXPECT_TRUE(playing(p, "snd_musica_ciudad"));
}

}  // namespace
