/*
 * Drives the game from the launcher room through the menu to the room that the Play button opens,
 * using simulated frames and pointer input. A test that needs a saved game writes it before
 * launching, since the launcher loads the progress and settings values and Play loads the rest.
 * The menu fades in, runs the city track by itself and follows the music switch from frame to
 * frame. Play then picks a room from the tutorial progress and prepares the state for it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core_fixture.h"
#include "engine/assets.h"
#include "support/headless_game.h"

namespace {

constexpr double kPlayX = 640, kPlayY = 540;  // the Play button in the menu room

// The order of the members matters: rooms redirects the asset folder before g is built, and puts
// it back only after g has been destroyed.
struct Startup : ::testing::Test {
  void SetUp() override { coretest::ensureStartupAssets(); }
  coretest::StandInRooms rooms;
  mvtest::HeadlessGame g;

  // Replaces the whole file. Call it before launch(), because the music and sound switches are
  // read when the launcher starts.
  void writeSave(const std::string& text) { std::ofstream(g.saveDir + "/saveData.ini") << text; }
  // Launcher, then the menu's first frame.
  void launch() {
    ASSERT_TRUE(g.w().startRoom("room_lanzador"));
    g.run(1);
    ASSERT_EQ(g.w().roomName(), "room_menu_principal");
  }
  // Gives the first matching call of the latest frame, or null when the sprite was not drawn. The
  // pointer leads into the renderer's own record, so fetch it again after each run.
  const mv::RecordingRenderer::Call* drawn(const char* sprite) {
    int id = mv::spriteId(sprite);
    for (const auto& c : g.renderer.calls())
      if (c.op == mv::RecordingRenderer::Op::Sprite && c.id == id) return &c;
    return nullptr;
  }
  // Needs a current room with a layer called fondo, which the menu room has; the result of the
  // lookup is used unchecked.
  double layerAlpha() { return g.w().layer("fondo")->alpha; }
};

TEST_F(Startup, LauncherOpensTheMenuWhichFadesInOver100FramesWithTheCityTrack) {
  ASSERT_TRUE(g.w().startRoom("room_lanzador"));
  EXPECT_EQ(g.state().get("alfamenuprincipal", -1), 0);
  EXPECT_EQ(g.state().get("dificultad"), 1);  // until travel first sets it
  EXPECT_EQ(g.state().get("musicaactivada"), 1);
  // This frame only carries out the change of room. The menu's own first frame is the next one,
  // which is why the alpha is still 0 and no music has started.
  g.run(1);
  ASSERT_EQ(g.w().roomName(), "room_menu_principal");
  EXPECT_EQ(layerAlpha(), 0);  // set by the room's start
  EXPECT_EQ(g.audio.started("snd_musica_ciudad"), 0);
  g.run(1);
  EXPECT_EQ(g.audio.started("snd_musica_ciudad"), 1);
  EXPECT_EQ(g.audio.lastStartSecond("snd_musica_ciudad"), 0);
  EXPECT_NEAR(layerAlpha(), 0.01, 1e-12);
  ASSERT_NE(drawn("spr_banner_menu"), nullptr);
  EXPECT_NEAR(drawn("spr_banner_menu")->alpha, 0.01, 1e-12);
  EXPECT_NEAR(drawn("spr_boton_jugar")->alpha, 0.01, 1e-12);
  // The menu has had one frame, so 49 more make 50 steps of 0.01, or 0.5. Another 49 give 0.99,
  // and the single frame after them reaches 1.
  g.run(49);
  EXPECT_NEAR(g.state().get("alfamenuprincipal"), 0.5, 1e-9);
  g.run(49);
  EXPECT_LT(g.state().get("alfamenuprincipal"), 1 - 1e-6);
  g.run(1);  // the 100th frame of the menu
  // Compared with a tolerance, because a hundred additions of 0.01 need not sum to exactly 1 in
  // binary.
  EXPECT_TRUE(mv::approxEq(g.state().get("alfamenuprincipal"), 1));
  g.run(50);
  EXPECT_TRUE(mv::approxEq(g.state().get("alfamenuprincipal"), 1));
  EXPECT_TRUE(mv::approxEq(layerAlpha(), 1));
  EXPECT_EQ(g.audio.started("snd_musica_ciudad"), 1);
  EXPECT_EQ(g.state().get("cancionactual"), 0);  // the menu's music is not the music rule
}

TEST_F(Startup, TheCityTrackStartsOverFromItsBeginningWhenItEnds) {
  launch();
  // The few extra frames carry the run past the end of the track and into its restart, but nowhere
  // near a second one.
  int frames = int(mv::assets().sounds.info(mv::soundId("snd_musica_ciudad")).length * mv::kFramesPerSecond) + 5;
  g.run(frames);
  EXPECT_EQ(g.audio.started("snd_musica_ciudad"), 2);
  EXPECT_EQ(g.audio.lastStartSecond("snd_musica_ciudad"), 0);
}

TEST_F(Startup, MusicOffInTheSavedGameKeepsTheMenuSilent) {
  writeSave("[Configuracion]\nmusicaactivada=0\n");
  launch();
  g.run(20);
  EXPECT_EQ(g.audio.started("snd_musica_ciudad"), 0);
  // The menu checks the switch while it runs, so one frame is enough to start the track and one
  // more to stop it.
  g.state().set("musicaactivada", 1);
  g.run(1);
  EXPECT_TRUE(g.audio.playing(mv::soundId("snd_musica_ciudad")));
  g.state().set("musicaactivada", 0);
  g.run(1);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_musica_ciudad")));
}

struct Route {
  const char* save;
  const char* room;       // "" stays in the menu
  double conesRescued;    // < 0: not set by Play
};

// A finished tutorial outranks its progress: progress 2 with tutorialacabado=1 leads to the city
// and not to room_campo02. Values outside the known steps, such as progress 7 or tutorialacabado
// 2, leave the player in the menu.
TEST_F(Startup, PlayRoutesBySavedProgress) {
  const Route routes[] = {
      {"", "room_intro", -1},
      {"[General]\ntutorialprogreso=0\n", "room_intro", -1},
      {"[General]\ntutorialprogreso=1\n", "room_campo01", 0},
      {"[General]\ntutorialprogreso=2\n", "room_campo02", 10},
      {"[General]\ntutorialprogreso=3\n", "room_campo_entrada", 20},
      {"[General]\ntutorialprogreso=2\ntutorialacabado=1\n", "room_ciudad", 0},
      {"[General]\ntutorialprogreso=7\n", "", -1},
      {"[General]\ntutorialacabado=2\n", "", -1},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.save);
    mvtest::HeadlessGame game;
    // The extra sections are added to every route, so loading and filling up can be checked even
    // where Play stays in the menu.
    std::ofstream(game.saveDir + "/saveData.ini") << r.save << "[Stats]\nbonussalud=5\n[Especial]\nnivelespecial04=2\n";
    ASSERT_TRUE(game.w().startRoom("room_lanzador"));
    game.run(3);
    // These leftovers are set after the launch so that the checks below show which of them Play
    // clears on each route.
    game.state().set("mapaseleccionado", 2003);
    game.state().set("muerte", 4);
    game.state().set("mensajefaltanconos", 1);
    game.click(kPlayX, kPlayY);
    std::string expectRoom = *r.room ? r.room : "room_menu_principal";
    EXPECT_EQ(game.w().roomName(), expectRoom);
    EXPECT_EQ(game.audio.started("snd_boton_normal"), 1);
    auto& s = game.state();
    EXPECT_EQ(s.get("xciudad"), 280);
    EXPECT_EQ(s.get("yciudad"), 2458);
    EXPECT_EQ(s.get("bonussalud"), 5);  // loaded
    EXPECT_EQ(s.get("mapaseleccionado"), 0);
    // Health is 100 * (10 + 5) / 10 = 150 from the skill, and shield is 100 * (4 + 2) / 4 = 150
    // from two clears of the fourth special level.
    EXPECT_DOUBLE_EQ(s.get("saludactual"), 150);
    EXPECT_DOUBLE_EQ(s.get("escudoactual"), 150);
    bool city = expectRoom == "room_ciudad";
    EXPECT_EQ(s.get("muerte"), city ? 0 : 4);  // the run reset only on the way into the city
    if (city) {
      EXPECT_EQ(s.get("municionactual"), 6);
      EXPECT_EQ(s.get("ecd"), 2);
    }
    if (r.conesRescued >= 0) {
      EXPECT_EQ(s.get("conossalvados", -1), r.conesRescued);
      EXPECT_EQ(s.get("mensajefaltanconos"), 0);
    } else {
      // Without a field or city to go to, Play leaves the cone count unset and the old message
      // flag as it was.
      EXPECT_FALSE(s.has("conossalvados"));
      EXPECT_EQ(s.get("mensajefaltanconos"), 1);
    }
  }
}

TEST_F(Startup, PlayLoadsAgainWhenTheRoutingLeavesTheMenu) {
  writeSave("[General]\ntutorialprogreso=7\nnivel=3\n");
  launch();
  g.click(kPlayX, kPlayY);
  EXPECT_EQ(g.w().roomName(), "room_menu_principal");
  EXPECT_EQ(g.state().get("nivel"), 3);
  // Changed only in memory, so the second click must read the file again to bring back 3.
  g.state().set("nivel", 9);
  g.click(kPlayX, kPlayY);
  EXPECT_EQ(g.state().get("nivel"), 3);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 2);
}

TEST_F(Startup, SoundOffGivesNoClick) {
  writeSave("[Configuracion]\nsonidoactivado=0\n");
  launch();
  g.click(kPlayX, kPlayY);
  EXPECT_EQ(g.w().roomName(), "room_intro");
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);
}

TEST_F(Startup, PlayArmsOnPressShrinksAndDisarmsWhenThePointerLeaves) {
  launch();
  auto& in = g.w().input;
  in.mouseDown(kPlayX, kPlayY);
  g.run(1);
  ASSERT_NE(drawn("spr_boton_jugar"), nullptr);
  EXPECT_DOUBLE_EQ(drawn("spr_boton_jugar")->xscale, 0.9);
  EXPECT_DOUBLE_EQ(drawn("spr_boton_jugar")->yscale, 0.9);
  in.mouseMove(20, 20);
  g.run(1);
  EXPECT_DOUBLE_EQ(drawn("spr_boton_jugar")->xscale, 1);  // back at once
  in.mouseUp(20, 20);
  g.run(2);
  EXPECT_EQ(g.w().roomName(), "room_menu_principal");
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);

  // Off and back on before the release: nothing either.
  in.mouseDown(kPlayX, kPlayY);
  g.run(1);
  in.mouseMove(20, 20);
  g.run(1);
  // Coming back with the button still held does not arm it again, so it stays at full size and the
  // release does nothing.
  in.mouseMove(kPlayX, kPlayY);
  g.run(1);
  EXPECT_DOUBLE_EQ(drawn("spr_boton_jugar")->xscale, 1);
  in.mouseUp(kPlayX, kPlayY);
  g.run(2);
  EXPECT_EQ(g.w().roomName(), "room_menu_principal");
  EXPECT_FALSE(g.state().has("nivel"));  // nothing loaded

  // A release elsewhere after a press that started off the button: nothing.
  in.mouseDown(20, 20);
  g.run(1);
  in.mouseMove(kPlayX, kPlayY);
  g.run(1);
  in.mouseUp(kPlayX, kPlayY);
  g.run(2);
  EXPECT_EQ(g.w().roomName(), "room_menu_principal");
}

TEST_F(Startup, PlayAnswersDuringTheFadeIn) {
  launch();
  EXPECT_LT(g.state().get("alfamenuprincipal"), 0.05);
  g.click(kPlayX, kPlayY);
  EXPECT_EQ(g.w().roomName(), "room_intro");
  // With no saved game, the defaults of 100 and no bonuses give exactly 100 for both.
  EXPECT_DOUBLE_EQ(g.state().get("saludactual"), 100);
  EXPECT_DOUBLE_EQ(g.state().get("escudoactual"), 100);
}

}  // namespace
