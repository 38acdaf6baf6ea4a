// Scenario tests of a cone level on the cone test room: three cones, one exit sign.
#include "level_fixture.h"
#include "touch_cases.h"

namespace {

using leveltest::LevelTest;
using mv::key::E;

constexpr double kSignX = 2200;
constexpr double kConeX[] = {800, 1200, 1600};

// Seeds the mission values before any room is entered, so a test that needs another value sets it
// ahead of its own enter() call, as the replay and the two-cone tests do. The totals start at 20
// so that a reward shows up as a difference from a number other than zero.
class ConeLevel : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    s().set("conosporsalvar", 3);
    s().set("misioncompletada", 0);
    s().set("conostotales", 20);
    s().set("conosdisponibles", 20);
    s().set("nivel", 10);  // the HUD portrait would level up on the rewards otherwise
  }
  // Leaves the thank-you box open when a cone is freed. The caller has to tap E again to close it.
  void rescue(double x) {
    placeHeroine(x);
    tap(E);
  }
  // Each cone costs two presses, one to free it and one to close its box. A failed ASSERT returns
  // from this helper only, so the calling test still runs on with its own checks.
  void rescueAllAndClose() {
    for (double x : kConeX) {
      rescue(x);
      ASSERT_EQ(s().get("mensajesalvado"), 1);
      tap(E);  // closes the box: no cone left where she stands
      ASSERT_EQ(s().get("mensajesalvado"), 0);
    }
  }
};

// The fade loses 0.02 a frame: 0.98 after the first, 0 after the fiftieth. The HUD is not built on
// that fiftieth frame but on the next one, when intro moves from 1 to 2.
TEST_F(ConeLevel, FadeInThenHudAndBanner) {
  enter("room_prueba_cono");
  auto* c = first<mv::game::LevelFrame>("niveles_controlador");
  ASSERT_NE(c, nullptr);
  run(1);
  EXPECT_NEAR(c->alfa, 0.98, 1e-9);
  EXPECT_TRUE(g.renderer.drewText("Rescata a todos los conos. 0/3"));
  run(49);
  EXPECT_NEAR(c->alfa, 0, 1e-9);
  EXPECT_EQ(c->intro, 1);
  EXPECT_FALSE(g.w().exists("gui_perfil"));
  run(1);
  EXPECT_EQ(c->intro, 2);
  EXPECT_EQ(s().get("guioculta"), 0);
  // A negative id means the kind is not registered, and then there is no instance to look for.
  if (mv::kindId("gui_perfil") >= 0) {  // the HUD controls, once they are in the game
    EXPECT_TRUE(g.w().exists("gui_perfil"));
    EXPECT_TRUE(g.w().exists("gui_salir"));
  }
}

// Three cones asked for raise the total from 20 to 23 and pay 60 experience, 20 for each. The
// level flag reaches the save in the frame of the press, while the totals wait two more frames.
TEST_F(ConeLevel, FirstWinPaysWritesTheFlagAtOnceAndTheGoalTwoFramesLater) {
  enter("room_prueba_cono", "room_nivel007");
  skipFadeIn();
  rescueAllAndClose();
  EXPECT_EQ(s().get("conossalvados"), 3);
  placeHeroine(kSignX);
  tap(E);
  // Taken right after the press, so the later timings count from the frame in which the sign
  // acted.
  const int goalFrame = frames;
  EXPECT_EQ(s().get("misioncompletada"), 2);
  EXPECT_EQ(s().get("conostotales"), 23);
  EXPECT_EQ(s().get("expactual"), 60);
  EXPECT_EQ(s().get("nivel007"), 1);
  EXPECT_EQ(savedValue("Niveles", "nivel007"), 1);
  EXPECT_FALSE(saved("Conos", "conostotales"));
  run(1);
  EXPECT_FALSE(saved("Conos", "conostotales"));
  run(1);
  EXPECT_EQ(savedValue("Conos", "conostotales"), 23);
  EXPECT_TRUE(saved("Conos", "conosdisponibles"));
  EXPECT_TRUE(saved("General", "expactual"));
  EXPECT_TRUE(saved("General", "nivel"));
  // The goal fade: the ninth frame after the sign's asks for the map.
  auto* c = first<mv::game::LevelFrame>("niveles_controlador");
  while (askedAt < 0 && frames < goalFrame + 20) run(1);
  // The wait above is capped at 20 frames, so a fade that never asks for the map leaves askedAt
  // negative and fails here instead of looping forever.
  EXPECT_EQ(askedAt, goalFrame + 9);
  // c points into the level room, so it is read only while that room is still the current one.
  if (c && g.w().roomName() == "room_nivel007") {
    EXPECT_GE(c->alfa, 1 - 1e-9);
  }
}

// A mission value of 1 on entry marks the level as already won. Reaching the sign still moves it
// to 2, which ends the level, but totals, experience and flag keep their starting values.
TEST_F(ConeLevel, ReplayWritesNothingAtItsGoal) {
  s().set("misioncompletada", 1);
  enter("room_prueba_cono", "room_nivel007");
  skipFadeIn();
  rescueAllAndClose();
  // Counted after the rescues, so only stores made from the goal onwards can change it. The three
  // frames run below outlast the two-frame delay of a first win's save.
  int storesBefore = g.w().save().stores();
  placeHeroine(kSignX);
  tap(E);
  EXPECT_EQ(s().get("misioncompletada"), 2);
  run(3);
  EXPECT_EQ(s().get("conostotales"), 20);
  EXPECT_EQ(s().get("expactual"), 0);
  EXPECT_EQ(s().get("nivel007"), 0);
  EXPECT_FALSE(saved("Niveles", "nivel007"));
  EXPECT_EQ(g.w().save().stores(), storesBefore);
}

// The reward and its delayed save do not depend on the room being a numbered level; only the flag
// does.
TEST_F(ConeLevel, NonLevelRoomPaysButSetsNoFlag) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescueAllAndClose();
  placeHeroine(kSignX);
  tap(E);
  EXPECT_EQ(s().get("conostotales"), 23);
  EXPECT_FALSE(saved("Niveles", "nivel007"));
  run(2);
  EXPECT_TRUE(saved("Conos", "conostotales"));
}

// mensajefaltanconos has three states: 0 is closed, 1 is open, and 2 is a pause after closing in
// which E at the sign does nothing. Without the pause, repeated presses would close and reopen the
// box in turn.
TEST_F(ConeLevel, MissingConesBoxAndItsPause) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescue(kConeX[0]);
  // Closes the thank-you box first, so that the next press at the sign has only the sign to act
  // on.
  tap(E);
  placeHeroine(kSignX);
  tap(E);
  EXPECT_EQ(s().get("mensajefaltanconos"), 1);
  EXPECT_EQ(s().get("guioculta"), 1);
  EXPECT_TRUE(g.renderer.drewText("Aún quedan conos por"));
  EXPECT_TRUE(g.renderer.drewText("salvar."));
  tap(E);  // closes it; the sign, acting after the controller, does not reopen it
  EXPECT_EQ(s().get("mensajefaltanconos"), 2);
  EXPECT_EQ(s().get("guioculta"), 0);
  // Each tap takes one frame, so these are frames 1 to 29 after the close, all still inside the
  // pause. Frame 30 is the run(1) below.
  for (int i = 1; i < 30; ++i) {
    tap(E);
    ASSERT_EQ(s().get("mensajefaltanconos"), 2) << i;
  }
  run(1);  // the controller's timer runs out 30 frames after the close
  EXPECT_EQ(s().get("mensajefaltanconos"), 0);
  tap(E);
  EXPECT_EQ(s().get("mensajefaltanconos"), 1);
}

// mensajesalvado reads 1 both before and after the second press, so it cannot show by itself that
// the box was closed and opened again. The rescue count going to 2 and the single cone left are
// what prove it.
TEST_F(ConeLevel, EThatClosesTheThankYouRescuesAFurtherConeInTheSameFrame) {
  enter("room_prueba_cono");
  skipFadeIn();
  auto* c = first<mv::Instance>("niveles_controlador");
  rescue(kConeX[0]);
  ASSERT_EQ(s().get("mensajesalvado"), 1);
  auto cones = g.w().all("niveles_cono");
  ASSERT_EQ(cones.size(), 2u);
  placeHeroine(kConeX[1]);
  tap(E);
  EXPECT_EQ(s().get("conossalvados"), 2);
  EXPECT_EQ(s().get("mensajesalvado"), 1);  // opened again at once
  EXPECT_EQ(s().get("guioculta"), 1);
  EXPECT_EQ(g.w().count("niveles_cono"), 1);
  EXPECT_NE(c, nullptr);
}

// The controller acts before the sign within a frame. It closes the thank-you box, then the sign
// opens its own, so guioculta ends at 1 although a box was just closed.
TEST_F(ConeLevel, EAtTheSignWithTheThankYouOpenClosesItAndActsAtTheSign) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescue(kConeX[0]);
  ASSERT_EQ(s().get("mensajesalvado"), 1);
  placeHeroine(kSignX);
  tap(E);
  EXPECT_EQ(s().get("mensajesalvado"), 0);
  EXPECT_EQ(s().get("mensajefaltanconos"), 1);  // cones still missing
  EXPECT_EQ(s().get("guioculta"), 1);
}

// The reward follows the number asked for, not the number saved: with 2 asked and 3 saved, the
// total goes from 20 to 22 and the experience is 2 times 20. The banner still shows the real
// count, 3/2.
TEST_F(ConeLevel, MoreConesThanAskedStillWin) {
  s().set("conosporsalvar", 2);
  enter("room_prueba_cono", "room_nivel010");
  skipFadeIn();
  rescueAllAndClose();
  run(1);
  EXPECT_TRUE(g.renderer.drewText("Rescata a todos los conos. 3/2"));
  placeHeroine(kSignX);
  tap(E);
  EXPECT_EQ(s().get("misioncompletada"), 2);
  EXPECT_EQ(s().get("conostotales"), 22);
  EXPECT_EQ(s().get("expactual"), 40);
}

// Ten frames of fade-in bring alfa to about 0.8. Death has to hold it there, so that the later
// fade to black goes on from that value instead of jumping.
TEST_F(ConeLevel, DeathDuringTheFadeInStopsItAndRemovesTheHudAtOnce) {
  enter("room_prueba_cono");
  auto* c = first<mv::game::LevelFrame>("niveles_controlador");
  run(10);
  const double reached = c->alfa;
  s().set("muerte", 1);
  run(1);
  EXPECT_EQ(c->intro, 2);  // built once...
  EXPECT_EQ(s().get("guioculta"), 2);  // ...and removed in the same frame
  EXPECT_NEAR(c->alfa, reached, 1e-9);
  EXPECT_FALSE(g.renderer.drewText("Rescata a todos los conos."));  // no banner while she dies
  EXPECT_TRUE(hudCalls().empty());                                  // and nothing of the HUD, not even once
  EXPECT_FALSE(g.w().exists("gui_perfil"));
  int guard = 0;
  while (s().get("muerte") != 4 && guard++ < 300) run(1);
  ASSERT_EQ(s().get("muerte"), 4);
  // State four has just begun, so one step of 0.1 has been added: about 0.9 here. The min covers a
  // start so close to 1 that the step would pass it.
  EXPECT_NEAR(c->alfa, std::min(1.0, reached + 0.1), 1e-9);  // the death fade starts from there
}

// A thank-you box left open when she dies is closed with the keyboard's E: the HUD it would
// build goes again in the same frame, so none of it is ever drawn.
TEST_F(ConeLevel, ClosingABoxWhileSheDiesDrawsNoHud) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescue(kConeX[0]);
  ASSERT_EQ(s().get("mensajesalvado"), 1);
  // Gives up while the box is still open, so the E below meets an open box and a dying heroine
  // together.
  tap(mv::key::K);
  ASSERT_EQ(s().get("muerte"), 2);
  tap(E);
  EXPECT_EQ(s().get("mensajesalvado"), 0);
  EXPECT_EQ(s().get("guioculta"), 2);
  EXPECT_TRUE(hudCalls().empty());
  run(1);
  EXPECT_FALSE(g.w().exists("gui_perfil"));
}

// The line shown may be any of the nine, so the test counts matches instead of expecting a certain
// one. Whole strings are compared, so the short "¡Gracias!" does not also match the longer lines
// that contain it.
TEST_F(ConeLevel, ThankYouBoxShowsTheConeColourAndALine) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescue(kConeX[0]);
  run(1);
  const mv::Color colour = mv::Color(s().get("conocolor"));
  bool tintedFace = false;
  for (auto& call : g.renderer.calls())
    if (call.gui && call.op == mv::RecordingRenderer::Op::Sprite && call.id == mv::spriteId("spr_cono_rostro"))
      tintedFace = call.color == colour;
  EXPECT_TRUE(tintedFace);
  const char* lines[] = {"¡Gracias!",       "¡Muchas gracias!",   "Te lo agradezco.",   "¡Mi salvadora!", "¡Gracias, MiraVela!",
                         "¡Estoy salvado!", "¡Por fin! ¡Gracias!", "¡Gracias, gracias!", "¡Sí! ¡Gracias!"};
  int shown = 0;
  for (const std::string& t : g.renderer.texts())
    for (const char* l : lines) shown += t == l ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

// Counted from the first frame of state four, alfa is 0.1 at once, the save is written after two
// frames and the map is asked for after ten.
TEST_F(ConeLevel, DeathSavesTwoFramesAfterStateFourAndFadesToTheMap) {
  enter("room_prueba_cono");
  skipFadeIn();
  // A recognisable amount, so the saved value can be told from a default.
  s().set("dinero", 77);
  tap(mv::key::K);  // giving up counts as a death
  EXPECT_EQ(s().get("muerte"), 2);
  EXPECT_EQ(s().get("guioculta"), 2);
  int guard = 0;
  while (s().get("muerte") != 4 && guard++ < 300) run(1);
  ASSERT_EQ(s().get("muerte"), 4);
  const int fourAt = frames;
  auto* c = first<mv::game::LevelFrame>("niveles_controlador");
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->alfa, 0.1, 1e-9);
  EXPECT_FALSE(saved("General", "dinero"));
  run(2);
  EXPECT_EQ(savedValue("General", "dinero"), 77);
  EXPECT_TRUE(saved("Estadisticas", "dinerototal"));
  while (askedAt < 0 && frames < fourAt + 20) run(1);
  EXPECT_EQ(askedAt, fourAt + 10);
}

// The room is left in the very next step, before the two-frame delay has passed. The waiting save
// must be written on the way out, or the reward would be lost.
TEST_F(ConeLevel, PendingGoalSaveIsWrittenWhenTheRoomEnds) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescueAllAndClose();
  placeHeroine(kSignX);
  tap(E);
  EXPECT_FALSE(saved("Conos", "conostotales"));
  mv::RoomData empty;
  empty.name = "room_test_empty";
  g.w().startRoom(empty);
  EXPECT_EQ(savedValue("Conos", "conostotales"), 23);
}

// Both enemies stand on the heroine, so only the open box can hold one back. The ordinary kind
// keeps its cooldown at 0, and the shield falls by exactly the wave kind's damage, so the other
// dealt none.
TEST_F(ConeLevel, LevelEnemiesHoldTheirAttacksWhileABoxIsOpen) {
  enter("room_prueba_cono");
  skipFadeIn();
  rescue(kConeX[0]);
  ASSERT_EQ(s().get("mensajesalvado"), 1);
  double shield = s().get("escudoactual");
  auto* z = spawnEnemy("zombie01", h->x, h->y);
  auto* w = spawnEnemy("zombie_especial", h->x, h->y);
  ASSERT_NE(z, nullptr);
  ASSERT_NE(w, nullptr);
  run(1);
  EXPECT_EQ(z->cddmg, 0);
  EXPECT_EQ(w->cddmg, 14);  // the wave kind attacked
  EXPECT_EQ(s().get("escudoactual"), shield - w->dmg);
}

TEST_F(ConeLevel, AConeSheVisiblyTouchesIsFreed) {
  enter("room_prueba_cono");
  skipFadeIn();
  const double coneY = first<mv::Instance>("niveles_cono")->y;
  for (const touchcases::Case& c : touchcases::kBesideACone) {
    SCOPED_TRACE(c.what);
    // A freed cone is replaced at the same spot, so each case finds one there whatever the earlier
    // cases did.
    if (g.w().count("niveles_cono") < 3) {
      ASSERT_NE(g.w().create("niveles_cono", kConeX[0], coneY), nullptr);
    }
    placeHeroine(kConeX[0] - c.dx);
    h->xscale = c.facing;
    double before = s().get("conossalvados");
    tap(E);
    // The comparison is with the count just before the press, because earlier cases in the loop
    // have already raised it.
    EXPECT_EQ(s().get("conossalvados"), before + (c.freed ? 1 : 0));
    if (c.freed) tap(E);  // closes the thank-you box
  }
}

}  // namespace
