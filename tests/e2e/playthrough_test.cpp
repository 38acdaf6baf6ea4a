// The whole course of a new game, played through the real rooms with the on-screen controls:
// start-up, the main menu, the opening story, the tutorial rooms, the city, the character
// screens, the world map, a level and back.
#include <gtest/gtest.h>

#include "e2e/player.h"
#include "engine/types.h"

#include <cmath>
#include <set>

namespace {

using e2e::Player;

constexpr int kLaunchFrames = 20;  // the launcher opens the menu after one frame

// Start-up to the main menu, and a tap on Play.
void startAndPlay(Player& p) {
  p.launch();
  ASSERT_TRUE(p.untilRoom("room_menu_principal", kLaunchFrames));
  p.frames(30);
  p.tap(e2e::kPlayX, e2e::kPlayY);
}

// The opening story with the E button: captions, boat, twelve conversation steps, portal, fade.
void playStory(Player& p) {
  ASSERT_EQ(p.room(), "room_intro");
  // The E button shows once the flash has faded.
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 200));
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") >= 1; }, 60, 20));
  ASSERT_TRUE(p.until([&] { return p.st("fase_intro") == 2; }, 400)) << "the boat sails in";
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") == 14; }, 20, 5));
  ASSERT_TRUE(p.untilRoom("room_campo01", 400));
}

// The living instance of `kind` nearest the heroine, leaving out `skip`.
mv::Instance* nearest(Player& p, const char* kind, const std::set<uint64_t>& skip) {
  mv::Instance* h = p.w().first("miravela_intro_play");
  if (!h) h = p.w().first("miravela");
  mv::Instance* best = nullptr;
  for (mv::Instance* i : p.w().all(kind))
    if (!skip.count(i->id()) && (!best || std::abs(i->x - h->x) < std::abs(best->x - h->x))) best = i;
  return best;
}

// A tutorial field: waits for its controls, rescues cones with E until `target` are counted,
// closing each thank-you box, then reads the exit sign.
void playField(Player& p, const char* controller, const char* sign, double target) {
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_s"); }, 2000)) << "the field's controls come";
  std::set<uint64_t> given_up;  // cones she could not get to
  while (p.st("conossalvados") < target) {
    mv::Instance* cone = nearest(p, "intro_cono_salvar", given_up);
    ASSERT_NE(cone, nullptr) << "no reachable cone left at " << p.st("conossalvados") << " rescued";
    double before = p.st("conossalvados");
    if (!p.reach("miravela_intro_play", cone, 400)) {
      mv::Instance* h = p.w().first("miravela_intro_play");
      if (std::getenv("E2E_TRACE")) std::printf("gave up cone %g,%g; heroine at %g,%g\n", cone->x, cone->y, h->x, h->y);
      given_up.insert(cone->id());
      continue;
    }
    p.tapE();
    ASSERT_EQ(p.st("conossalvados"), before + 1);
    ASSERT_EQ(p.st("mensajesalvado"), 1) << "the thank-you box opens";
    EXPECT_FALSE(p.has("gui_boton_s")) << "a box leaves only E";
    p.frames(5);
    p.tapE();
    ASSERT_EQ(p.st("mensajesalvado"), 0);
    ASSERT_TRUE(p.has("gui_boton_s")) << "closing the box brings the controls back";
  }
  (void)controller;
  ASSERT_TRUE(p.reach("miravela_intro_play", p.w().first(sign), 2000)) << "the exit sign";
  p.tapE();
  EXPECT_EQ(p.st("siguienteroom"), 1);
}

TEST(Playthrough, NewGameFromTheLauncherToTheFirstField) {
  Player p;
  startAndPlay(p);
  p.frames(1);
  playStory(p);
  EXPECT_EQ(p.saved("General", "tutorialprogreso"), 1);
  // The first field: the arrival conversation, then ten cones.
  ASSERT_TRUE(p.until([&] { return p.st("fase_intro") == 2; }, 200));
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") >= 12; }, 20, 5));
  playField(p, "intro_campo01_controlador", "intro_cartel01", 10);
  ASSERT_TRUE(p.untilRoom("room_campo02", 200));
  EXPECT_EQ(p.saved("General", "tutorialprogreso"), 2);
  // The second field: the count carries over; ten more.
  EXPECT_EQ(p.st("conossalvados"), 10);
  playField(p, "intro_campo02_controlador", "intro_cartel02", 20);
  ASSERT_TRUE(p.untilRoom("room_campo_entrada", 300));
  EXPECT_EQ(p.saved("General", "tutorialprogreso"), 3);
  // The city site: the sign opens the last conversation.
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_s"); }, 200));
  ASSERT_TRUE(p.reach("miravela_intro_play", p.w().first("intro_cartelciudad"), 600));
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") == 10; }, 20, 5));
  ASSERT_TRUE(p.untilRoom("room_ciudad", 300));
  EXPECT_EQ(p.saved("General", "tutorialacabado"), 1);
  // The city: the title card, then the city HUD; the portrait opens the character screens.
  ASSERT_TRUE(p.until([&] { return p.has("gui_perfil"); }, 200));
  EXPECT_EQ(p.st("municionactual"), 6);
  EXPECT_EQ(p.st("saludactual"), 100);
  ASSERT_TRUE(p.tapGuiKind("gui_perfil"));
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  EXPECT_EQ(p.st("xmapa"), 640);
  EXPECT_EQ(p.st("ymapa"), 728);
  // Every tab from the profile, and back by the profile tab.
  for (const char* tab : {"boton_vidaescudo", "boton_poder", "boton_reliquias", "boton_artefactos",
                          "boton_estadisticas", "boton_trofeos", "boton_ajustes"}) {
    SCOPED_TRACE(tab);
    std::string target = std::string("room_") + (tab + 6);
    ASSERT_TRUE(p.tapRoomKind(tab));
    ASSERT_TRUE(p.untilRoom(target, 3));
    p.frames(5);
    ASSERT_TRUE(p.tapRoomKind("boton_perfil"));
    ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  }
  // The open-map button.
  ASSERT_TRUE(p.tapRoomKind("boton_abrirmapa"));
  ASSERT_TRUE(p.untilRoom("room_mapa", 3));
  EXPECT_EQ(p.saved("Stats", "extraspeed"), 1) << "the screens' buttons save the skills";
  // The map: node 1 is open; a tap selects it and the travel button enters the level.
  p.frames(5);
  ASSERT_TRUE(p.tapRoomKind("mapa_nivel001"));
  EXPECT_EQ(p.st("mapaseleccionado"), 1);
  ASSERT_TRUE(p.until([&] { return p.has("mapa_gui_viajar"); }, 3));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  ASSERT_TRUE(p.untilRoom("room_nivel001", 3));
  EXPECT_EQ(p.st("misioncompletada"), 0);
  EXPECT_GT(p.st("conosporsalvar"), 0);
  // The level: every cone, then the exit sign.
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100)) << "the HUD comes after the fade-in";
  std::set<uint64_t> none;
  while (mv::Instance* cone = nearest(p, "niveles_cono", none)) {
    ASSERT_TRUE(p.reach("miravela", cone, 1500)) << "cone at " << cone->x << "," << cone->y;
    p.tapE();
    ASSERT_EQ(p.st("mensajesalvado"), 1);
    p.frames(3);
    p.tapE();
  }
  EXPECT_EQ(p.st("conossalvados"), p.st("conosporsalvar"));
  ASSERT_TRUE(p.reach("miravela", p.w().first("niveles_cartel"), 3000));
  p.tapE();
  EXPECT_EQ(p.st("misioncompletada"), 2);
  EXPECT_EQ(p.saved("Niveles", "nivel001"), 1) << "the first win saves the flag at once";
  ASSERT_TRUE(p.untilRoom("room_mapa", 20));
  EXPECT_EQ(p.saved("Conos", "conostotales"), 20 + p.st("conosporsalvar"));
}

}  // namespace
