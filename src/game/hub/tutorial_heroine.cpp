/*
 * Moves and animates the tutorial heroine, one frame per step, over instances of the floor kind.
 * Each step reads the keys, picks a pose, updates the speeds and then moves, first sideways and
 * then up or down. The flags saltando and cayendo tie the steps to the animation: 1 while the rise
 * or fall picture plays, -1 once onAnimationEnd has put up the held picture, 0 otherwise.
 */
#include "game/hub/tutorial_heroine.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/world.h"

namespace mv::game::hub {

namespace {

constexpr double kFallCap = 30;
constexpr double kIdleSpeed = 0.3, kRunSpeed = 0.45, kRiseSpeed = 0.5, kFallSpeed = 0.6;

int idlePicture() { static const int s = spriteId("spr_miravela01_idle"); return s; }
int runPicture() { static const int s = spriteId("spr_miravela01_run"); return s; }
int risePicture() { static const int s = spriteId("spr_miravela01_jumpup"); return s; }
int riseHeldPicture() { static const int s = spriteId("spr_miravela01_jumpup01"); return s; }
int fallPicture() { static const int s = spriteId("spr_miravela01_jumpdown"); return s; }
int fallHeldPicture() { static const int s = spriteId("spr_miravela01_jumpdown01"); return s; }
int floorKind() { static const int k = kindId("suelo"); return k; }

// Steps 1 px at a time toward a floor `total` away along one axis, at most |total| steps.
double stepToward(const TutorialHeroine& h, double total, bool horizontal) {
  double sign = total > 0 ? 1 : -1, moved = 0;
  // Rounded up so that a fractional distance is fully covered: 7.5 allows 8 steps.
  int limit = mv::toInt(std::ceil(std::fabs(total)));
  for (int i = 0; i < limit; ++i) {
    double nx = horizontal ? h.x + moved + sign : h.x, ny = horizontal ? h.y : h.y + moved + sign;
    // Each pixel is tested before it is taken, so the distance returned stops short of the first
    // position that meets a floor.
    if (h.placeMeeting(nx, ny, floorKind())) break;
    moved += sign;
  }
  return moved;
}

}  // namespace

void TutorialHeroine::onCreate() {
  frameSpeed = kIdleSpeed;
  xscale = 1;
}

bool TutorialHeroine::floorAt(double px, double py) const { return placeMeeting(px, py, floorKind()); }

// The order matters. Landing comes before jumping so that the jumps are refilled first, and
// gravity comes before jumping so that a jump's first frame moves the full 20 pixels up.
void TutorialHeroine::onStep() {
  readKeys();
  hsp = move * movespeed;
  choosePose();
  applyGravity();
  unstick();
  startFall();
  land();
  jump();
  moveHorizontal();
  moveVertical();
}

void TutorialHeroine::readKeys() {
  const Input& in = world().input;
  key_right = in.held(key::D) ? 1 : 0;
  key_left = in.held(key::A) ? -1 : 0;
  key_jump = in.pressed(key::W) ? 1 : 0;
  // Both keys held give -1 + 1 = 0, which counts as standing still.
  move = key_left + key_right;
}

void TutorialHeroine::choosePose() {
  if (move != 0) {
    if (saltando == 0 && cayendo == 0 && corriendo == 0) {
      if (!floorAt(x + move, y)) {
        corriendo = 1;
        startSprite(runPicture(), kRunSpeed);
      } else {
        corriendo = 0;
        startSprite(idlePicture(), kIdleSpeed);
      }
    }
    xscale = move;
  } else if (saltando == 0 && cayendo == 0) {
    corriendo = 0;
    sprite = idlePicture();
    frameSpeed = kIdleSpeed;
  }
  // Clearing the flag whenever another picture shows lets a run start again after a landing.
  if (sprite != runPicture()) corriendo = 0;
}

void TutorialHeroine::applyGravity() {
  // The cap is tested before adding, so the speed can end a little above it: 29.5 becomes 31 and
  // then stays.
  if (vsp < kFallCap) vsp += grav;
}

void TutorialHeroine::unstick() {
  if (floorAt(x, y)) y -= 1;
}

void TutorialHeroine::startFall() {
  // Looking 2 pixels down keeps tiny gaps from starting the fall picture.
  if (vsp > 0 && cayendo == 0 && !floorAt(x, y + 2)) {
    startSprite(fallPicture(), kFallSpeed);
    cayendo = 1;
  }
}

void TutorialHeroine::land() {
  if (!floorAt(x, y + 1)) return;
  jumps = jumpsmax;
  saltando = 0;
  if (cayendo == 1 || cayendo == -1) {
    sprite = idlePicture();
    cayendo = 0;
  }
}

void TutorialHeroine::jump() {
  // The jumps are refilled on the floor and nowhere else, so walking off a ledge leaves both for
  // the air. The first goes from 2 to 1 and restarts the rise picture; the second goes from 1 to 0
  // and keeps the current one.
  if (key_jump != 1 || jumps <= 0) return;
  vsp = -jumpspeed;
  cayendo = 0;
  saltando = 1;
  if (jumps > 1) {
    sprite = risePicture();
    frame = 0;
  }
  frameSpeed = kRiseSpeed;
  jumps -= 1;
}

void TutorialHeroine::moveHorizontal() {
  if (hsp != 0 && floorAt(x + hsp, y)) {
    x += stepToward(*this, hsp, true);
    hsp = 0;
  }
  x += hsp;
}

void TutorialHeroine::moveVertical() {
  // On the floor, gravity gives a small downward speed each frame; this closes any gap and sets it
  // back to zero.
  if (vsp != 0 && floorAt(x, y + vsp)) {
    y += stepToward(*this, vsp, false);
    vsp = 0;
  }
  y += vsp;
}

void TutorialHeroine::onAnimationEnd() {
  if (saltando == 1) {
    sprite = riseHeldPicture();
    saltando = -1;
  }
  if (cayendo == 1) {
    sprite = fallHeldPicture();
    cayendo = -1;
  }
}

MV_REGISTER([](KindRegistry& r) {
  r.add<TutorialHeroine>(
      {.name = "miravela_intro_play", .sprite = "spr_miravela01_idle", .mask = "spr_miravela01_idle", .depth = 0});
});

}  // namespace mv::game::hub
