// The whole course of a new game, played through the real rooms with the on-screen controls:
// start-up, the main menu, the opening story, the tutorial rooms, the city, the character
// screens, the world map, a level and back, the castle and the city again.
#include <gtest/gtest.h>

#include "e2e/course.h"
#include "engine/types.h"

namespace {

using e2e::Player;

TEST(Playthrough, NewGameToTheFirstLevelAndBackToTheCity) {
  Player p;
  ASSERT_NO_FATAL_FAILURE(e2e::newGameToCity(p));
  EXPECT_EQ(p.st("municionactual"), 6);
  EXPECT_EQ(p.st("saludactual"), 100);
  EXPECT_EQ(p.st("conossalvados"), 0) << "the tutorial's count goes with the run reset";

  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::visitEveryTab(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  EXPECT_EQ(p.saved("Stats", "extraspeed"), 1) << "the screens' buttons save the skills";

  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 1, "room_nivel001"));
  EXPECT_EQ(p.st("misioncompletada"), 0);
  double cones = p.st("conosporsalvar");
  EXPECT_GT(cones, 0);
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(p));
  EXPECT_EQ(p.saved("Niveles", "nivel001"), 1) << "the first win saves the flag";
  EXPECT_EQ(p.saved("Conos", "conostotales"), 20 + cones);
  EXPECT_EQ(p.saved("General", "expactual"), p.st("expactual"));

  // Back on the map: the same panel is open; closing it lets node 2 be chosen.
  p.frames(10);
  EXPECT_EQ(p.st("mapaseleccionado"), 1);
  EXPECT_TRUE(p.has("mapa_gui_viajar"));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_cerrar"));
  p.frames(1);
  EXPECT_EQ(p.st("mapaseleccionado"), 0);
  ASSERT_TRUE(p.tapRoomKind("mapa_nivel002"));
  EXPECT_EQ(p.st("mapaseleccionado"), 2) << "node 2 opened with the win";

  // The castle leads back to the city.
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_cerrar"));  // the open panel covers the castle
  p.frames(1);
  ASSERT_TRUE(p.tapRoomKind("mapa_castillo"));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  EXPECT_EQ(p.st("conostotales"), 20 + cones);
  EXPECT_EQ(p.st("escudoactual"), 100) << "the castle resets the run";
  mv::Instance* h = p.w().first("miravela");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->x, p.st("xciudad")) << "she comes back where she left the city";
}

// The same course from the keyboard and the mouse: E, D, A and W in the story, the fields
// and the level, P in the city, Z and X on the map.
TEST(Playthrough, TheCourseFromTheKeyboard) {
  Player p;
  p.useKeyboard(true);
  ASSERT_NO_FATAL_FAILURE(e2e::newGameToCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 1, "room_nivel001"));
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(p));
  p.frames(5);
  EXPECT_EQ(p.st("nivel001"), 1);
  // X closes the panel; P opens the profile, whose open-map button brings the pointer back.
  p.key(mv::key::X);
  EXPECT_EQ(p.st("mapaseleccionado"), 0);
  // Z with nothing selected goes nowhere.
  p.key(mv::key::Z);
  p.frames(2);
  EXPECT_EQ(p.room(), "room_mapa");
  mv::Instance* pointer = p.w().first("mapa_puntero");
  ASSERT_NE(pointer, nullptr);
  // The arrow keys move the pointer.
  double x0 = pointer->x;
  p.keyDown(mv::key::Right);
  p.frames(20);
  p.keyUp(mv::key::Right);
  p.frames(1);
  pointer = p.w().first("mapa_puntero");
  EXPECT_GT(pointer->x, x0);
  double px = pointer->x, py = pointer->y;
  p.key(mv::key::P);
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  pointer = p.w().first("mapa_puntero");
  EXPECT_NEAR(pointer->x, px, 1e-9);
  EXPECT_NEAR(pointer->y, py, 1e-9);
  // Level 2: P does nothing in a level; the sign with cones missing shows its box, which E
  // closes; then K gives the level up.
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 2, "room_nivel002"));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100));
  p.key(mv::key::P);
  EXPECT_EQ(p.room(), "room_nivel002");
  ASSERT_TRUE(p.reach("miravela", p.w().first("niveles_cartel"), e2e::kReachLevel));
  p.key(mv::key::E);
  EXPECT_EQ(p.st("mensajefaltanconos"), 1) << "cones are missing";
  EXPECT_FALSE(p.has("gui_boton_s")) << "the box leaves only E";
  p.frames(e2e::kBoxLook);
  p.key(mv::key::E);
  EXPECT_EQ(p.st("mensajefaltanconos"), 2);
  EXPECT_TRUE(p.has("gui_boton_s")) << "closing it brings the HUD back";
  p.key(mv::key::E);
  EXPECT_EQ(p.st("mensajefaltanconos"), 2) << "the sign waits 30 frames before it answers again";
  p.frames(30);
  EXPECT_EQ(p.st("mensajefaltanconos"), 0);
  p.key(mv::key::K);
  ASSERT_TRUE(p.untilRoom("room_mapa", e2e::kFadeFrames));
  EXPECT_EQ(p.st("nivel002"), 0);
  // K in the city does nothing.
  p.key(mv::key::X);  // the open panel covers the castle
  ASSERT_TRUE(p.tapRoomKind("mapa_castillo"));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  p.key(mv::key::K);
  p.frames(5);
  EXPECT_EQ(p.st("muerte"), 0);
  EXPECT_EQ(p.room(), "room_ciudad");
}

}  // namespace
