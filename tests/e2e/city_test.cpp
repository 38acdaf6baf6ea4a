// The city as a player meets it after Play: a citizen's greeting and the tavern's reply with
// the E button, the settings screen's switches kept over a restart, and the closing cone
// animation once every cone is home.
#include <gtest/gtest.h>

#include "e2e/course.h"
#include "engine/types.h"

namespace {

using e2e::Player;

void writeFinishedTutorial(Player& p, double cones) {
  p.writeSave("General", "tutorialprogreso", 3);
  p.writeSave("General", "tutorialacabado", 1);
  p.writeSave("Conos", "conostotales", cones);
}

TEST(City, ACitizenAndTheTavernAnswerTheEButton) {
  Player p;
  writeFinishedTutorial(p, 20);
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  ASSERT_EQ(p.w().count("cono_ciudad"), 1) << "one citizen for a total of 20";
  ASSERT_TRUE(p.reach("miravela", p.w().first("cono_ciudad"), 1000));
  p.tapE();
  EXPECT_EQ(p.st("mensajesalvado"), 1) << "the greeting opens";
  EXPECT_FALSE(p.has("gui_boton_s"));
  EXPECT_TRUE(p.has("gui_perfil")) << "the portrait stays with a box open";
  p.frames(e2e::kBoxLook);
  p.tapE();
  EXPECT_EQ(p.st("mensajesalvado"), 0);
  ASSERT_TRUE(p.has("gui_boton_s"));

  ASSERT_TRUE(p.reach("miravela", p.w().first("ciudad_edificio_taberna"), 1000));
  p.tapE();
  EXPECT_EQ(p.st("interaccion"), 1) << "the tavern says it is closed";
  p.frames(e2e::kBoxLook);
  p.tapE();
  EXPECT_EQ(p.st("interaccion"), 0);
  // The portrait still opens the character screens from where she stands.
  double x = p.w().first("miravela")->x;
  ASSERT_TRUE(p.tapGuiKind("gui_perfil"));
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  EXPECT_EQ(p.st("xciudad"), x);
  ASSERT_TRUE(p.tapRoomKind("boton_irciudad"));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 3));
  EXPECT_EQ(p.w().first("miravela")->x, x) << "she is back where she left the city";
}

TEST(City, TheSwitchesOfTheSettingsScreenHoldOverARestart) {
  Player p;
  writeFinishedTutorial(p, 20);
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_TRUE(p.tapRoomKind("boton_ajustes"));
  ASSERT_TRUE(p.untilRoom("room_ajustes", 3));
  p.frames(2);
  ASSERT_EQ(p.st("musicaactivada"), 1);
  ASSERT_TRUE(p.tapRoomKind("boton_activar_musica"));
  ASSERT_TRUE(p.tapRoomKind("boton_activar_sonido"));
  EXPECT_EQ(p.st("musicaactivada"), 0);
  EXPECT_EQ(p.st("sonidoactivado"), 0);
  p.frames(5);
  ASSERT_NO_FATAL_FAILURE(p.quit());
  // The next start is silent: no menu music, no click on Play.
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("musicaactivada"), 0);
  EXPECT_EQ(p.st("sonidoactivado"), 0);
  EXPECT_EQ(p.game().audio.started("snd_musica_ciudad"), 0);
  EXPECT_EQ(p.game().audio.started("snd_boton_normal"), 0);
}

TEST(City, EveryConeHomeOpensTheClosingAnimation) {
  Player p;
  writeFinishedTutorial(p, 550);
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  ASSERT_TRUE(p.has("valla_ciudad"));
  ASSERT_TRUE(p.reach("miravela", p.w().first("valla_ciudad"), 6000)) << "the fence";
  p.tapE();
  EXPECT_EQ(p.st("animacionconofinal"), 1);
  ASSERT_TRUE(p.until([&] { return p.has("gui_finanimacion"); }, 3)) << "the close button";
  p.frames(120);
  ASSERT_TRUE(p.tapGuiKind("gui_finanimacion"));
  EXPECT_EQ(p.st("animacionconofinal"), 0);
  EXPECT_TRUE(p.has("gui_boton_e")) << "the HUD comes back";
}

}  // namespace
