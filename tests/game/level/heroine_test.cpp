// Scenario tests of the heroine on the test room: a few frames of scripted keys each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"
#include "game/level/miravela.h"
#include "ledge_cases.h"
#include "support/headless_game.h"
#include "support/hero_assets.h"

namespace {

using mv::game::Miravela;

class HeroineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mvtest::heroAssets();
    g.state().set("sonidoactivado", 1);
    ASSERT_TRUE(g.w().startRoom("room_pruebas"));
    h = mv::game::findHeroine(g.w());
    ASSERT_NE(h, nullptr);
  }
  // Puts her at a point with no speed, as if she had just appeared there.
  void place(double x, double y) {
    h->x = x;
    h->y = y;
    h->vsp = h->hsp = 0;
  }
  bool onFloor() const { return h->placeMeeting(h->x, h->y + 1, mv::kindId("suelo")); }
  int sprite(const char* name) const { return mv::spriteId(name); }

  mvtest::HeadlessGame g;
  Miravela* h = nullptr;
};

TEST_F(HeroineTest, CreationTakesSkillsAndStandsOnTheGround) {
  EXPECT_EQ(h->jumpspeed, 20);
  EXPECT_EQ(h->movespeed, 9);  // extraspeed starts at 1
  EXPECT_EQ(h->grav, 1.5);
  EXPECT_EQ(h->jumps, 0);
  EXPECT_EQ(h->jumpsmax, 2);
  double y0 = h->y;
  g.run(10);
  EXPECT_EQ(h->y, y0);
  EXPECT_EQ(h->vsp, 0);
  EXPECT_EQ(h->jumps, 2);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_idle"));
  EXPECT_EQ(g.audio.listenerX(), h->x);
}

TEST_F(HeroineTest, SkillsSetJumpAndRunSpeedsOnCreation) {
  g.state().set("extrasalto", 4);
  g.state().set("extraspeed", 10);
  ASSERT_TRUE(g.w().startRoom("room_pruebas"));
  h = mv::game::findHeroine(g.w());
  EXPECT_EQ(h->jumpspeed, 24);
  EXPECT_EQ(h->movespeed, 18);
  g.run(2);
  g.keyDown(mv::key::D);
  g.run(1);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_run"));
  EXPECT_DOUBLE_EQ(h->frameSpeed, 0.9);
}

// Step 7 gives back both jumps before step 8 spends one, with the sound and the pose.
TEST_F(HeroineTest, JumpPressedInTheFrameSheLands) {
  g.run(2);
  g.tapKey(mv::key::W);
  g.run(3);
  g.tapKey(mv::key::W);
  ASSERT_EQ(h->jumps, 0);
  int sounds = g.audio.started("snd_miravela_salto");
  EXPECT_EQ(sounds, 1);  // the second jump is silent
  for (int i = 0; i < 200 && !onFloor(); ++i) g.run(1);
  ASSERT_TRUE(onFloor());
  g.tapKey(mv::key::W);
  EXPECT_EQ(h->jumps, 1);
  EXPECT_EQ(h->saltando, 1);
  EXPECT_EQ(h->vsp, -20);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_jumpup"));
  EXPECT_EQ(g.audio.started("snd_miravela_salto"), sounds + 1);
}

TEST_F(HeroineTest, FallSpeedSettlesAtThirtyFromRestAndThirtyOneAfterAJump) {
  struct Case {
    bool jump;
    double settle;
  };
  for (Case c : {Case{false, 30}, Case{true, 31}}) {
    SCOPED_TRACE(c.jump ? "after a jump" : "from rest");
    place(2400, 300);
    h->jumps = 2;  // as if she had walked off a ledge
    if (c.jump) g.keyDown(mv::key::W);
    g.run(1);
    g.keyUp(mv::key::W);
    std::vector<double> seen;
    for (int i = 0; i < 40; ++i) {
      seen.push_back(h->vsp);
      g.run(1);
    }
    for (size_t i = 1; i < seen.size(); ++i) {
      EXPECT_LE(seen[i], c.settle);
      if (seen[i - 1] < 30) {
        EXPECT_EQ(seen[i], seen[i - 1] + 1.5);
      }
    }
    EXPECT_EQ(seen.back(), c.settle);
  }
}

TEST_F(HeroineTest, KnockBackDecaysByTwoEachFrame) {
  g.run(2);
  h->horgrav = 30;
  h->vergrav = -20;
  std::vector<double> dx, up;
  for (int i = 0; i < 16; ++i) {
    double x0 = h->x;
    g.run(1);
    dx.push_back(h->x - x0);
    up.push_back(-h->vergrav);
  }
  std::vector<double> want;
  for (double v = 28; v > 0; v -= 2) want.push_back(v);
  want.push_back(0);
  want.push_back(0);
  EXPECT_EQ(dx, want);
  double total = 0;
  for (double d : dx) total += d;
  EXPECT_EQ(total, 210);
  EXPECT_EQ(up[0], 18);
  EXPECT_EQ(up[8], 2);
  EXPECT_EQ(up[9], 0);
}

TEST_F(HeroineTest, RunningIntoAWallStopsFlushAndKeepsTheRunPose) {
  g.run(2);
  place(2400, h->y);
  g.keyDown(mv::key::D);
  g.run(30);
  mv::Box b;
  ASSERT_TRUE(h->box(&b));
  EXPECT_EQ(b.x2, 2496);  // flush with the right wall
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_run"));
  EXPECT_EQ(h->corriendo, 1);
  g.keyUp(mv::key::D);
  g.run(1);
  // From a standstill against the wall the push shows the idle pose, started over.
  g.keyDown(mv::key::D);
  g.run(1);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_idle"));
  EXPECT_EQ(h->corriendo, 0);
  EXPECT_DOUBLE_EQ(h->frame, 0.3);
}

TEST_F(HeroineTest, HoldingBothDirectionsGivesNoRun) {
  g.run(2);
  double x0 = h->x;
  g.keyDown(mv::key::A);
  g.keyDown(mv::key::D);
  g.run(5);
  EXPECT_EQ(h->x, x0);
  EXPECT_EQ(h->move, 0);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_idle"));
}

TEST_F(HeroineTest, KeyKIsAnOrdinaryDeath) {
  g.run(2);
  g.tapKey(mv::key::K);
  EXPECT_EQ(g.state().get("muerte"), 2);  // asked for, then turned into the dying animation
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_muerte"));
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
  EXPECT_EQ(g.audio.started("snd_explorador_muerte"), 1);
  // No run, jump or second K while dying.
  double x0 = h->x;
  g.keyDown(mv::key::D);
  g.tapKey(mv::key::K);
  EXPECT_EQ(h->x, x0);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
  for (int i = 0; i < 60 && g.w().exists("miravela"); ++i) g.run(1);
  EXPECT_FALSE(g.w().exists("miravela"));
  EXPECT_EQ(g.state().get("muerte"), 3);
}

TEST_F(HeroineTest, FallingOutOfALevelAsksForHerDeath) {
  // Take the floor from under her: with nothing below, she falls out of the room.
  for (mv::Instance* f : g.w().all("suelo")) f->destroy();
  g.run(60);
  EXPECT_GE(g.state().get("muerte"), 2);
}

mv::RoomData cityRoom() {
  mv::RoomData r;
  r.name = "room_ciudad";
  r.width = 3000;
  r.height = 2600;
  r.instances.push_back({"suelo", 0, 2522, 10, 1});
  r.instances.push_back({"miravela", 500, 500});
  return r;
}

TEST_F(HeroineTest, CityKeysAndFall) {
  g.state().set("xciudad", 600);
  g.state().set("yciudad", 2458);
  ASSERT_TRUE(g.w().startRoom(cityRoom()));
  h = mv::game::findHeroine(g.w());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->x, 600);  // she takes the city start point
  EXPECT_EQ(h->y, 2458);
  g.run(2);
  g.tapKey(mv::key::K);  // K does nothing in the city
  EXPECT_EQ(g.state().get("muerte"), 0);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);
  // A fall below the city brings her back with her fall speed.
  place(1000, 2599);
  h->vsp = 20;
  g.run(1);
  EXPECT_EQ(h->x, 280);
  EXPECT_EQ(h->y, 2458);
  EXPECT_GT(h->vsp, 20);
  EXPECT_EQ(g.state().get("muerte"), 0);
  g.run(20);
  double hx = h->x, hy = h->y;
  h->onKeyPressed(mv::key::P);  // the profile room is not loaded here; the request is what counts
  EXPECT_TRUE(g.w().roomChangePending());
  EXPECT_EQ(g.state().get("xmapa"), 640);
  EXPECT_EQ(g.state().get("ymapa"), 728);
  EXPECT_EQ(g.state().get("xciudad"), hx);
  EXPECT_EQ(g.state().get("yciudad"), hy);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
}

TEST_F(HeroineTest, KeysPAndJOutsideTheirRoomsDoNothing) {
  g.run(2);
  g.tapKey(mv::key::P);
  g.tapKey(mv::key::J);
  EXPECT_EQ(g.w().roomName(), "room_pruebas");
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);
  EXPECT_FALSE(g.state().has("xmapa"));
}

// Key J belongs to the city: there it ends the closing animation and rebuilds the city's HUD;
// in a level, where a closing animation left running by key P has followed her, it does
// nothing (no click, no money or cone plates over the leave button).
TEST(HeroineKeyJ, EndsTheClosingAnimationOnlyInTheCity) {
  mvtest::heroAssets();
  struct Case {
    const char* room;
    bool acts;
  };
  for (const Case& c : {Case{"room_ciudad", true}, Case{"room_nivel001", false}}) {
    SCOPED_TRACE(c.room);
    mvtest::HeadlessGame g;
    g.state().set("sonidoactivado", 1);
    mv::RoomData room;
    std::string error;
    ASSERT_TRUE(mv::loadRoomFile(mv::assets().roomPath("room_pruebas"), &room, &error)) << error;
    room.name = c.room;  // the test room under the room's name, with none of its controllers
    ASSERT_TRUE(g.w().startRoom(room));
    g.state().set("animacionconofinal", 1);
    g.state().set("guioculta", 2);
    g.run(2);
    g.tapKey(mv::key::J);
    EXPECT_EQ(g.state().get("animacionconofinal"), c.acts ? 0 : 1);
    EXPECT_EQ(g.state().get("guioculta"), c.acts ? 0 : 2);
    EXPECT_EQ(g.audio.started("snd_boton_normal"), c.acts ? 1 : 0);
    for (const char* kind : {"gui_perfil", "gui_dinero", "gui_conos"}) EXPECT_EQ(g.w().exists(kind), c.acts) << kind;
  }
}

TEST_F(HeroineTest, ShootAndStrike) {
  g.run(2);
  g.tapKey(mv::key::Z);  // before level 40 is won: nothing, no sound
  EXPECT_EQ(h->ataquedistancia, 0);
  EXPECT_EQ(g.audio.started("snd_miravela_sinmunicion"), 0);
  g.state().set("nivel040", 1);
  g.state().set("municionactual", 1);
  g.state().set("artefactodistancia", -1);
  g.tapKey(mv::key::Z);
  EXPECT_EQ(h->ataquedistancia, 1);
  EXPECT_EQ(h->ataquemelee, 1);
  EXPECT_EQ(g.state().get("municionactual"), 0);
  EXPECT_EQ(g.state().get("balasdisparadas"), 1);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_arma"));
  EXPECT_EQ(g.audio.started("snd_miravela_disparo"), 1);
  for (int i = 0; i < 30 && h->inAttack(); ++i) g.run(1);
  EXPECT_FALSE(h->inAttack());
  g.tapKey(mv::key::Z);  // empty clip: only the sound
  EXPECT_FALSE(h->inAttack());
  EXPECT_EQ(g.audio.started("snd_miravela_sinmunicion"), 1);
  g.tapKey(mv::key::X);
  EXPECT_TRUE(h->inAttack());
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_melee"));
  EXPECT_EQ(g.audio.started("snd_miravela_ataque"), 1);
  // No run during the strike.
  double x0 = h->x;
  g.keyDown(mv::key::D);
  g.run(1);
  EXPECT_EQ(h->x, x0);
}

// A jump with one jump left changes her image only at the next end of an animation.
TEST_F(HeroineTest, SecondJumpDuringTheFallingHoldKeepsItsImageUntilTheAnimationEnds) {
  place(2400, 300);
  h->jumps = 2;
  for (int i = 0; i < 30 && h->cayendo != -1; ++i) g.run(1);
  ASSERT_EQ(h->cayendo, -1);
  ASSERT_EQ(h->sprite, sprite("spr_miravela01_jumpdown01"));
  g.tapKey(mv::key::W);  // the first jump in the air: both are still there
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_jumpup"));
  for (int i = 0; i < 30 && h->vsp < 0; ++i) g.run(1);
  for (int i = 0; i < 30 && h->cayendo != -1; ++i) g.run(1);
  ASSERT_EQ(h->sprite, sprite("spr_miravela01_jumpdown01"));
  int sounds = g.audio.started("snd_miravela_salto");
  g.tapKey(mv::key::W);
  EXPECT_EQ(h->jumps, 0);
  EXPECT_EQ(h->saltando, 1);
  EXPECT_EQ(h->cayendo, 0);
  EXPECT_EQ(h->vsp, -20);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_jumpdown01"));
  EXPECT_EQ(g.audio.started("snd_miravela_salto"), sounds);
  for (int i = 0; i < 10 && h->saltando == 1; ++i) g.run(1);
  EXPECT_EQ(h->saltando, -1);
  EXPECT_EQ(h->sprite, sprite("spr_miravela01_jumpup01"));
}

TEST_F(HeroineTest, ShotFacingLeftStartsToHerRightAndFliesLeft) {
  g.state().set("nivel040", 1);
  g.run(2);
  g.tapKey(mv::key::A);
  ASSERT_EQ(h->facing(), -1);
  g.run(1);
  g.tapKey(mv::key::Z);
  mv::Instance* shot = g.w().first("bala");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->y, h->y + 2);
  double x0 = shot->x;
  g.run(1);
  EXPECT_LT(shot->x, x0);
  EXPECT_GT(x0, h->x);
}

// A fractional move that would meet a floor sliver the next whole pixel clears takes no
// whole-pixel steps: the steps never outrun the move itself.
TEST_F(HeroineTest, PixelStepsAreBoundedByTheLengthOfTheMove) {
  const mv::SpriteInfo* floorPic = mv::spriteInfo(mv::spriteId("spr_suelo"));
  ASSERT_NE(floorPic, nullptr);
  mv::Box b;
  ASSERT_TRUE(h->boxAt(1000, 1000, &b));
  // A sliver 0.3 px wide just inside her left edge, from far above her to far below.
  const double width = 0.3, left = b.x1 + 0.6;
  mv::RoomData r;
  r.name = "room_astilla";
  r.width = 4000;
  r.height = 4000;
  r.instances.push_back({"suelo", left, 0, width / floorPic->width, 3000.0 / floorPic->height});
  r.instances.push_back({"miravela", 1000, 1000});
  ASSERT_TRUE(g.w().startRoom(r));
  h = mv::game::findHeroine(g.w());
  h->horgrav = 2.5;  // a move of 0.5 px to the right after this frame's decay
  g.run(1);          // without the bound she would step right for ever
  EXPECT_EQ(h->x, 1000);
  EXPECT_EQ(h->hsp, 0);
}

// At both ends of a ledge she stays on it while her feet are over it and falls once they leave
// it, whichever way she faces.
TEST_F(HeroineTest, AtALedgesEndSheFallsWhereHerFeetLeaveIt) {
  constexpr double kLeft = 1000, kRight = 1400, kTop = 1200;
  const mv::SpriteInfo* floorPic = mv::spriteInfo(mv::spriteId("spr_suelo"));
  ASSERT_NE(floorPic, nullptr);
  mv::RoomData r;
  r.name = "room_saliente";
  r.width = r.height = 3000;
  r.instances.push_back({"suelo", kLeft, kTop, (kRight - kLeft) / floorPic->width, 1});
  r.instances.push_back({"miravela", 1200, kTop - 64});
  for (const ledgecases::Case& c : ledgecases::kAtALedgesEnd) {
    for (double end : {kRight, kLeft}) {
      SCOPED_TRACE(std::string(c.what) + (end == kRight ? ", right end" : ", left end"));
      ASSERT_TRUE(g.w().startRoom(r));
      h = mv::game::findHeroine(g.w());
      double outward = end == kRight ? 1 : -1;
      place(end + outward * c.past, kTop - 64);
      h->setFacing(outward * c.facing);
      g.run(3);
      EXPECT_EQ(h->y == kTop - 64, c.stands) << "y " << h->y;
    }
  }
}

TEST_F(HeroineTest, DamageRule) {
  struct Case {
    double hit, shield, health;
    bool dies;
  };
  const Case cases[] = {
      {30, 20, 100, false},   // the shield alone
      {50, 0, 100, false},    // exactly the shield
      {80, 0, 70, false},     // the rest off health
      {150, 0, 0, false},     // equal to both: alive at health 0
      {151, 50, 100, true},   // larger: a death request, nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    g.state().set("muerte", 0);
    g.state().set("escudoactual", 50);
    g.state().set("saludactual", 100);
    mv::game::damageHeroine(g.w(), c.hit);
    EXPECT_EQ(g.state().get("escudoactual"), c.shield);
    EXPECT_EQ(g.state().get("saludactual"), c.health);
    EXPECT_EQ(g.state().get("muerte"), c.dies ? 1 : 0);
  }
  g.state().set("muerte", 2);  // a request only while alive
  mv::game::damageHeroine(g.w(), 1e9);
  EXPECT_EQ(g.state().get("muerte"), 2);
}

}  // namespace
