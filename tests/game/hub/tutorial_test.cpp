/*
 * Plays the tutorial without a screen, from the story beach through both fields to the city site,
 * and checks the phase, the counters, the room and the save file after key taps and counted
 * frames. The story test walks through the captions, the boat and the portal in one run. The field
 * tests enter a single room with a chosen number of rescued cones, put her on a sign or cone, run
 * a frame so the contact is seen, and then tap E. The last test moves the heroine by hand to check
 * her falls and jumps.
 */
#include <gtest/gtest.h>

#include "engine/settings.h"
#include "game/core/state.h"
#include "game/hub/tutorial_heroine.h"
#include "support/headless_game.h"
#include "tutorial_room.h"

namespace {

using mvtest::HeadlessGame;

// Loads the file from disk at each call, so a check sees what has really been written and not the
// state in memory.
mv::IniFile saved(const HeadlessGame& g) {
  mv::IniFile ini;
  ini.load(g.saveDir + "/saveData.ini");
  return ini;
}

TEST(Story, CaptionsBoatTalkPortalAndTheFirstField) {
  HeadlessGame g;
  mv::game::playLoad(g.w());
  ASSERT_TRUE(g.w().startRoom("room_intro"));
  g.tapKey(mv::key::E);  // while the first caption types: nothing
  EXPECT_EQ(g.state().get("fase_intro"), 0);
  // Sixty frames let a caption finish typing before its E; the fifth E moves the phase from 0 to
  // 1.
  for (int caption = 0; caption < 5; ++caption) {
    g.run(60);
    g.tapKey(mv::key::E);
  }
  EXPECT_EQ(g.state().get("fase_intro"), 1);
  g.tapKey(mv::key::E);  // E in the boat phase does nothing
  g.run(200);
  EXPECT_EQ(g.state().get("fase_intro"), 2);
  EXPECT_EQ(g.w().first("intro_barco")->x, 605);
  // Twelve taps, one phase each, lead from 2 to 14.
  for (int step = 2; step <= 13; ++step) {
    g.tapKey(mv::key::E);
    g.run(1);
  }
  EXPECT_EQ(g.state().get("fase_intro"), 14);
  EXPECT_EQ(g.w().count("intro_portal"), 1);
  EXPECT_FALSE(saved(g).has("General", "tutorialprogreso")) << "nothing is stored before the end";
  // From here no key is tapped: the portal leads to phase 15 and into the first field by itself.
  g.run(40);
  EXPECT_EQ(g.state().get("fase_intro"), 15);
  g.run(110);
  EXPECT_EQ(g.w().roomName(), "room_campo01");
  EXPECT_EQ(saved(g).get("General", "tutorialprogreso", -1), 1);
  EXPECT_EQ(g.state().get("conossalvados"), 0);
}

using Field = mvtest::TutorialRoom;

TEST_F(Field, TheSignWaitsForTenConesThenLeadsOn) {
  // Nine cones are one short, so the sign refuses her now and a single rescue below is enough to
  // open the way.
  enter("room_campo01", 9);
  g.state().set("fase_intro", 13);
  g.run(2);
  standOn(g.w().first("intro_cartel01"));
  g.run(1);
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("mensajefaltanconos"), 1);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Aún quedan conos por"));
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("mensajefaltanconos"), 2);
  g.tapKey(mv::key::E);  // during the 30 frames: nothing
  EXPECT_EQ(g.state().get("mensajefaltanconos"), 2);
  g.run(30);
  EXPECT_EQ(g.state().get("mensajefaltanconos"), 0);

  mv::Instance* cone = g.w().first("intro_cono_salvar");
  standOn(cone);
  g.run(1);
  int before = g.w().count("intro_cono_salvar");
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("conossalvados"), 10);
  EXPECT_EQ(g.w().count("intro_cono_salvar"), before - 1);
  EXPECT_EQ(g.state().get("mensajesalvado"), 1) << "the controller runs first, so the box stays open";
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);

  standOn(g.w().first("intro_cartel01"));
  g.run(1);
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("siguienteroom"), 1);
  g.run(60);
  EXPECT_EQ(g.w().roomName(), "room_campo02");
  EXPECT_EQ(saved(g).get("General", "tutorialprogreso", -1), 2);
  EXPECT_EQ(g.state().get("conossalvados"), 10);
}

TEST_F(Field, TheSecondFieldShowsTheCarriedCount) {
  enter("room_campo02", 12);
  g.run(101);
  EXPECT_TRUE(g.renderer.drewText("Rescata a todos los conos. 12/20"));
  EXPECT_TRUE(g.w().exists("gui_boton_s"));
}

TEST_F(Field, TheCitySiteTalksThenEndsTheTutorial) {
  enter("room_campo_entrada", 20);
  g.run(101);
  EXPECT_EQ(g.state().get("fase_intro"), 1);
  standOn(g.w().first("intro_cartelciudad"));
  g.run(1);
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("fase_intro"), 2);
  // Eight taps, one phase each, lead from 2 to 10.
  for (int step = 2; step <= 9; ++step) g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("fase_intro"), 10);
  g.run(102);
  EXPECT_EQ(g.w().roomName(), "room_ciudad");
  EXPECT_EQ(saved(g).get("General", "tutorialacabado", -1), 1);
  EXPECT_EQ(g.state().get("municionactual"), 6);
  EXPECT_EQ(g.state().get("saludactual"), 100);
}

TEST_F(Field, TutorialHeroineFallsAndJumpsByHerRules) {
  enter("room_campo_entrada", 20);
  auto* h = dynamic_cast<mv::game::hub::TutorialHeroine*>(heroine());
  ASSERT_NE(h, nullptr);
  h->y = 100;  // high above the ground: the fall settles at 30
  h->vsp = 0;
  // Gravity adds 1.5 a frame while the speed is below 30. From 0, twenty steps give exactly 30;
  // from -20, thirty-three steps give 29.5, still below 30, so one more makes 31.
  g.run(25);
  EXPECT_EQ(h->vsp, 30);
  h->y = 100;  // as after a jump of 20 with nothing above: it settles at 31
  h->vsp = -20;
  g.run(36);
  EXPECT_EQ(h->vsp, 31);
  g.run(60);
  EXPECT_EQ(h->jumps, 2);
  g.tapKey(mv::key::W);
  EXPECT_EQ(h->vsp, -20);
  EXPECT_EQ(h->jumps, 1);
  g.tapKey(mv::key::W);
  EXPECT_EQ(h->jumps, 0);
  double vsp = h->vsp;
  g.tapKey(mv::key::W);
  EXPECT_EQ(h->vsp, vsp + 1.5) << "no third jump";
}

}  // namespace
