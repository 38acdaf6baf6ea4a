#include <gtest/gtest.h>

#include <string>

#include "engine/assets.h"
#include "game/map/map_fixture.h"

namespace {

using maptest::MapTest;

// The picture drawn at a room point this frame ("" for none).
std::string pictureAt(mvtest::HeadlessGame& g, double x, double y) {
  std::string found;
  for (const auto& c : g.renderer.calls())
    if (c.op == mv::RecordingRenderer::Op::Sprite && !c.gui && c.x == x - g.w().view.x && c.y == y - g.w().view.y)
      found = mv::assets().sprites.info(c.id).name;
  return found;
}

// ---------------------------------------------------------------- level nodes

TEST_F(MapTest, NodesOpenOneAfterAnotherAndAnOpenNodeIsSelectedByATap) {
  for (int n = 1; n <= 4; ++n) s().set("nivel00" + std::to_string(n), 1);
  enter();
  g.run(1);
  EXPECT_EQ(pictureAt(g, node(4)->x, node(4)->y), "spr_mapa_nivel_acabado");
  EXPECT_EQ(pictureAt(g, node(5)->x, node(5)->y), "spr_mapa_nivel_disponible");
  EXPECT_EQ(pictureAt(g, node(6)->x, node(6)->y), "spr_mapa_nivel_bloqueado");
  EXPECT_TRUE(g.renderer.drewText("200"));  // every node carries its number

  // A locked node: no sound, no selection, the pointer stays.
  double px = pointer()->x, py = pointer()->y;
  tapRoom(node(6)->x, node(6)->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
  EXPECT_EQ(pointer()->x, px);
  EXPECT_EQ(pointer()->y, py);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);

  tapRoom(node(5)->x, node(5)->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 5);
  EXPECT_EQ(pointer()->x, node(5)->x);
  EXPECT_EQ(pointer()->y, node(5)->y);
  EXPECT_EQ(g.w().view.x, node(5)->x - 640);  // the view is centred on the node
  EXPECT_EQ(g.w().view.y, node(5)->y - 360);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Zona 1-05"));
  EXPECT_TRUE(g.renderer.drewSprite("spr_mapa_gui_cerrar"));
  EXPECT_TRUE(g.renderer.drewSprite("spr_mapa_gui_viajar"));

  // Another open node while one is selected: the click only. (Node 1 stands left of the open
  // panel; a node under the panel, such as node 4, would not see the tap at all.)
  tapRoom(node(1)->x, node(1)->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 5);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 2);

  // The travel button enters the level.
  touch(640, 620);
  EXPECT_EQ(g.w().roomName(), "room_nivel005");
}

TEST_F(MapTest, APressThatSlidesOffANodeDoesNothing) {
  enter();
  g.run(1);
  double sx = node(1)->x - g.w().view.x, sy = node(1)->y - g.w().view.y;
  g.w().input.mouseDown(sx, sy);
  g.run(1);
  g.w().input.mouseMove(sx + 300, sy);
  g.run(1);
  g.w().input.mouseMove(sx, sy);
  g.w().input.mouseUp(sx, sy);
  g.run(1);
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
}

TEST_F(MapTest, AFlagOtherThanZeroOrOneDrawsOnlyTheNumber) {
  s().set("nivel001", 1);
  s().set("nivel002", 3);
  enter();
  g.run(1);
  EXPECT_EQ(pictureAt(g, node(2)->x, node(2)->y), "");
  EXPECT_EQ(pictureAt(g, node(3)->x, node(3)->y), "spr_mapa_nivel_bloqueado");
  tapRoom(node(2)->x, node(2)->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 2);
}

TEST_F(MapTest, NodesStandApartAndInsideThePointersClamp) {
  enter();
  const double w = g.w().roomWidth(), h = g.w().roomHeight();
  std::vector<mv::Instance*> sites;
  for (int n = 1; n <= 200; ++n) sites.push_back(node(n));
  for (const char* k : {"mapa_nivelespecial01", "mapa_nivelespecial02", "mapa_nivelespecial03",
                        "mapa_nivelespecial04", "mapa_artefactovida", "mapa_artefactodistancia",
                        "mapa_artefactomelee", "mapa_artefactoescudo", "mapa_castillo"})
    sites.push_back(g.w().first(k));
  for (size_t i = 0; i < sites.size(); ++i) {
    ASSERT_NE(sites[i], nullptr) << i;
    EXPECT_TRUE(sites[i]->x >= 640 && sites[i]->x <= w - 640 && sites[i]->y >= 360 && sites[i]->y <= h - 360)
        << sites[i]->kindName();
    for (size_t j = i + 1; j < sites.size(); ++j)
      EXPECT_GE(std::hypot(sites[i]->x - sites[j]->x, sites[i]->y - sites[j]->y), 90)
          << sites[i]->kindName() << " " << sites[j]->kindName();
  }
  // The first visit, from the city's key P, shows the castle and node 1.
  g.run(1);
  auto onScreen = [&](mv::Instance* i) {
    double sx = i->x - g.w().view.x, sy = i->y - g.w().view.y;
    return sx > 0 && sx < 1280 && sy > 0 && sy < 720;
  };
  EXPECT_TRUE(onScreen(g.w().first("mapa_castillo")));
  EXPECT_TRUE(onScreen(node(1)));
}

// ---------------------------------------------------------------- pointer and pad

TEST_F(MapTest, ThePointerMovesFiftyAFrameAndStaysInsideItsClamp) {
  s().set("xmapa", 100);  // a stored start outside the bounds is clamped at once
  s().set("ymapa", 99999);
  enter();
  g.run(1);
  const double w = g.w().roomWidth(), h = g.w().roomHeight();
  EXPECT_EQ(pointer()->x, 640);
  EXPECT_EQ(pointer()->y, h - 360);
  g.keyDown(mv::key::Right);
  g.run(3);
  EXPECT_EQ(pointer()->x, 790);
  g.keyUp(mv::key::Right);
  pointer()->y = 380;
  g.keyDown(mv::key::Up);
  g.run(1);
  EXPECT_EQ(pointer()->y, 360);  // not 330
  g.run(1);
  EXPECT_EQ(pointer()->y, 360);
  g.keyUp(mv::key::Up);
  pointer()->x = w - 640;
  g.keyDown(mv::key::Right);
  g.run(1);
  EXPECT_EQ(pointer()->x, w - 640);
  g.keyUp(mv::key::Right);
}

TEST_F(MapTest, PadCellsRaiseTheArrowsAndTheKnobFollowsTheFinger) {
  s().set("xmapa", 2000);
  s().set("ymapa", 2000);
  enter();
  g.run(1);
  // Cell 03 (down-right) covers (220,600)-(320,700).
  g.w().input.fingerDown(1, 270, 650);
  g.run(2);
  EXPECT_EQ(pointer()->x, 2100);
  EXPECT_EQ(pointer()->y, 2100);
  g.w().input.fingerUp(1, 270, 650);
  g.run(1);
  auto* knob = g.w().first("gui_mapa_touchpad");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->x, 170);
  // On the pad: the knob sits under the finger.
  g.w().input.fingerDown(2, 200, 520);
  g.run(1);
  EXPECT_EQ(knob->x, 200);
  EXPECT_EQ(knob->y, 520);
  bool bright = false;
  for (const auto& c : g.renderer.calls())
    if (c.gui && c.id == mv::spriteId("spr_mapa_gui_pad")) bright = c.alpha == 1;
  EXPECT_TRUE(bright);
  // In the zone but off the pad: the outer knob at the pad's centre, turned to the finger.
  g.w().input.fingerMove(2, 170, 370);
  g.run(1);
  EXPECT_EQ(knob->x, 170);
  EXPECT_EQ(knob->sprite, mv::spriteId("spr_mapa_gui_touchpad2"));
  EXPECT_TRUE(g.renderer.drewSprite("spr_mapa_gui_touchpad2"));
  for (const auto& c : g.renderer.calls())
    if (c.gui && c.id == mv::spriteId("spr_mapa_gui_touchpad2")) {
      EXPECT_EQ(c.rotation, 90);
    }
  g.w().input.fingerUp(2, 170, 370);
  g.run(1);
  EXPECT_EQ(knob->sprite, mv::spriteId("spr_mapa_gui_touchpad"));
  for (const auto& c : g.renderer.calls())
    if (c.gui && c.id == mv::spriteId("spr_mapa_gui_pad")) {
      EXPECT_DOUBLE_EQ(c.alpha, 0.3);
    }
}

TEST_F(MapTest, ThePadStepsAsideWhileTheArrowsArePlayedAndComesBackAtATouch) {
  enter();
  g.run(1);
  auto padAlpha = [&](const char* picture) {
    double a = -1;
    for (const auto& c : g.renderer.calls())
      if (c.gui && c.id == mv::spriteId(picture)) a = c.alpha;
    return a;
  };
  const double usual = padAlpha("spr_mapa_gui_pad"), knob = padAlpha("spr_mapa_gui_touchpad");
  ASSERT_GT(usual, 0);
  g.w().input.keyDown(mv::key::Right);
  g.run(1);
  g.w().input.keyUp(mv::key::Right);
  g.run(1);
  EXPECT_LE(padAlpha("spr_mapa_gui_pad"), usual / 4);
  EXPECT_LE(padAlpha("spr_mapa_gui_touchpad"), knob / 4);
  EXPECT_GT(padAlpha("spr_mapa_gui_pad"), 0) << "faint, not gone";
  g.w().input.fingerDown(1, 640, 100);
  g.run(1);
  EXPECT_EQ(padAlpha("spr_mapa_gui_pad"), usual);
}

TEST_F(MapTest, ArrowsStillMoveThePointerWhileASiteIsSelected) {
  s().set("mapaseleccionado", 1);
  s().set("xmapa", 2000);
  s().set("ymapa", 2000);
  enter();
  g.keyDown(mv::key::Left);
  g.run(2);
  EXPECT_EQ(pointer()->x, 1900);
}

// ---------------------------------------------------------------- special sites, temples, castle

TEST_F(MapTest, SpecialSitesAndTemplesOpenAtTheirThresholds) {
  enter();
  g.run(1);
  mv::Instance* mine = g.w().first("mapa_nivelespecial01");
  mv::Instance* temple = g.w().first("mapa_artefactovida");
  EXPECT_EQ(pictureAt(g, mine->x, mine->y), "spr_mapa_terreno_rocon");
  EXPECT_EQ(pictureAt(g, temple->x, temple->y), "spr_mapa_terreno_piedra");
  tapRoom(mine->x, mine->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);

  s().set("nivel075", 1);
  s().set("nivelespecial01", 49);
  s().set("artefactovida", 0);
  enter();
  g.run(1);
  mine = g.w().first("mapa_nivelespecial01");
  temple = g.w().first("mapa_artefactovida");
  EXPECT_EQ(pictureAt(g, mine->x, mine->y + 55), "spr_nodo_nivel");
  EXPECT_TRUE(g.renderer.drewSprite("spr_mapa_mina2"));
  EXPECT_TRUE(g.renderer.drewText("49"));
  EXPECT_EQ(pictureAt(g, temple->x, temple->y), "spr_mapa_terreno_piedra");  // 49 clears: still closed

  s().set("nivelespecial01", 50);
  enter();
  g.run(1);
  temple = g.w().first("mapa_artefactovida");
  EXPECT_EQ(pictureAt(g, temple->x, temple->y + 55), "spr_nodo_nivel");
  tapRoom(temple->x, temple->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 10001);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewSprite("spr_mapa_gui_mejorar"));
  EXPECT_FALSE(g.renderer.drewSprite("spr_mapa_gui_viajar"));
}

// (With the view 600 px to the right the castle stands left of the open panel, which would
// take a tap on it for its own.)
TEST_F(MapTest, TheCastleLeadsToTheCityWhateverIsSelected) {
  s().set("mapaseleccionado", 7);
  s().set("nivel006", 1);
  s().set("saludactual", 5);
  s().set("xciudad", 1234);
  s().set("xmapa", 1240);
  enter();
  g.run(1);
  mv::Instance* castle = g.w().first("mapa_castillo");
  ASSERT_NE(castle, nullptr);
  tapRoom(castle->x, castle->y);
  EXPECT_EQ(g.w().roomName(), "room_ciudad");
  EXPECT_EQ(s().get("mapaseleccionado"), 7);
  EXPECT_EQ(s().get("saludactual"), 100);
  EXPECT_EQ(s().get("ecd"), 2);
  EXPECT_EQ(s().get("xciudad"), 1234);
  EXPECT_EQ(s().get("xmapa"), 1240);
}

// A tap on the travel button over the castle is the button's alone: into the level.
TEST_F(MapTest, ATapOnTheTravelButtonOverTheCastleTravels) {
  s().set("mapaseleccionado", 5);
  s().set("nivel004", 1);
  enter();
  mv::Instance* castle = g.w().first("mapa_castillo");
  // Put the castle under the travel button at (640,620) of the screen.
  pointer()->x = castle->x;
  pointer()->y = castle->y + 360 - 560;
  g.run(1);
  ASSERT_EQ(castle->x - g.w().view.x, 640);
  ASSERT_EQ(castle->y - g.w().view.y, 560);
  ASSERT_TRUE(castle->containsPoint(g.w().view.x + 640, g.w().view.y + 620));
  // A tap quicker than a frame: press and release reach the same frame's pointer events.
  g.w().input.fingerDown(1, 640, 620);
  g.w().input.fingerUp(1, 640, 620);
  g.run(1);
  EXPECT_EQ(g.w().roomName(), "room_nivel005");
}

TEST_F(MapTest, APressOnTheCloseButtonOverANodeDoesNotSelectItOnRelease) {
  s().set("mapaseleccionado", 1);
  enter();
  g.run(1);
  // Move node 2 (open: level 1 is won) under the close button at (987,148).
  s().set("nivel001", 1);
  mv::Instance* n2 = node(2);
  n2->x = g.w().view.x + 987;
  n2->y = g.w().view.y + 148;
  touch(987, 148);
  g.run(1);
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
}

// ---------------------------------------------------------------- badge and counters

TEST_F(MapTest, BadgeAndCountersShowLevelMoneyAndCones) {
  s().set("nivel", 37);
  s().set("dinero", 1500000000);
  s().set("conostotales", 550);
  enter();
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("37"));
  EXPECT_TRUE(g.renderer.drewText("1B"));
  EXPECT_TRUE(g.renderer.drewText("550"));
  EXPECT_TRUE(g.renderer.drewSprite("spr_miravela_rostro2"));
  // The money figure follows every frame; the cone figure keeps its first value.
  s().set("dinero", 999);
  s().set("conostotales", 1000);
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("999"));
  EXPECT_TRUE(g.renderer.drewText("550"));
  EXPECT_FALSE(g.renderer.drewText("1K"));
  // The badge's touch region raises P.
  touch(100, 100);
  EXPECT_EQ(g.w().roomName(), "room_perfil");
}

TEST_F(MapTest, ACloseButtonTapClearsTheSelection) {
  s().set("mapaseleccionado", 1);
  enter();
  g.run(1);
  touch(987, 148);
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
  g.run(1);
  EXPECT_EQ(g.w().count("mapa_gui_cerrar"), 0);
  EXPECT_EQ(g.w().count("gui_mapa_perfil"), 1);
}

}  // namespace
