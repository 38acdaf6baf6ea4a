/*
 * Runs the city room in a headless game and checks what can be seen from outside: placed
 * instances, state keys, HUD objects, recorded draw calls and sounds. Most tests call enter(),
 * which loads the play state, overwrites the keys they depend on and then starts the room. From
 * there run() advances frames, and an interaction is standOn(), at least one frame, then pressE().
 * The title card ends in frame 51, so tests that need the normal HUD first run 60 frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets.h"
#include "engine/settings.h"
#include "game/core/state.h"
#include "game/hub/tavern.h"
#include "support/headless_game.h"

namespace {

using mvtest::HeadlessGame;

struct City : ::testing::Test {
  HeadlessGame g;
  // The keys go in after playLoad, so that loaded values cannot replace them, and before
  // startRoom, which places things by the cone total. A failed ASSERT here leaves only this
  // function; the calling test still goes on.
  void enter(double cones) {
    mv::game::playLoad(g.w());
    g.state().set("conostotales", cones);
    g.state().set("xciudad", 280);
    g.state().set("yciudad", 2458);
    ASSERT_TRUE(g.w().startRoom("room_ciudad"));
  }
  mv::Instance* heroine() { return g.w().first("miravela"); }
  // Moves her without advancing the world, which is why callers run a frame before they press E.
  void standOn(const mv::Instance* target) {
    heroine()->x = target->x;
    heroine()->y = target->y;
  }
  void pressE() { g.tapKey(mv::key::E); }
};

TEST_F(City, PlacesCitizensAndBuildingsByTheConeTotal) {
  struct Case {
    double total;
    int citizens, doors, houses, fences;
  };
  // Neighbouring totals pin the thresholds: 300 to 301 adds the twentieth citizen and the door,
  // 549 to 550 the fence, while the citizens stay at 35.
  const Case cases[] = {{20, 1, 0, 0, 0},   {300, 19, 0, 0, 0}, {301, 20, 1, 0, 0},
                        {541, 35, 1, 1, 0}, {549, 35, 1, 1, 0}, {550, 35, 1, 1, 1}};
  for (const auto& c : cases) {
    HeadlessGame game;
    mv::game::playLoad(game.w());
    game.state().set("conostotales", c.total);
    ASSERT_TRUE(game.w().startRoom("room_ciudad"));
    EXPECT_EQ(game.w().count("cono_ciudad"), c.citizens) << c.total;
    EXPECT_EQ(game.w().count("ciudad_puerta1"), c.doors) << c.total;
    EXPECT_EQ(game.w().count("ciudad_edificio_casa_sonidos"), c.houses) << c.total;
    EXPECT_EQ(game.w().count("valla_ciudad"), c.fences) << c.total;
    // The statue has no column of its own because it appears at the same total as the fence.
    EXPECT_EQ(game.w().count("cono_estatua"), c.fences) << c.total;
  }
}

TEST_F(City, TitleCardBuildsTheHudInTheFiftyFirstFrame) {
  enter(20);
  g.state().set("guioculta", 2);
  g.run(50);
  EXPECT_FALSE(g.w().exists("gui_perfil"));
  g.run(1);
  EXPECT_EQ(g.state().get("guioculta"), 0);
  EXPECT_TRUE(g.w().exists("gui_perfil"));
  EXPECT_TRUE(g.w().exists("gui_conos"));
  EXPECT_FALSE(g.w().exists("gui_boton_k")) << "no leave button in the city";
}

TEST_F(City, ACitizenGreetsAndTheNextPressClosesTheBox) {
  enter(20);
  g.run(60);
  mv::Instance* citizen = g.w().first("cono_ciudad");
  standOn(citizen);
  g.run(1);
  pressE();
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  EXPECT_EQ(g.state().get("guioculta"), 1);
  EXPECT_FALSE(g.w().exists("gui_boton_s")) << "the pad and jump go while a box is open";
  EXPECT_TRUE(g.w().exists("gui_boton_e"));
  g.run(2);
  pressE();
  EXPECT_EQ(g.state().get("mensajesalvado"), 0) << "the closer runs after the opener, so the box closes";
  EXPECT_EQ(g.state().get("guioculta"), 0);
  g.run(1);
  EXPECT_TRUE(g.w().exists("gui_boton_s"));
}

TEST_F(City, OnePressClosesAReplyAndAGreetingTogether) {
  enter(20);
  g.run(60);
  // Both flags are set by hand, so she need not stand at a citizen and a building at once.
  g.state().set("interaccion", 1);
  g.state().set("mensajesalvado", 1);
  pressE();
  EXPECT_EQ(g.state().get("interaccion"), 0);
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);
}

TEST_F(City, TheTavernAnswersCerradoAtEveryStage) {
  enter(20);
  g.run(60);
  standOn(g.w().first("ciudad_edificio_taberna"));
  g.run(1);
  pressE();
  EXPECT_EQ(g.state().get("interaccion"), 1);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Cerrado"));
}

TEST(Tavern, StageFollowsTheConeTotal) {
  // Pairs such as 64 and 65 sit on either side of a threshold: 64 is still stage 1, 65 is stage 2.
  // From 395 on the stage stays at 8, even at 550.
  const std::pair<double, int> cases[] = {{20, 0}, {29, 0}, {30, 1}, {64, 1}, {65, 2}, {119, 3},
                                          {120, 4}, {280, 6}, {394, 7}, {395, 8}, {550, 8}};
  for (auto [total, stage] : cases) EXPECT_EQ(mv::game::hub::tavernStage(total), stage) << total;
}

TEST_F(City, TheTavernStageReplacesTheLoadedOne) {
  mv::game::playLoad(g.w());
  // A wrong value on purpose: 550 cones mean stage 8, so a 7 left after startRoom would show that
  // the loaded stage was kept.
  g.state().set("edificiotaberna", 7);
  g.state().set("conostotales", 550);
  ASSERT_TRUE(g.w().startRoom("room_ciudad"));
  EXPECT_EQ(g.state().get("edificiotaberna"), 8);
  g.run(1);
  int tiles = 0, windows = 0;
  for (const auto& c : g.renderer.calls()) {
    if (c.op != mv::RecordingRenderer::Op::Sprite) continue;
    const std::string& name = mv::assets().sprites.info(c.id).name;
    // rfind with position 0 matches only at the start of the name. The two prefixes differ right
    // after "spr_edificio", so no sprite counts as both tile and window.
    if (name.rfind("spr_edificio0", 0) == 0) ++tiles;
    if (name.rfind("spr_edificio_ven", 0) == 0) ++windows;
  }
  // The noisy house adds its own 15 tiles and 4 windows at this total.
  EXPECT_EQ(tiles, 80 + 15);
  EXPECT_EQ(windows, 26 + 4);
}

TEST_F(City, ClosingAnimationFliesTheConeUntilJ) {
  enter(550);
  g.state().set("musicaactivada", 1);
  g.run(60);
  standOn(g.w().first("valla_ciudad"));
  g.run(1);
  pressE();
  EXPECT_EQ(g.state().get("animacionconofinal"), 1);
  EXPECT_EQ(g.state().get("guioculta"), 2);
  // This pointer is read again after J, when the cone must be back at exactly its resting place.
  mv::Instance* cone = g.w().first("animacion_conofinal");
  g.run(10);
  // About 2 px a frame to the right and up makes 20 px in ten frames; the tolerance absorbs one
  // frame more or less.
  EXPECT_NEAR(cone->x, 5991 + 20, 2.5);
  EXPECT_NEAR(cone->y, 1821 - 20, 2.5);
  EXPECT_TRUE(g.w().exists("gui_finanimacion"));
  EXPECT_TRUE(g.audio.playing(mv::soundId("snd_musica_conofinal")));
  EXPECT_EQ(g.w().view.follow, cone->id());

  g.tapKey(mv::key::J);
  g.run(2);
  EXPECT_EQ(g.state().get("animacionconofinal"), 0);
  EXPECT_EQ(cone->x, 5991);
  EXPECT_EQ(cone->y, 1821);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_musica_conofinal")));
  EXPECT_TRUE(g.audio.playing(mv::soundId("snd_musica_ciudad")));
  EXPECT_EQ(g.w().view.follow, heroine()->id());
}

TEST_F(City, TheSeaRowFillsItselfAndWavesNeedSound) {
  enter(20);
  g.state().set("sonidoactivado", 0);
  g.run(600);
  EXPECT_EQ(g.audio.started("snd_agua"), 0);
  double right = 0;
  for (auto* s : g.w().all("agua_ciudad")) {
    // The margin of 3 is one frame's scroll.
    EXPECT_GE(s->x, 3500 - 3) << "strips below 3500 are removed";
    right = std::max(right, s->x);
  }
  // Strips scroll left, so after 600 frames one can still reach the room's right edge only if new
  // ones were added. With no strips left, right stays 0 and this fails too.
  EXPECT_GE(right, g.w().roomWidth());
}

TEST_F(City, AFallBelowTheCityPutsHerBackAtTheStart) {
  enter(20);
  // Far from 280, so that the return to the start shows in x.
  heroine()->x = 5000;
  heroine()->y = g.w().roomHeight() + 10;
  g.run(1);
  EXPECT_EQ(heroine()->x, 280);
  EXPECT_EQ(g.state().get("muerte"), 0);
}

// The backdrop's layers are placed from the view that the frame draws with, never from the
// one before: in every frame each layer stands where the view puts it (up and down it keeps
// its place on the screen, 200 px higher for layer 0). Through a jump, a start to run, the
// start of the closing animation (the view leaps to the flying cone) and key J (back to the
// heroine), no frame lags.
TEST_F(City, BackdropLayersFollowTheViewOfTheSameFrame) {
  enter(550);
  g.run(60);
  // Each layer's x is the view's x over its divisor. With the view at 2100, layer 0 stands at 2000
  // and layer 3 at 1400, so on the screen layer 3 has shifted 700 px and layer 0 only 100.
  const double divisor[] = {1.05, 1.15, 1.3, 1.5};
  const double dy[] = {-200, 0, 0, 0};
  auto expectPlaced = [&](const char* when) {
    const mv::View& v = g.w().view;
    ASSERT_GE(g.w().layers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(g.w().layers[i].x, std::round(v.x / divisor[i])) << when << ", layer " << i;
      EXPECT_NEAR(g.w().layers[i].y - v.y, dy[i], 1e-9) << when << ", layer " << i;
    }
  };
  struct Step {
    const char* what;
    int key;  // held for `frames` frames (0: none)
    int frames;
  };
  standOn(g.w().first("valla_ciudad"));
  g.run(20);  // she lands beside the fence
  for (const Step& st : {Step{"jump", mv::key::W, 1}, Step{"fall", 0, 40}, Step{"run", mv::key::D, 6}}) {
    if (st.key) g.keyDown(st.key);
    for (int f = 0; f < st.frames; ++f) {
      // One frame at a time, because a lag of a single frame would no longer show once the view
      // has come to rest.
      g.run(1);
      expectPlaced(st.what);
    }
    if (st.key) g.keyUp(st.key);
  }
  // The jump and the run have moved her, and E starts the animation only at the fence.
  standOn(g.w().first("valla_ciudad"));
  g.run(3);
  pressE();
  ASSERT_EQ(g.state().get("animacionconofinal"), 1);
  // Checked straight after the key press, with no further run(), since this is where the view
  // leaps.
  expectPlaced("closing animation starts");
  g.run(5);
  expectPlaced("closing animation runs");
  g.tapKey(mv::key::J);
  ASSERT_EQ(g.state().get("animacionconofinal"), 0);
  expectPlaced("key J");
}

}  // namespace
