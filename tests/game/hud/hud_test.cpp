// The HUD on the test room: touch controls, the pad's knob, the portrait and the counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/settings.h"
#include "game/hud/hud_set.h"
#include "game/hud/touch_controls.h"
#include "game/level/miravela.h"
#include "support/headless_game.h"
#include "support/hero_assets.h"

namespace {

using mv::game::HudSet;

// Each test gets its own game standing in room_pruebas with the level HUD already built, so state
// set or fingers left down by one test cannot reach the next.
class HudTest : public ::testing::Test {
 protected:
  // The shared assets come first and the sound setting goes in before the room starts. An ASSERT
  // that fails here makes gtest skip the test body, so the tests may use h without checking it for
  // null.
  void SetUp() override {
    mvtest::heroAssets();
    g.state().set("sonidoactivado", 1);
    ASSERT_TRUE(g.w().startRoom("room_pruebas"));  // builds the level's HUD
    h = mv::game::findHeroine(g.w());
    ASSERT_NE(h, nullptr);
    g.run(2);
  }
  // The centre of a control's picture (its regions are top-left at its point).
  void touchControl(const char* kind, int64_t finger = 1) {
    // The finger stays down after this returns; a test that needs it lifted calls fingerUp with
    // the same id. The ASSERT leaves only this helper, so when a control is absent the test itself
    // goes on with no touch made.
    mv::Instance* c = g.w().first(kind);
    ASSERT_NE(c, nullptr);
    const mv::SpriteInfo* s = c->spriteInfo();
    g.w().input.fingerDown(finger, c->x + s->width / 2.0, c->y + s->height / 2.0);
  }
  // Reads the file from disk anew at each call, so it sees what the game has written so far and
  // not the live state. A key that was never saved comes back as -1.
  double savedGeneral(const char* key) {
    mv::IniFile f;
    f.load(g.saveDir + "/saveData.ini");
    return f.get("General", key, -1);
  }

  mvtest::HeadlessGame g;
  mv::game::Miravela* h = nullptr;
};

// The pad's knob and the highlight pictures (kinds such as gui_boton052 and gui_boton_s2) are not
// in this list; the tests that need them name them apart.
constexpr const char* kLevelSet[] = {"gui_perfil",  "gui_boton04", "gui_boton05", "gui_boton06",
                                     "gui_boton01", "gui_boton02", "gui_boton03", "gui_boton_s",
                                     "gui_boton_e", "gui_boton_d", "gui_boton_a", "gui_salir"};

TEST_F(HudTest, LevelSetStandsAtItsPointsAndNeverDoubles) {
  for (const char* k : kLevelSet) EXPECT_EQ(g.w().count(k), 1) << k;
  EXPECT_EQ(g.w().first("gui_perfil")->x, 100);
  EXPECT_EQ(g.w().first("gui_boton_s")->x, 1010);
  EXPECT_EQ(g.w().first("gui_boton_s")->y, 580);
  EXPECT_EQ(g.w().count("gui_touchpad"), 1);
  EXPECT_EQ(g.w().count("gui_boton052"), 1);
  EXPECT_EQ(g.w().count("gui_boton_s2"), 1);
  int regions = g.w().input.regionCount();
  // 7 regions for the pad's cells and one for each of the other six controls: 7 + 6 = 13.
  EXPECT_EQ(regions, 13);  // 5 cells (7 regions), E, jump, shoot, strike, portrait, leave
  // Asking for the set again while it stands must leave one of each kind and the same 13 regions;
  // a set added on top would show here as counts of 2.
  mv::game::makeHudSet(g.w(), HudSet::Level);
  g.run(1);
  for (const char* k : kLevelSet) EXPECT_EQ(g.w().count(k), 1) << k;
  EXPECT_EQ(g.w().input.regionCount(), regions);
  // The money counter comes with HudSet::City, which the counter tests below ask for.
  EXPECT_FALSE(g.w().exists("gui_dinero"));
}

TEST_F(HudTest, HudStatesRemoveControlsWithTheirRegions) {
  g.state().set("guioculta", 1);
  g.run(2);
  for (const char* k : kLevelSet) {
    // In state 1 two of the twelve kinds stay, the portrait and E; the other ten must go along
    // with their regions, which leaves 2 of the 13.
    bool stays = std::string(k) == "gui_perfil" || std::string(k) == "gui_boton_e";
    EXPECT_EQ(g.w().exists(k), stays) << k;
  }
  EXPECT_FALSE(g.w().exists("gui_touchpad"));
  EXPECT_FALSE(g.w().exists("gui_boton052"));
  EXPECT_FALSE(g.w().exists("gui_boton_s2"));
  // The highlight of E stays because its button does, while those of the removed controls went
  // with them.
  EXPECT_TRUE(g.w().exists("gui_boton_e2"));
  EXPECT_EQ(g.w().input.regionCount(), 2);  // P and E stay touchable
  g.state().set("guioculta", 2);
  g.run(2);
  EXPECT_FALSE(g.w().exists("gui_perfil"));
  EXPECT_FALSE(g.w().exists("gui_boton_e"));
  EXPECT_EQ(g.w().input.regionCount(), 0);
  // The end-animation button, made at state 2, stays until the state returns to 0.
  mv::game::makeEndAnimationButton(g.w());
  g.run(3);
  EXPECT_TRUE(g.w().exists("gui_finanimacion"));
  EXPECT_EQ(g.w().input.regionCount(), 1);
  // Going back to state 0 takes away the end-animation button but does not bring the level set
  // back by itself, hence no regions at all one frame later.
  g.state().set("guioculta", 0);
  g.run(1);
  EXPECT_FALSE(g.w().exists("gui_finanimacion"));
  EXPECT_EQ(g.w().input.regionCount(), 0);
}

TEST_F(HudTest, RoomEndDeletesTheRegions) {
  ASSERT_GT(g.w().input.regionCount(), 0);
  // A room built by hand with no instances makes no controls of its own, so any region still
  // counted after the change would be left from the old room.
  mv::RoomData empty;
  empty.name = "room_vacia";
  g.w().startRoom(empty);
  EXPECT_EQ(g.w().input.regionCount(), 0);
}

TEST_F(HudTest, JumpButtonRaisesWPressedOnceThenHeld) {
  // The finger goes down between frames, so the next frame is the one that sees the key as
  // pressed; from the second frame on it is only held.
  touchControl("gui_boton_s");
  g.run(1);
  EXPECT_TRUE(g.w().input.pressed(mv::key::W));
  EXPECT_EQ(h->saltando, 1);
  EXPECT_EQ(h->jumps, 1);
  g.run(1);
  EXPECT_FALSE(g.w().input.pressed(mv::key::W));
  EXPECT_TRUE(g.w().input.held(mv::key::W));
  EXPECT_EQ(h->jumps, 1);  // no second jump from a held finger
  // The finger is lifted at (0, 0), far from the button, and W must still be let go: the release
  // goes by the finger's id, not by where it ends.
  g.w().input.fingerUp(1, 0, 0);
  g.run(1);
  EXPECT_FALSE(g.w().input.held(mv::key::W));
}

TEST_F(HudTest, DiagonalCellRaisesBothKeys) {
  double x0 = h->x;
  // One finger on this cell stands for two keys at once, S and A, so she must show both effects:
  // key_down set and a move to the left.
  touchControl("gui_boton01");
  g.run(3);
  EXPECT_TRUE(g.w().input.held(mv::key::S));
  EXPECT_TRUE(g.w().input.held(mv::key::A));
  EXPECT_EQ(h->key_down, 1);
  EXPECT_LT(h->x, x0);
}

TEST_F(HudTest, HighlightBrightensWhileThePointerIsHeldOnItsButton) {
  struct Button {
    const char* button;
    const char* highlight;
  };
  for (Button b : {Button{"gui_boton_e", "gui_boton_e2"}, Button{"gui_boton_d", "gui_boton_d2"}}) {
    SCOPED_TRACE(b.button);
    mv::Instance* c = g.w().first(b.button);
    // 10 px in from the control's point on both axes lands inside its region, as that point is the
    // top-left corner.
    g.w().input.mouseDown(c->x + 10, c->y + 10);
    g.run(1);
    bool bright = false;
    // One matching GUI call is enough: the button's picture at the button's x with full alpha. The
    // same search after the release looks for the resting alpha, 0.3.
    for (const auto& call : g.renderer.calls())
      if (call.gui && call.id == c->sprite && call.x == c->x && call.alpha == 1) bright = true;
    EXPECT_TRUE(bright);
    g.w().input.mouseUp(c->x + 10, c->y + 10);
    g.run(1);
    bool dim = false;
    for (const auto& call : g.renderer.calls())
      if (call.gui && call.id == c->sprite && call.x == c->x && call.alpha == 0.3) dim = true;
    EXPECT_TRUE(dim);
  }
}

// The alpha each control's own picture was drawn with in the last frame (-1: not drawn).
std::vector<double> drawnAlphas(mvtest::HeadlessGame& g, const std::vector<const char*>& kinds) {
  // The results keep the order of `kinds`, so entry i of two calls with the same list can be
  // compared. If a picture was drawn more than once in the frame, the last call gives the alpha.
  std::vector<double> out;
  for (const char* k : kinds) {
    const mv::Instance* c = g.w().first(k);
    double a = -1;
    for (const auto& call : g.renderer.calls())
      if (c && call.gui && call.id == c->sprite && call.x == c->x && call.y == c->y) a = call.alpha;
    out.push_back(a);
  }
  return out;
}

TEST_F(HudTest, ControlsStepAsideWhileKeysArePlayedAndComeBackAtATouchOrAClick) {
  // The pad, its knob and the pictures of E, jump, shoot and strike step aside; the portrait
  // and the leave button stay as they are.
  const std::vector<const char*> faded = {"gui_boton05", "gui_touchpad", "gui_boton_e2", "gui_boton_s2",
                                          "gui_boton_d2", "gui_boton_a2"};
  const std::vector<const char*> kept = {"gui_perfil", "gui_salir"};
  // Taken before any input, as the measure for every step below.
  const std::vector<double> usual = drawnAlphas(g, faded), keptAlphas = drawnAlphas(g, kept);
  for (double a : usual) EXPECT_EQ(a, 0.3) << "a game with no input yet shows them whole";
  for (double a : keptAlphas) EXPECT_GT(a, 0);

  struct Step {
    const char* what;
    std::function<void(mv::Input&)> act;
    bool faint;
  };
  // The steps build on each other, as nothing is reset between them. The gamepad's A is still down
  // when the touch comes, so the latest input decides and not the keys still held; and a mouse
  // that only moves does not bring the controls back.
  const Step steps[] = {
      {"a key", [](mv::Input& in) { in.keyDown(mv::key::D); }, true},
      {"the key let go, the mouse moved", [](mv::Input& in) { in.keyUp(mv::key::D), in.mouseMove(50, 50); }, true},
      {"a click away from the controls", [](mv::Input& in) { in.mouseDown(640, 100); }, false},
      {"a gamepad button", [](mv::Input& in) { in.keyDown(mv::key::A, mv::KeySource::Gamepad); }, true},
      {"a touch", [](mv::Input& in) { in.fingerDown(7, 640, 100); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(g.w().input);
    g.run(1);
    std::vector<double> now = drawnAlphas(g, faded);
    for (size_t i = 0; i < now.size(); ++i) {
      // With a usual alpha of 0.3, faint means 0.075 or less, yet above 0.
      if (s.faint) EXPECT_LE(now[i], usual[i] / 4) << faded[i];
      else EXPECT_EQ(now[i], usual[i]) << faded[i];
      EXPECT_GT(now[i], 0) << faded[i] << " is still there";
    }
    EXPECT_EQ(drawnAlphas(g, kept), keptAlphas);
  }
}

TEST_F(HudTest, APressOnAFaintControlStillActsAndBringsThemBack) {
  g.keyDown(mv::key::D);
  g.run(2);
  g.keyUp(mv::key::D);
  g.run(1);
  // Letting the key go does not change the last source, so the controls are still faint when the
  // finger lands.
  ASSERT_EQ(g.w().input.lastSource(), mv::InputSource::Keys);
  touchControl("gui_boton_s");
  g.run(1);
  EXPECT_TRUE(g.w().input.pressed(mv::key::W));
  EXPECT_EQ(h->jumps, 1) << "she jumps";
  EXPECT_EQ(drawnAlphas(g, {"gui_boton_e2"}), std::vector<double>{0.3}) << "whole again";
}

TEST_F(HudTest, KnobFollowsTheFingerAndTurnsCounterClockwise) {
  // The casts give access to rotation and alfa, which the test reads from the knob and the pad
  // directly.
  auto* knob = dynamic_cast<mv::game::Knob*>(g.w().first("gui_touchpad"));
  auto* pad = dynamic_cast<mv::game::Pad*>(g.w().first("gui_boton05"));
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(pad, nullptr);
  const double px = pad->x, py = pad->y;
  struct Case {
    double dx, dy;
    double angle;
    bool onPad;
  };
  // Screen y grows downwards, so a finger above the pad's centre (0, -50) reads as 90 and one
  // below it as 270. At the centre itself the angle is 0. The last two cases lie off the pad but
  // within its zone: the knob still turns and lights up, but stays at the centre with its other
  // picture.
  const Case cases[] = {
      {50, 0, 0, true},     {0, -50, 90, true},   {-50, 0, 180, true},  {0, 50, 270, true},
      {40, -40, 45, true},  {0, 0, 0, true},      {150, -150, 45, false}, {-150, 0, 180, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    g.w().input.mouseDown(px + c.dx, py + c.dy);
    g.run(1);
    EXPECT_EQ(knob->rotation, c.angle);
    EXPECT_EQ(knob->alfa, 1);
    EXPECT_EQ(pad->alfa, 1);
    if (c.onPad) {
      EXPECT_EQ(knob->x, px + c.dx);
      EXPECT_EQ(knob->y, py + c.dy);
      EXPECT_EQ(knob->sprite, mv::spriteId("spr_mapa_gui_touchpad"));
    } else {
      EXPECT_EQ(knob->x, px);
      EXPECT_EQ(knob->y, py);
      EXPECT_EQ(knob->sprite, mv::spriteId("spr_mapa_gui_touchpad2"));
    }
    g.w().input.mouseUp(px + c.dx, py + c.dy);
    g.run(1);
    EXPECT_EQ(knob->rotation, 0);
    EXPECT_EQ(knob->x, px);
    EXPECT_EQ(knob->alfa, 0.3);
    EXPECT_EQ(pad->alfa, 0.3);
  }
  // Held outside the zone: at rest.
  g.w().input.mouseDown(900, 100);
  // (900, 100) is a held press like the others, so only its place can keep the knob at rest.
  g.run(1);
  EXPECT_EQ(knob->rotation, 0);
  EXPECT_EQ(knob->alfa, 0.3);
}

TEST(HudDirection, AngleIsRoundedCounterClockwiseFromTheRight) {
  // The arguments are the start point and then the end point. Results run from 0 up instead of
  // going negative: straight down gives 270, not -90, and down to the right gives 360 - 45 = 315.
  EXPECT_DOUBLE_EQ(mv::game::directionDegrees(0, 0, 1, 0), 0);
  EXPECT_DOUBLE_EQ(mv::game::directionDegrees(0, 0, 0, -1), 90);
  EXPECT_DOUBLE_EQ(mv::game::directionDegrees(0, 0, 0, 1), 270);
  EXPECT_NEAR(mv::game::directionDegrees(0, 0, 1, 1), 315, 1e-9);
}

// ---------------------------------------------------------------- the portrait

TEST_F(HudTest, PortraitLevelsUpAtExactlyTheThresholdOncePerFrame) {
  g.state().set("nivel", 1);
  g.state().set("puntosdehabilidad", 5);
  // The first threshold, at level 1, is 5, so 4.999 must not raise her.
  g.state().set("expactual", 4.999);
  g.run(1);
  EXPECT_EQ(g.state().get("nivel"), 1);
  g.state().set("expactual", 5);
  g.run(1);
  EXPECT_EQ(g.state().get("nivel"), 2);
  EXPECT_EQ(g.state().get("expactual"), 0);
  EXPECT_EQ(g.state().get("puntosdehabilidad"), 10);
  EXPECT_EQ(g.w().count("subesdenivel"), 1);
  EXPECT_EQ(g.audio.started("snd_subirdenivel"), 1);

  // Three levels' worth: one rise a frame, three banners, one save 2 frames after the last.
  g.run(5);
  // These five frames let the first rise's save reach the disk, so the 2 read below is known to be
  // the old value.
  ASSERT_EQ(savedGeneral("nivel"), 2);
  // The sum pays for levels 2, 3 and 4 exactly: 145 - 20 = 125, then 125 - 45 = 80, then 80 - 80 =
  // 0. Each rise takes its own threshold and keeps the rest for the next frame.
  g.state().set("expactual", 20 + 45 + 80);
  g.run(1);
  EXPECT_EQ(g.state().get("nivel"), 3);
  g.run(1);
  EXPECT_EQ(g.state().get("nivel"), 4);
  g.run(1);
  EXPECT_EQ(g.state().get("nivel"), 5);
  EXPECT_EQ(g.state().get("expactual"), 0);
  // The first rise's banner is still up, so the three new ones make 4.
  EXPECT_EQ(g.w().count("subesdenivel"), 4);
  g.run(1);
  // The rise to 3 was three frames ago, so a save timed from it would be on disk by now. Each
  // further rise puts the save off, and one write covers them all.
  EXPECT_EQ(savedGeneral("nivel"), 2);  // not yet
  g.run(1);
  EXPECT_EQ(savedGeneral("nivel"), 5);
  // Each rise gives 5 points: 10 after the first, then three more rises make 25.
  EXPECT_EQ(savedGeneral("puntosdehabilidad"), 25);
  EXPECT_EQ(savedGeneral("expactual"), 0);
}

// The rise's save is due 2 frames later; removing the portrait first writes it at once.
TEST(HudPortrait, PendingLevelUpSaveIsWrittenWhenThePortraitGoes) {
  mvtest::heroAssets();
  for (bool roomEnds : {false, true}) {
    SCOPED_TRACE(roomEnds ? "room end" : "hud state 2");
    // A new game for each pass, so the second does not find the save of the first.
    mvtest::HeadlessGame g;
    ASSERT_TRUE(g.w().startRoom("room_pruebas"));
    g.run(1);
    g.state().set("nivel", 3);
    g.state().set("puntosdehabilidad", 0);
    // 45 is the threshold at level 3, so the next frame makes exactly one rise and leaves 0.
    g.state().set("expactual", 45);
    g.run(1);
    ASSERT_EQ(g.state().get("nivel"), 4);
    auto saved = [&](const char* key) {
      mv::IniFile f;
      f.load(g.saveDir + "/saveData.ini");
      return f.get("General", key, -1);
    };
    // Nothing is on disk yet, so the values read at the end can only come from the portrait's
    // removal.
    ASSERT_EQ(saved("nivel"), -1);
    if (roomEnds) {
      mv::RoomData empty;
      empty.name = "room_vacia";
      // No frame runs after this, so the save must be written during the room change itself.
      g.w().startRoom(empty);
    } else {
      g.state().set("guioculta", 2);
      // A single frame, one short of the delay, so the normal timer cannot be what writes the
      // save.
      g.run(1);
      EXPECT_FALSE(g.w().exists("gui_perfil"));
    }
    EXPECT_EQ(saved("nivel"), 4);
    EXPECT_EQ(saved("puntosdehabilidad"), 5);
    EXPECT_EQ(saved("expactual"), 0);
  }
}

TEST_F(HudTest, BannerRisesHoldsFallsAndLives120Frames) {
  g.state().set("nivel", 1);
  g.state().set("expactual", 5);
  g.run(1);  // the banner is made in this frame
  ASSERT_TRUE(g.w().exists("subesdenivel"));
  const int banner = mv::spriteId("spr_subesdenivel");
  // Gives -1 for a frame in which no banner was drawn.
  auto alpha = [&] {
    for (const auto& c : g.renderer.calls())
      if (c.gui && c.id == banner) return c.alpha;
    return -1.0;
  };
  int lived = 0;
  std::vector<double> seen;
  // The limit of 200 ends the loop if the banner never goes, and the count below then fails.
  while (g.w().exists("subesdenivel") && lived < 200) {
    g.run(1);
    ++lived;
    seen.push_back(alpha());
  }
  EXPECT_EQ(lived, 120);
  // seen[i] belongs to the frame i + 1 after the banner's making, so index 29 is the 30th frame
  // and index 89 the 90th. The last 30 of the 120 frames are the fall.
  EXPECT_NEAR(seen[29], 1, 1e-9);   // thirty steps of 1/30 reach 1
  EXPECT_NEAR(seen[89], 1, 1e-9);   // held for 60 frames
  EXPECT_LT(seen[118], 0.05);       // faded close to 0 when it goes
}

TEST_F(HudTest, ReloadFillsTheClipSixtyFramesAfterItEmpties) {
  g.state().set("municionactual", 0);
  g.state().set("recargando", 0);
  g.run(1);
  EXPECT_EQ(g.state().get("recargando"), 60);
  // The count stands at 60 after the frame that found the clip empty: 59 frames later the clip is
  // still at 0, and the 60th fills it with 6.
  g.run(59);
  EXPECT_EQ(g.state().get("municionactual"), 0);
  g.run(1);
  EXPECT_EQ(g.state().get("municionactual"), 6);
  EXPECT_EQ(g.state().get("recargando"), 0);
  g.state().set("municionactual", 3);  // a clip that is not empty is not reloaded
  g.run(100);
  EXPECT_EQ(g.state().get("municionactual"), 3);
}

TEST_F(HudTest, RegenerationTicksEveryThirtyFramesAndIsClamped) {
  const double top = g.state().get("saludactual");  // the run reset filled it
  struct Case {
    double regen, from, after;
  };
  // No regeneration leaves the health alone; 5 added to top - 10 gives top - 5; 5 added to top - 1
  // would pass the maximum and stops at top.
  const Case cases[] = {{0, top - 10, top - 10}, {5, top - 10, top - 5}, {5, top - 1, top}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    g.state().set("regensalud", c.regen);
    g.state().set("saludactual", c.from);
    // Next tick: the portrait's timer runs every 30 frames from its creation (frame 0).
    int wait = 30 - int(g.w().frameNumber() % 30);
    g.run(wait - 1);
    EXPECT_EQ(g.state().get("saludactual"), c.from);
    g.run(1);
    EXPECT_EQ(g.state().get("saludactual"), c.after);
  }
}

// ---------------------------------------------------------------- the counters

TEST_F(HudTest, CountersShowTheirFigureInShortForm) {
  struct Case {
    double money, cones;
    const char* moneyText;
    const char* conesText;  // "" for none
  };
  // The short form cuts and does not round: 1500 shows as 1K and 2500000000 as 2B.
  const Case cases[] = {
      {999, 20, "999", "20"},
      {1000, 1500, "1K", "1K"},
      {2500000000.0, 1000000, "2B", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moneyText);
    // State 1 clears the counters of the pass before, so the City set below is made anew with this
    // case's amounts.
    g.state().set("guioculta", 1);
    g.run(1);
    EXPECT_FALSE(g.w().exists("gui_dinero"));
    g.state().set("guioculta", 0);
    g.state().set("dinero", c.money);
    g.state().set("conostotales", c.cones);
    mv::game::makeHudSet(g.w(), HudSet::City);
    g.run(1);
    auto texts = g.renderer.texts();
    // Compares whole texts, so "1K" is not found inside a longer one.
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has(c.moneyText));
    if (*c.conesText) {
      EXPECT_TRUE(has(c.conesText));
    }
    // The cone's picture is expected in every case, also in the one that asks for no cone figure.
    EXPECT_TRUE(g.renderer.drewSprite("spr_intro_cono2"));
  }
}

// The money counter's figure is fixed when it is made, while its letter follows the money in
// hand at each drawing: made at 1,500 it shows "1K"; with the money changed under it, "1",
// "1M" and "1B" (the figure kept, the letter the current money's).
TEST_F(HudTest, MoneyCounterKeepsItsFigureAndTakesTheLetterOfTheMoneyNow) {
  g.state().set("dinero", 1500);
  mv::game::makeHudSet(g.w(), HudSet::City);
  g.run(1);
  struct Case {
    double money;
    const char* text;
  };
  for (const Case& c : {Case{1500, "1K"}, Case{999, "1"}, Case{2000000, "1M"}, Case{7e9, "1B"}, Case{0, "1"}}) {
    SCOPED_TRACE(c.text);
    // Only the state changes here; the set is not made again, so the same counter is read in every
    // case. That is why 7e9 reads 1B and not 7B: the 1 comes from the 1500 it was made with.
    g.state().set("dinero", c.money);
    g.run(1);
    auto texts = g.renderer.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(c.text)), texts.end());
  }
}

}  // namespace
