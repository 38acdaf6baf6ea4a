// The corners of the city and the tutorial: greetings over many visits, held keys, the
// closing animation with boxes, the music on entry, the tavern's stages, the sea and the
// noisy house at the edges of their reach, and the tutorial rooms' boxes and fades.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets.h"
#include "engine/settings.h"
#include "game/core/state.h"
#include "game/hub/sea_house.h"
#include "game/hub/tutorial_heroine.h"
#include "game/level/ledge_cases.h"
#include "game/level/touch_cases.h"
#include "support/headless_game.h"
#include "tutorial_room.h"

namespace {

using mvtest::HeadlessGame;
using Call = mv::RecordingRenderer::Call;
using Op = mv::RecordingRenderer::Op;

std::string spriteName(const Call& c) { return mv::assets().sprites.info(c.id).name; }

int drawn(const HeadlessGame& g, std::string_view prefix) {
  int n = 0;
  for (const Call& c : g.renderer.calls())
    if (c.op == Op::Sprite && spriteName(c).rfind(prefix, 0) == 0) ++n;
  return n;
}

mv::IniFile saved(const HeadlessGame& g) {
  mv::IniFile ini;
  ini.load(g.saveDir + "/saveData.ini");
  return ini;
}

struct CityEdges : ::testing::Test {
  HeadlessGame g;
  void enter(double cones) {
    mv::game::playLoad(g.w());
    g.state().set("conostotales", cones);
    g.state().set("xciudad", 280);
    g.state().set("yciudad", 2458);
    g.state().set("sonidoactivado", 1);
    g.state().set("musicaactivada", 1);
    ASSERT_TRUE(g.w().startRoom("room_ciudad"));
  }
  mv::Instance* heroine() { return g.w().first("miravela"); }
  void standOn(const mv::Instance* target) {
    heroine()->x = target->x;
    heroine()->y = target->y - 22;  // a citizen's feet are 2 px above the street's top
  }
  void pressE() { g.tapKey(mv::key::E); }
  // The first line of the greeting box as drawn on the interface layer.
  std::string greeting() {
    for (const Call& c : g.renderer.calls())
      if (c.op == Op::Text && c.gui && c.x == 234 && c.y == 505) return c.text;
    return "";
  }
};

TEST_F(CityEdges, OverManyGreetingsEveryLineShowsAndAllCitizensShareOne) {
  enter(120);  // eight citizens
  g.run(60);
  std::set<std::string> lines;
  for (int i = 0; i < 700 && lines.size() < 35; ++i) {
    g.state().set("mensajesalvado", 1);
    g.run(1);
    std::string line = greeting();
    ASSERT_FALSE(line.empty());
    lines.insert(line);
    g.run(1);  // the same line until the box closes
    ASSERT_EQ(greeting(), line);
    pressE();
    ASSERT_EQ(g.state().get("mensajesalvado"), 0);
  }
  EXPECT_EQ(lines.size(), 35u);
}

TEST_F(CityEdges, HoldingEOpensOnceAndOnlyAFreshPressCloses) {
  enter(20);
  g.run(60);
  standOn(g.w().first("cono_ciudad"));
  g.run(1);
  g.keyDown(mv::key::E);
  g.run(30);
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  EXPECT_EQ(g.state().get("ecd"), 0);
  g.keyUp(mv::key::E);
  g.run(1);
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  pressE();
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);
  // The E button and the portrait stay while a box is open; the rest goes.
  pressE();
  g.run(1);
  EXPECT_EQ(g.state().get("guioculta"), 1);
  for (const char* gone : {"gui_boton_s", "gui_boton_d", "gui_boton_a", "gui_boton04", "gui_dinero", "gui_conos"})
    EXPECT_FALSE(g.w().exists(gone)) << gone;
  for (const char* kept : {"gui_perfil", "gui_boton_e"}) EXPECT_TRUE(g.w().exists(kept)) << kept;
}

TEST_F(CityEdges, BoxesOpenAndCloseDuringTheClosingAnimationAndJEndsIt) {
  enter(550);
  g.run(60);
  mv::Instance* fence = g.w().first("valla_ciudad");
  mv::Instance* cone = g.w().first("animacion_conofinal");
  heroine()->x = fence->x;
  heroine()->y = fence->y;
  g.run(1);
  pressE();
  ASSERT_EQ(g.state().get("animacionconofinal"), 1);
  g.run(20);
  double flown = cone->x;
  pressE();  // E at the fence again: only the HUD state, the cone flies on
  EXPECT_EQ(g.state().get("guioculta"), 2);
  EXPECT_GT(cone->x, flown);

  // A keyboard greeting during the animation, closed with the HUD built again.
  mv::Instance* citizen = g.w().first("cono_ciudad");
  heroine()->x = citizen->x;
  heroine()->y = citizen->y - 22;
  g.run(2);
  pressE();
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  g.run(2);
  pressE();
  g.run(1);
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);
  EXPECT_EQ(g.state().get("animacionconofinal"), 1);
  EXPECT_TRUE(g.w().exists("gui_perfil")) << "the closer builds the HUD while the cone flies";
  EXPECT_GT(cone->x, flown + 10);

  g.tapKey(mv::key::J);
  g.run(1);
  EXPECT_EQ(g.state().get("animacionconofinal"), 0);
  EXPECT_EQ(cone->x, 5991);
}

TEST_F(CityEdges, EntryStopsTheMapTrackAndTheIntroTrackStopsEveryFrame) {
  const int map = mv::soundId("snd_musica_mapa"), intro = mv::soundId("snd_musica_intro");
  const int city = mv::soundId("snd_musica_ciudad");
  g.w().audio().play(map);
  g.w().audio().play(intro);
  enter(20);
  EXPECT_FALSE(g.audio.playing(map)) << "stopped as the backdrop is created";
  g.run(1);
  EXPECT_FALSE(g.audio.playing(intro));
  EXPECT_TRUE(g.audio.playing(city));
  g.w().audio().play(intro);
  g.run(1);
  EXPECT_FALSE(g.audio.playing(intro));

  // With music off nothing plays, before, during or after the animation.
  HeadlessGame quiet;
  mv::game::playLoad(quiet.w());
  quiet.state().set("conostotales", 550);
  quiet.state().set("musicaactivada", 0);
  ASSERT_TRUE(quiet.w().startRoom("room_ciudad"));
  quiet.run(5);
  quiet.state().set("animacionconofinal", 1);
  quiet.run(5);
  quiet.state().set("animacionconofinal", 0);
  quiet.run(5);
  EXPECT_EQ(quiet.audio.started("snd_musica_ciudad"), 0);
  EXPECT_EQ(quiet.audio.started("snd_musica_conofinal"), 0);
}

TEST(TavernEdges, EachStageDrawsItsTilesAndWindows) {
  struct Case {
    double total;
    int tiles, windows;
  };
  // Totals below 541, so the noisy house does not add its own.
  const Case cases[] = {{30, 15, 4},  {65, 21, 5},  {90, 27, 6},  {120, 32, 10},
                        {160, 38, 12}, {280, 53, 18}, {370, 65, 20}, {395, 80, 26}, {540, 80, 26}};
  for (const auto& c : cases) {
    HeadlessGame g;
    mv::game::playLoad(g.w());
    g.state().set("conostotales", c.total);
    ASSERT_TRUE(g.w().startRoom("room_ciudad"));
    mv::Instance* tavern = g.w().first("ciudad_edificio_taberna");
    g.w().first("miravela")->x = tavern->x - 1000;  // stays clear of the prompt
    g.run(1);
    EXPECT_EQ(drawn(g, "spr_edificio0"), c.tiles) << c.total;
    EXPECT_EQ(drawn(g, "spr_edificio_ven"), c.windows) << c.total;
    EXPECT_EQ(drawn(g, "spr_edificio_taberna"), 1) << c.total;
    EXPECT_EQ(drawn(g, "spr_cartel_ciudad"), 0) << c.total;
  }
  HeadlessGame empty;
  mv::game::playLoad(empty.w());
  ASSERT_TRUE(empty.w().startRoom("room_ciudad"));
  empty.run(1);
  EXPECT_EQ(drawn(empty, "spr_cartel_ciudad"), 1) << "stage 0: the sign alone";
  EXPECT_EQ(drawn(empty, "spr_edificio"), 0);
}

// A small room of our own: the heroine standing on a floor, and what the test adds.
mv::RoomData reachRoom(std::initializer_list<mv::PlacedInstance> extra) {
  mv::RoomData r;
  r.name = "room_prueba_sonido";
  r.width = 1280;
  r.height = 2000;
  r.instances.push_back({"miravela", 400, 536});
  mv::PlacedInstance floor{"suelo", 0, 600};
  floor.xscale = 20;
  r.instances.push_back(floor);
  for (const auto& e : extra) r.instances.push_back(e);
  return r;
}

TEST(SeaEdges, AWaveNeedsTheHeroineBelowTheLineAndPlaysOnceForTwoStrips) {
  // The heroine stands with y 536; strips at y 1136 have her exactly 600 px above.
  struct Case {
    double stripY;
    int waves;
  };
  const Case cases[] = {{1136, 0}, {1135, 1}};
  for (const auto& c : cases) {
    HeadlessGame g;
    g.state().set("sonidoactivado", 1);
    ASSERT_TRUE(g.w().startRoom(reachRoom({{"agua_ciudad", 3800, c.stripY}, {"agua_ciudad", 4200, c.stripY}})));
    g.run(2);
    ASSERT_EQ(g.w().first("miravela")->y, 536);
    auto strips = g.w().all("agua_ciudad");
    ASSERT_EQ(strips.size(), 2u);
    for (auto* s : strips) dynamic_cast<mv::game::hub::SeaStrip*>(s)->sonidocd = 0;
    g.run(1);
    EXPECT_EQ(g.audio.started("snd_agua"), c.waves) << c.stripY;
    for (auto* s : strips) {
      double cd = dynamic_cast<mv::game::hub::SeaStrip*>(s)->sonidocd;
      EXPECT_GE(cd, 100);
      EXPECT_LE(cd, 499);
    }
  }
  // Sound off: the countdown waits at 0 and nothing plays.
  HeadlessGame off;
  off.state().set("sonidoactivado", 0);
  ASSERT_TRUE(off.w().startRoom(reachRoom({{"agua_ciudad", 3800, 700}})));
  auto* strip = dynamic_cast<mv::game::hub::SeaStrip*>(off.w().first("agua_ciudad"));
  strip->sonidocd = 0;
  off.run(3);
  EXPECT_EQ(strip->sonidocd, 0);
  EXPECT_EQ(off.audio.started("snd_agua"), 0);
}

TEST(SeaEdges, TheNoisyHouseHearsHerOnlyInsideItsOpenBox) {
  // The heroine stands at (400, 536); the house is placed at the given offset from her.
  struct Case {
    double dx, dy;
    bool heard;
  };
  const Case cases[] = {{500, 0, false}, {499, 0, true},  {-500, 0, false}, {-499, 0, true},
                        {0, 300, false}, {0, 299, true},  {0, -300, false}, {0, -299, true}};
  for (const auto& c : cases) {
    HeadlessGame g;
    g.state().set("sonidoactivado", 1);
    ASSERT_TRUE(g.w().startRoom(reachRoom({{"ciudad_edificio_casa_sonidos", 400 + c.dx, 536 + c.dy}})));
    g.run(3);
    EXPECT_EQ(g.audio.started("snd_cama") > 0, c.heard) << c.dx << ", " << c.dy;
  }
  HeadlessGame g;
  g.state().set("sonidoactivado", 1);
  ASSERT_TRUE(g.w().startRoom(reachRoom({{"ciudad_edificio_casa_sonidos", 600, 536}})));
  g.run(2);
  ASSERT_TRUE(g.audio.playing(mv::soundId("snd_cama")));
  g.state().set("sonidoactivado", 0);
  g.run(1);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_cama"))) << "switching sound off stops it at once";
}

TEST(StoryEdges, TheTouchButtonWaitsForTheFadeAndTheFirstStepHasNoFace) {
  HeadlessGame g;
  mv::game::playLoad(g.w());
  ASSERT_TRUE(g.w().startRoom("room_intro"));
  g.run(95);
  EXPECT_FALSE(g.w().exists("gui_boton_e"));
  g.run(10);
  EXPECT_TRUE(g.w().exists("gui_boton_e"));
  EXPECT_EQ(g.state().get("guioculta"), 0);

  auto faces = [&] {
    int n = 0;
    for (const Call& c : g.renderer.calls())
      if (c.op == Op::Sprite && spriteName(c) == "spr_cono_rostro" && c.x == 800 && c.y == 600) ++n;
    return n;
  };
  g.state().set("fase_intro", 2);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("MiraVela"));
  EXPECT_EQ(faces(), 0) << "the guide cone's panel, but no face";
  g.tapKey(mv::key::E);
  g.tapKey(mv::key::E);  // phase 4: the guide cone's face on the right
  ASSERT_EQ(g.state().get("fase_intro"), 4);
  g.run(1);
  EXPECT_EQ(faces(), 1);

  g.state().set("fase_intro", 14);  // the portal phase: E does nothing
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("fase_intro"), 14);
}

using FieldEdges = mvtest::TutorialRoom;

TEST_F(FieldEdges, TwoConesAtOnePressAndAConeFreedWhileABoxIsOpen) {
  enter("room_campo02", 10);
  g.run(110);
  auto cones = g.w().all("intro_cono_salvar");
  ASSERT_GE(cones.size(), 3u);
  standOn(cones[0]);
  cones[1]->x = cones[0]->x;
  cones[1]->y = cones[0]->y;
  g.run(1);
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("conossalvados"), 12) << "both freed";
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);

  // E on another cone with the thank-you box open: freed, counted, the box in its colour.
  mv::Instance* third = cones[2];
  standOn(third);
  g.run(1);
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("conossalvados"), 13);
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  EXPECT_EQ(g.w().count("intro_cono_salvar"), int(cones.size()) - 3);
  heroine()->x += 300;  // away from the cones, so that E only closes the box
  g.tapKey(mv::key::E);
  ASSERT_EQ(g.state().get("mensajesalvado"), 0);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Rescata a todos los conos. 13/20")) << "the count shown unclamped";
}

TEST_F(FieldEdges, AConeSheVisiblyTouchesIsFreed) {
  enter("room_campo02", 10);
  g.run(110);
  for (const touchcases::Case& c : touchcases::kBesideACone) {
    SCOPED_TRACE(c.what);
    mv::Instance* cone = g.w().first("intro_cono_salvar");
    ASSERT_NE(cone, nullptr);
    standOn(cone);
    heroine()->x = cone->x - c.dx;
    heroine()->xscale = c.facing;
    double before = g.state().get("conossalvados");
    g.run(1);
    g.tapKey(mv::key::E);
    EXPECT_EQ(g.state().get("conossalvados"), before + (c.freed ? 1 : 0));
    if (c.freed) g.tapKey(mv::key::E);  // closes the thank-you box
  }
}

// An open box hides what lies under it whole: no ring of the objective banner (which reaches
// x 916) shows beside the box's right edge (x 906).
TEST_F(FieldEdges, NoFrameShowsBesideAnOpenBox) {
  struct Case {
    const char* what;
    const char* room;
    double cones;
    const char* opener;  // the kind she presses E at
  };
  const Case cases[] = {
      {"thank-you box", "room_campo02", 10, "intro_cono_salvar"},
      {"missing-cones box", "room_campo02", 10, "intro_cartel02"},
      {"the city site's talk", "room_campo_entrada", 20, "intro_cartelciudad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enter(c.room, c.cones);
    g.run(110);
    standOn(g.w().first(c.opener));
    g.run(1);
    g.tapKey(mv::key::E);
    g.run(1);
    ASSERT_EQ(g.state().get("guioculta"), 1) << "a box is open";
    int beside = 0;
    for (const Call& call : g.renderer.calls())
      if (call.gui && call.op == Op::RoundRect && call.x2 > 906) ++beside;
    EXPECT_EQ(beside, 0);
  }
}

TEST_F(FieldEdges, TheFadeOutTakesFiftyFramesInTheFirstFieldAndAHundredInTheSecond) {
  struct Case {
    const char* room;
    double cones;
    int stillThere, gone;
    const char* next;
  };
  const Case cases[] = {{"room_campo01", 12, 45, 56, "room_campo02"}, {"room_campo02", 20, 95, 106, "room_campo_entrada"}};
  for (const auto& c : cases) {
    HeadlessGame game;
    mv::game::playLoad(game.w());
    game.state().set("conossalvados", c.cones);
    ASSERT_TRUE(game.w().startRoom(c.room));
    game.run(120);  // the fade-in is over: alfa is 0
    if (std::string(c.room) == "room_campo01") game.state().set("fase_intro", 13);
    game.state().set("siguienteroom", 1);
    game.run(c.stillThere);
    EXPECT_EQ(game.w().roomName(), c.room) << c.room;
    EXPECT_EQ(game.state().get("guioculta"), 2);
    game.run(c.gone - c.stillThere);
    EXPECT_EQ(game.w().roomName(), c.next) << c.room;
  }
}

TEST_F(FieldEdges, ABoxClosedDuringTheFadeOutBuildsTheHudThatThenGoesAgain) {
  enter("room_campo02", 20);
  g.run(110);
  g.state().set("mensajesalvado", 1);
  g.state().set("siguienteroom", 1);
  g.run(1);
  EXPECT_FALSE(g.w().exists("gui_boton_s"));
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);
  EXPECT_TRUE(g.w().exists("gui_boton_s")) << "the closer rebuilds the set";
  g.run(1);
  EXPECT_EQ(g.state().get("guioculta"), 2);
  EXPECT_FALSE(g.w().exists("gui_boton_s")) << "and the fade-out takes it away again";
}

TEST_F(FieldEdges, TheCitySignOpensTheTalkOnceAndAlwaysShowsItsPrompt) {
  enter("room_campo_entrada", 20);
  mv::Instance* sign = g.w().first("intro_cartelciudad");
  standOn(sign);
  g.run(1);
  g.tapKey(mv::key::E);  // during the fade-in: nothing
  EXPECT_EQ(g.state().get("fase_intro"), 0);
  EXPECT_TRUE(g.renderer.drewSprite("spr_boton_e"));
  g.run(110);
  ASSERT_EQ(g.state().get("fase_intro"), 1);
  EXPECT_TRUE(g.renderer.drewText("Rescata a todos los conos. 20/20"));
  standOn(sign);
  g.run(1);
  g.tapKey(mv::key::E);
  EXPECT_EQ(g.state().get("fase_intro"), 2) << "the controller saw E before the sign opened the talk";
  EXPECT_FALSE(g.w().exists("gui_boton_s"));
  EXPECT_TRUE(g.w().exists("gui_boton_e"));
  for (int step = 2; step <= 9; ++step) g.tapKey(mv::key::E);
  ASSERT_EQ(g.state().get("fase_intro"), 10);
  g.tapKey(mv::key::E);  // after the talk: nothing more
  EXPECT_EQ(g.state().get("fase_intro"), 10);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewSprite("spr_boton_e")) << "the prompt shows in every phase";
}

TEST_F(FieldEdges, TheTutorialEndsWithAFreshRunAndLeavesTheCityStartAlone) {
  enter("room_campo_entrada", 23);
  g.state().set("tutorialprogreso", 3);
  g.state().set("xciudad", 280);
  g.state().set("yciudad", 2458);
  g.state().set("bonussalud", 2);
  g.state().set("municionactual", 1);
  g.state().set("monedasactuales", 9);
  g.state().set("recargando", 40);
  g.run(105);  // the fade-in is over
  ASSERT_EQ(g.state().get("fase_intro"), 1);
  g.state().set("fase_intro", 10);
  g.run(1);
  EXPECT_FALSE(saved(g).has("General", "tutorialacabado")) << "nothing stored before the fade ends";
  g.run(110);
  ASSERT_EQ(g.w().roomName(), "room_ciudad");
  EXPECT_EQ(g.state().get("conossalvados"), 0);
  EXPECT_EQ(g.state().get("municionactual"), 6);
  EXPECT_EQ(g.state().get("monedasactuales"), 0);
  EXPECT_EQ(g.state().get("recargando"), 0);
  EXPECT_EQ(g.state().get("saludactual"), 120);
  EXPECT_EQ(g.state().get("tutorialprogreso"), 3);
  EXPECT_EQ(g.state().get("tutorialacabado"), 1);
  EXPECT_EQ(g.w().first("miravela")->x, 280);
}

}  // namespace

namespace {

TEST_F(CityEdges, AGreetingDuringTheTitleCardOutlivesTheCard) {
  enter(20);
  standOn(g.w().first("cono_ciudad"));
  g.run(5);
  pressE();  // the card is still up
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  g.run(2);
  pressE();
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);
  EXPECT_TRUE(g.w().exists("gui_boton_s")) << "the closer builds the HUD before the card has ended";
  g.run(2);
  pressE();  // open again, and leave it open past the end of the card
  ASSERT_EQ(g.state().get("mensajesalvado"), 1);
  g.run(50);
  EXPECT_EQ(g.state().get("mensajesalvado"), 1);
  EXPECT_EQ(g.state().get("guioculta"), 0) << "the card's end shows the HUD under the open box";
  EXPECT_EQ(g.w().count("gui_perfil"), 1);
  pressE();
  EXPECT_EQ(g.state().get("mensajesalvado"), 0);
}

TEST(SeaEdges, WithoutTheHeroineTheStripsKeepSilentAndStillScroll) {
  mv::RoomData r;
  r.name = "room_prueba_mar";
  r.width = 1280;
  r.height = 720;
  r.instances.push_back({"agua_ciudad", 3600, 600});
  HeadlessGame g;
  g.state().set("sonidoactivado", 1);
  ASSERT_TRUE(g.w().startRoom(r));
  auto* strip = dynamic_cast<mv::game::hub::SeaStrip*>(g.w().first("agua_ciudad"));
  strip->sonidocd = 0;
  g.run(1);
  EXPECT_EQ(g.audio.started("snd_agua"), 0);
  EXPECT_GE(strip->sonidocd, 100) << "the countdown restarts all the same";
  EXPECT_EQ(strip->x, 3597);
  // Below 3500 it goes at the end of its step.
  strip->x = 3499;
  g.run(1);
  EXPECT_EQ(g.w().count("agua_ciudad"), 0);
}

// The tutorial heroine on a floor of our own, with a wall on her right.
mv::RoomData heroineRoom(double hx, double hy) {
  mv::RoomData r;
  r.name = "room_prueba_heroina";
  r.width = 2000;
  r.height = 2000;
  r.instances.push_back({"miravela_intro_play", hx, hy});
  mv::PlacedInstance floor{"suelo", 0, 600};
  floor.xscale = 10;  // 0..640
  r.instances.push_back(floor);
  mv::PlacedInstance wall{"suelo", 500, 400};
  wall.yscale = 3;  // 500..564, 400..592
  r.instances.push_back(wall);
  return r;
}

TEST(TutorialHeroineEdges, KeysWallsLedgesAndOverlaps) {
  using mv::game::hub::TutorialHeroine;
  // Both directions held: she stands and keeps facing left.
  {
    HeadlessGame g;
    ASSERT_TRUE(g.w().startRoom(heroineRoom(300, 536)));
    auto* h = dynamic_cast<TutorialHeroine*>(g.w().first("miravela_intro_play"));
    g.keyDown(mv::key::A);
    g.run(2);
    g.keyDown(mv::key::D);
    double x = h->x;
    g.run(5);
    EXPECT_EQ(h->x, x);
    EXPECT_EQ(h->xscale, -1);
    EXPECT_EQ(h->move, 0);
  }
  // Flush against the wall on her right: D shows the idle picture and moves her 0 px.
  {
    HeadlessGame g;
    ASSERT_TRUE(g.w().startRoom(heroineRoom(484, 536)));  // her right edge at 500
    auto* h = dynamic_cast<TutorialHeroine*>(g.w().first("miravela_intro_play"));
    g.run(2);
    g.keyDown(mv::key::D);
    g.run(3);
    EXPECT_EQ(h->x, 484);
    EXPECT_EQ(h->corriendo, 0);
    EXPECT_EQ(h->sprite, mv::spriteId("spr_miravela01_idle"));
    EXPECT_EQ(h->xscale, 1);
  }
  // Walking off the floor's end leaves both jumps for the air; the first one rises.
  {
    HeadlessGame g;
    mv::RoomData r = heroineRoom(300, 536);
    r.instances.pop_back();  // no wall
    ASSERT_TRUE(g.w().startRoom(r));
    auto* h = dynamic_cast<TutorialHeroine*>(g.w().first("miravela_intro_play"));
    g.keyDown(mv::key::D);
    g.run(60);
    ASSERT_GT(h->y, 600) << "off the end of the floor";
    EXPECT_EQ(h->jumps, 2);
    g.tapKey(mv::key::W);
    EXPECT_EQ(h->jumps, 1);
    EXPECT_EQ(h->vsp, -20);
    EXPECT_EQ(h->saltando, 1);
  }
  // Sunk 5 px into the floor: she rises one pixel a frame until she is free.
  {
    HeadlessGame g;
    ASSERT_TRUE(g.w().startRoom(heroineRoom(300, 541)));
    auto* h = dynamic_cast<TutorialHeroine*>(g.w().first("miravela_intro_play"));
    g.run(1);
    EXPECT_EQ(h->y, 540);
    g.run(4);
    EXPECT_EQ(h->y, 536);
    g.run(3);
    EXPECT_EQ(h->y, 536);
  }
}

// At both ends of the floor she stays on it while her feet are over it and falls once they
// leave it, whichever way she faces.
TEST(TutorialHeroineEdges, AtALedgesEndSheFallsWhereHerFeetLeaveIt) {
  constexpr double kLeft = 0, kRight = 640, kStand = 536;
  for (const ledgecases::Case& c : ledgecases::kAtALedgesEnd) {
    for (double end : {kRight, kLeft}) {
      SCOPED_TRACE(std::string(c.what) + (end == kRight ? ", right end" : ", left end"));
      double outward = end == kRight ? 1 : -1;
      mv::RoomData r = heroineRoom(end + outward * c.past, kStand);
      r.instances.pop_back();  // no wall
      HeadlessGame g;
      ASSERT_TRUE(g.w().startRoom(r));
      mv::Instance* h = g.w().first("miravela_intro_play");
      h->xscale = outward * c.facing;
      g.run(3);
      EXPECT_EQ(h->y == kStand, c.stands) << "y " << h->y;
    }
  }
}

}  // namespace
