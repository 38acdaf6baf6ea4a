// The character screens and the map's own controls as a player works them with taps: the
// step selector, buying and the reset of a skill page, the statistics pages, the trophies
// screen's buttons, the map's portrait badge, and P with a site's panel open.
#include <gtest/gtest.h>

#include "e2e/course.h"
#include "engine/types.h"

namespace {

using e2e::Player;

// The points total of the skill pages: unspent points and what the eight skills cost.
double pointsTotal(Player& p) {
  return p.st("puntosdehabilidad") + p.st("bonussalud") + p.st("bonusescudo") + p.st("regensalud") +
         p.st("regenescudo") + (p.st("dmgmelee") - 1) + (p.st("dmgarma") - 1) + 5 * (p.st("extraspeed") - 1) +
         5 * p.st("extrasalto");
}

class Screens : public ::testing::Test {
 protected:
  Player p;
  void SetUp() override {
    p.writeSave("General", "tutorialprogreso", 3);
    p.writeSave("General", "tutorialacabado", 1);
    p.writeSave("General", "nivel", 5);
    p.writeSave("General", "puntosdehabilidad", 25);
    p.writeSave("Niveles", "nivel001", 1);
    ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
    ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  }
  void tab(const char* tab, const char* room) {
    ASSERT_TRUE(p.tapRoomKind(tab));
    ASSERT_TRUE(p.untilRoom(room, 3));
    p.frames(2);
  }
};

TEST_F(Screens, TheStepSelectorBuysByFiveAndTheResetGivesItAllBack) {
  ASSERT_NO_FATAL_FAILURE(tab("boton_vidaescudo", "room_vidaescudo"));
  double total = pointsTotal(p);
  ASSERT_TRUE(p.tapRoomKind("boton_skill_5"));
  EXPECT_EQ(p.st("numeropuntoscambiar"), 5);
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_salud"));
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_escudo"));
  EXPECT_EQ(p.st("bonussalud"), 5);
  EXPECT_EQ(p.st("bonusescudo"), 5);
  EXPECT_EQ(p.st("puntosdehabilidad"), 15);
  EXPECT_EQ(pointsTotal(p), total);
  ASSERT_TRUE(p.tapRoomKind("boton_reiniciar_habilidades1"));
  EXPECT_EQ(p.st("bonussalud"), 0);
  EXPECT_EQ(p.st("puntosdehabilidad"), 25);
  // Speed on the power page moves one level for 5 points whatever the step.
  ASSERT_NO_FATAL_FAILURE(tab("boton_poder", "room_poder"));
  EXPECT_EQ(p.st("numeropuntoscambiar"), 1) << "the tab sets the step back to 1";
  ASSERT_TRUE(p.tapRoomKind("boton_skill_25"));
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_velocidad"));
  EXPECT_EQ(p.st("extraspeed"), 2);
  EXPECT_EQ(p.st("puntosdehabilidad"), 20);
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_dmgarma"));
  EXPECT_EQ(p.st("dmgarma"), 1) << "25 levels for 20 points: no partial buy";
  ASSERT_TRUE(p.tapRoomKind("boton_skill_max"));
  ASSERT_TRUE(p.tapRoomKind("boton_aumentar_dmgarma"));
  EXPECT_EQ(p.st("dmgarma"), 21) << "max spends every point left";
  EXPECT_EQ(p.st("puntosdehabilidad"), 0);
  EXPECT_EQ(pointsTotal(p), total);
  // Out by the profile tab and the go-to-city button: the city has the faster heroine.
  ASSERT_NO_FATAL_FAILURE(tab("boton_perfil", "room_perfil"));
  ASSERT_TRUE(p.tapRoomKind("boton_irciudad"));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 3));
  auto* h = dynamic_cast<mv::game::Miravela*>(p.w().first("miravela"));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->movespeed, 8 + 2);
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("extraspeed"), 2);
  EXPECT_EQ(p.st("dmgarma"), 21);
  EXPECT_EQ(p.st("puntosdehabilidad"), 0);
}

TEST_F(Screens, TheStatisticsPagesAndTheTrophiesButtons) {
  ASSERT_NO_FATAL_FAILURE(tab("boton_estadisticas", "room_estadisticas"));
  EXPECT_EQ(p.st("estadisticas"), 1);
  ASSERT_TRUE(p.tapRoomKind("boton_estadisticas_combate"));
  EXPECT_EQ(p.st("estadisticas"), 2);
  ASSERT_TRUE(p.tapRoomKind("boton_estadisticas_progreso"));
  EXPECT_EQ(p.st("estadisticas"), 3);
  p.frames(2);
  EXPECT_TRUE(p.game().renderer.drewText("1")) << "the progress page draws";
  ASSERT_NO_FATAL_FAILURE(tab("boton_trofeos", "room_trofeos"));
  EXPECT_TRUE(p.game().services->loggedIn()) << "the stand-in remembers a sign-in";
  ASSERT_TRUE(p.tapRoomKind("boton_logros"));
  ASSERT_TRUE(p.tapRoomKind("boton_marcadores"));
  p.frames(2);
  EXPECT_EQ(p.game().services->achievementScreens, 1);
  EXPECT_EQ(p.game().services->leaderboardScreens, 1);
}

TEST_F(Screens, TheMapsBadgeAndPWithAPanelOpen) {
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  // The badge opens the profile; the open-map button comes back to the same place.
  ASSERT_TRUE(p.tapGuiKind("gui_mapa_perfil"));
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  // A site selected, then P from the keyboard: the panel is open again on the way back.
  p.centreMapOn(p.w().first("mapa_nivel002"));
  ASSERT_TRUE(p.tapRoomKind("mapa_nivel002"));
  ASSERT_EQ(p.st("mapaseleccionado"), 2);
  mv::Instance* pointer = p.w().first("mapa_puntero");
  double px = pointer->x, py = pointer->y;
  p.key(mv::key::P);
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  EXPECT_EQ(p.st("mapaseleccionado"), 2);
  EXPECT_TRUE(p.has("mapa_gui_viajar"));
  pointer = p.w().first("mapa_puntero");
  EXPECT_EQ(pointer->x, px);
  EXPECT_EQ(pointer->y, py);
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevelFromPanel(p, "room_nivel002"));
}

}  // namespace
