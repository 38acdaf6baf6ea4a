/*
 * Moves the heroine frame by frame and turns keys, hits and falls into poses, attacks and room
 * changes. The order inside the step matters: input and gravity set the speeds, landing and
 * jumping adjust them, the two axes then move one after the other, and the poses are chosen from
 * where she ended up. The shared `muerte` carries her death: a request writes 1, the step turns it
 * into 2 with the dying picture, and the end of that animation writes 3 and destroys her. The
 * jump, fall and attack flags decide which moves and poses may start, and the animation end
 * advances or clears them.
 */
#include "game/level/miravela.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/assets.h"
#include "engine/types.h"
#include "game/core/state.h"
#include "game/hud/hud_set.h"
#include "game/level/motion.h"

namespace mv::game {

namespace {

constexpr double kIdleSpeed = 0.3;
constexpr double kRunSpeedMin = 0.45;     // run animation at extraspeed 1
constexpr double kRunSpeedSpan = 0.45;    // added over extraspeed 1..10
constexpr double kJumpPoseSpeed = 0.5;
constexpr double kFallPoseSpeed = 0.6;
constexpr double kShotPoseSpeed = 0.5;
constexpr double kStrikePoseSpeed = 0.7;
constexpr double kDeathPoseSpeed = 0.4;
constexpr double kKnockbackDecay = 2;
constexpr double kShotDx = 30, kShotDy = 2;
constexpr double kStrikeDx = 50;
constexpr double kCityRespawnX = 280, kCityRespawnY = 2458;
constexpr double kMapPointerX = 640, kMapPointerY = 728;

constexpr std::string_view kCity = "room_ciudad";

// Her pictures, looked up once.
int idleImage() { static const int s = spriteId("spr_miravela01_idle"); return s; }
int runImage() { static const int s = spriteId("spr_miravela01_run"); return s; }
int jumpImage() { static const int s = spriteId("spr_miravela01_jumpup"); return s; }
int risingImage() { static const int s = spriteId("spr_miravela01_jumpup01"); return s; }
int fallImage() { static const int s = spriteId("spr_miravela01_jumpdown"); return s; }
int fallingImage() { static const int s = spriteId("spr_miravela01_jumpdown01"); return s; }
int shotImage() { static const int s = spriteId("spr_miravela01_arma"); return s; }
int strikeImage() { static const int s = spriteId("spr_miravela01_melee"); return s; }
int deathImage() { static const int s = spriteId("spr_miravela01_muerte"); return s; }

// A picture change that keeps the running frame, wrapped into the new picture.
void becomeImage(Instance& i, int spr) {
  if (i.sprite == spr) return;
  i.setSprite(spr);
  int n = i.frameCount();
  // Frame 7.5 carried into a picture of 5 frames becomes 2.5; a picture without frames skips the
  // division.
  if (n > 0) i.frame = std::fmod(i.frame, double(n));
}

}  // namespace

// ---------------------------------------------------------------- small queries

void Miravela::setFacing(double dir) {
  double s = std::fabs(xscale);
  // A zero scale would leave no sign to read the facing from, so it becomes 1.
  if (s == 0) s = 1;
  xscale = dir < 0 ? -s : s;
}

double Miravela::lowerEdge() const { return std::round(y + spriteHeight() / 2); }

bool Miravela::meetsFloor(double px, double py) const { return placeMeeting(px, py, floorKind()); }

bool Miravela::inCity() const { return world().roomName() == kCity; }

// Shooting and striking: both are unlocked by winning level 40, and both need her landed,
// out of any attack and alive.
bool Miravela::canAct() const {
  const GameState& s = world().state;
  // The held poses are -1, so testing for exactly 0 rules out the whole time in the air, not just
  // the animated start.
  return persistent(s, "nivel040") == 1 && saltando == 0 && cayendo == 0 && !inAttack() && s.get("muerte") == 0;
}

Miravela* findHeroine(const World& w) {
  static const int k = kindId("miravela");
  return dynamic_cast<Miravela*>(w.first(k));
}

bool heroineContactBox(const Instance& heroine, Box* out) {
  if (!heroine.box(out)) return false;
  // At xscale -1.5 the reach is 42. Without the absolute value a left-facing heroine would get a
  // box with its sides swapped.
  double reach = heroine::kContactHalfWidth * std::fabs(heroine.xscale);
  out->x1 = heroine.x - reach;
  out->x2 = heroine.x + reach;
  return true;
}

bool touchesHeroine(const Instance& self, const Instance& heroine) {
  Box mine, hers;
  // The order of the tests matters: each box is filled before the overlap reads it, and a missing
  // shape on either side means no touch.
  return heroine.alive() && self.box(&mine) && heroineContactBox(heroine, &hers) && mine.overlaps(hers);
}

// ---------------------------------------------------------------- creation

void Miravela::onCreate() {
  World& w = world();
  w.audio().listenerMove(x, y);
  frameSpeed = kIdleSpeed;
  ataquemelee = ataquedistancia = 0;
  saltando = cayendo = corriendo = 0;
  horgrav = vergrav = 0;
  hsp = hsp_carry = vsp = 0;
  grav = heroine::kGravity;
  jumpspeed = heroine::kBaseJumpSpeed + persistent(w.state, "extrasalto");
  movespeed = heroine::kBaseMoveSpeed + persistent(w.state, "extraspeed");
  jumps = 0;
  jumpsmax = heroine::kJumpsMax;
  if (inCity()) {
    // Puts her back where openProfile stored her position; her placed position is the fallback.
    x = w.state.get("xciudad", x);
    y = w.state.get("yciudad", y);
  }
  key_down = 0;
}

// ---------------------------------------------------------------- the frame step

void Miravela::onStep() {
  readInput();
  world().audio().listenerMove(x, y);
  chooseMove();
  decayKnockback();
  // Only the run part is blocked by an attack or death; knock-back still pushes her.
  hsp = move * movespeed + horgrav;
  applyGravity();
  land();
  jump();
  moveHorizontal();
  moveVertical();
  fallOutOfRoom();
  startDying();
  choosePose();
  // Once a jump, attack or other picture has replaced the run, this lets choosePose start the run
  // again.
  if (sprite != runImage()) corriendo = 0;
  startFall();
  unstick();
}

void Miravela::readInput() {
  const Input& in = world().input;
  key_right = in.held(key::D) ? 1 : 0;
  // Left is -1, so holding A and D together adds up to 0 and she stands still.
  key_left = in.held(key::A) ? -1 : 0;
  // Takes the press rather than the hold, so keeping W down does not spend the second jump.
  key_jump = in.pressed(key::W) ? 1 : 0;
  key_down = in.held(key::S) ? 1 : 0;
}

void Miravela::chooseMove() {
  move = (!inAttack() && world().state.get("muerte") == 0) ? key_left + key_right : 0;
}

void Miravela::decayKnockback() {
  // Decay comes before the speed is used: a knock-back of 30 pushes 28, 26 and so on down to 2,
  // then 0, about 210 px in all if no floor stops it. Values within 2 of zero snap to 0 instead of
  // swinging past it.
  for (double* v : {&horgrav, &vergrav}) {
    if (*v > kKnockbackDecay) *v -= kKnockbackDecay;
    else if (*v < -kKnockbackDecay) *v += kKnockbackDecay;
    else *v = 0;
  }
}

// The fall speed settles at the first value of the cap or more that it reaches.
void Miravela::applyGravity() {
  // From a jump at -23 the speed climbs in steps of 1.5 to 29.5, still under the cap, so one more
  // step leaves it at 31.
  if (approxLt(vsp, heroine::kFallCap)) vsp += grav;
}

void Miravela::land() {
  // Looks one pixel below her and runs before jump, so the jumps refilled here can be used in the
  // same frame.
  if (!meetsFloor(x, y + 1) || world().state.get("muerte") != 0) return;
  jumps = jumpsmax;
  saltando = 0;
  if (cayendo != 0) {
    becomeImage(*this, idleImage());
    cayendo = 0;
  }
}

void Miravela::jump() {
  // Walking off a ledge spends nothing, so she can still jump twice in the air.
  if (key_jump == 0 || jumps <= 0 || inAttack() || world().state.get("muerte") != 0) return;
  vsp = -jumpspeed;
  cayendo = 0;
  saltando = 1;
  // Only the first of the two jumps has a sound and restarts the picture; the second changes just
  // the speed and the flags.
  if (jumps > 1) {
    playSound(world(), "snd_miravela_salto");
    startSprite(jumpImage(), kJumpPoseSpeed);
  }
  frameSpeed = kJumpPoseSpeed;
  jumps -= 1;
}

void Miravela::moveHorizontal() {
  double total = hsp + hsp_carry;
  // The carry lasts one move. A platform has to write it again each frame, or she stops moving
  // with it.
  hsp_carry = 0;
  if (moveAgainstFloors(*this, total, 1, 0)) hsp = 0;
}

void Miravela::moveVertical() {
  if (moveAgainstFloors(*this, vsp + vergrav, 0, 1)) vsp = 0;
}

void Miravela::fallOutOfRoom() {
  World& w = world();
  // The death test below reads y again, so a fall in the city ends at the respawn point instead of
  // in death, provided that point lies within the room's height.
  if (inCity() && y > w.roomHeight()) {
    x = kCityRespawnX;
    y = kCityRespawnY;
  }
  if (y > w.roomHeight() && w.state.get("muerte") == 0) w.state.set("muerte", 1);
}

// Every death request, whoever made it, becomes the dying animation here.
void Miravela::startDying() {
  World& w = world();
  // Moving on to 2 at once keeps the picture and sound from starting again on later frames.
  if (w.state.get("muerte") != 1) return;
  w.state.set("muerte", 2);
  startSprite(deathImage(), kDeathPoseSpeed);
  playSound(w, "snd_explorador_muerte");
}

void Miravela::choosePose() {
  if (world().state.get("muerte") != 0) return;
  if (move != 0) {
    if (saltando == 0 && cayendo == 0 && corriendo == 0) {
      // Looks one pixel ahead in the run direction, so pressing against a wall shows her idle
      // instead of running.
      if (!meetsFloor(x + move, y)) {
        corriendo = 1;
        double extra = persistent(world().state, "extraspeed");
        // An extraspeed of 1 gives 0.45, 4 gives 0.6 and 10 gives 0.9.
        startSprite(runImage(), kRunSpeedMin + (extra - 1) / 9 * kRunSpeedSpan);
      } else {
        corriendo = 0;
        startSprite(idleImage(), kIdleSpeed);
      }
    }
    setFacing(move);
    return;
  }
  if (saltando == 0 && cayendo == 0) {
    corriendo = 0;
    if (!inAttack()) {
      becomeImage(*this, idleImage());
      frameSpeed = kIdleSpeed;
    }
  }
}

void Miravela::startFall() {
  // Comes after the vertical move, which zeroes vsp on a floor, so standing does not count as
  // falling. The two-pixel probe also ignores tiny gaps.
  if (vsp > 0 && world().state.get("muerte") == 0 && cayendo == 0 && !meetsFloor(x, y + 2)) {
    startSprite(fallImage(), kFallPoseSpeed);
    cayendo = 1;
  }
}

void Miravela::unstick() {
  // Lifts her a single pixel per frame while she overlaps a floor, so a deep overlap takes several
  // frames to clear.
  if (meetsFloor(x, y)) y -= 1;
}

// ---------------------------------------------------------------- animation end

void Miravela::onAnimationEnd() {
  // A fall can begin while the jump pose is still animating. The fall is handled second, so its
  // picture is the one that stays.
  if (saltando == 1) {
    becomeImage(*this, risingImage());
    saltando = -1;
  }
  if (cayendo == 1) {
    becomeImage(*this, fallingImage());
    cayendo = -1;
  }
  // Cleared at the end of whichever animation ran, so an attack whose picture was replaced cannot
  // lock her movement for good.
  ataquemelee = ataquedistancia = 0;
  World& w = world();
  if (w.state.get("muerte") == 2) {
    // The level frame's death steps take over from 3.
    w.state.set("muerte", 3);
    destroy();
  }
}

// ---------------------------------------------------------------- keys

void Miravela::onKeyPressed(int code) {
  switch (code) {
    case key::Z: shoot(); break;
    case key::X: strike(); break;
    case key::P: openProfile(); break;
    case key::K: leaveLevel(); break;
    case key::J: endClosingAnimation(); break;
    default: break;
  }
}

void Miravela::shoot() {
  World& w = world();
  if (!canAct()) return;
  // Tested after canAct, so the empty sound is heard only when she could otherwise have fired.
  if (w.state.get("municionactual") <= 0) {
    playSound(w, "snd_miravela_sinmunicion");
    return;
  }
  w.state.add("balasdisparadas", 1);
  w.state.add("municionactual", -1);
  // A shot and a strike both raise the two flags, so neither can start during the other.
  ataquemelee = ataquedistancia = 1;
  w.create("bala", x + kShotDx, y + kShotDy);
  startSprite(shotImage(), kShotPoseSpeed);
  playSound(w, persistent(w.state, "artefactodistancia") >= 0 ? "snd_miravela_paintball" : "snd_miravela_disparo");
}

void Miravela::strike() {
  World& w = world();
  if (!canAct()) return;
  ataquemelee = ataquedistancia = 1;
  startSprite(strikeImage(), kStrikePoseSpeed);
  playSound(w, "snd_miravela_ataque");
  // At x 400 facing left, the strike appears at 350.
  w.create("haz_melee", x + facing() * kStrikeDx, y);
}

void Miravela::openProfile() {
  World& w = world();
  if (!inCity()) return;
  playSound(w, "snd_boton_normal");
  w.state.set("xmapa", kMapPointerX);
  w.state.set("ymapa", kMapPointerY);
  // Stored before the room changes, for onCreate to read when she is next made in the city.
  w.state.set("xciudad", x);
  w.state.set("yciudad", y);
  w.gotoRoom("room_perfil");
}

// Giving up a level is an ordinary death.
void Miravela::leaveLevel() {
  World& w = world();
  // A death already under way is left alone; otherwise it would fall back to 1 and start over.
  if (inCity() || w.state.get("muerte") != 0) return;
  playSound(w, "snd_boton_normal");
  w.state.set("muerte", 1);
}

// Only the city has a closing animation to end, and only the city's HUD to rebuild.
void Miravela::endClosingAnimation() {
  World& w = world();
  if (!inCity() || w.state.get("animacionconofinal") != 1) return;
  playSound(w, "snd_boton_normal");
  w.state.set("guioculta", 0);
  w.state.set("animacionconofinal", 0);
  makeHudSet(w, HudSet::City);
}

// ---------------------------------------------------------------- damage

void damageHeroine(World& w, double hit) {
  GameState& s = w.state;
  double shield = s.get("escudoactual"), health = s.get("saludactual");
  // With shield 20 and health 50, a hit of 15 leaves the shield at 5, one of 30 leaves shield 0
  // and health 40, and one of 80 changes neither but asks for her death.
  if (approxLe(hit, shield)) {
    s.set("escudoactual", shield - hit);
  } else if (approxLe(hit, shield + health)) {
    s.set("escudoactual", 0);
    s.set("saludactual", std::max(0.0, health - (hit - shield)));
  } else if (s.get("muerte") == 0) {
    s.set("muerte", 1);
  }
}

// ---------------------------------------------------------------- registration

MV_REGISTER([](KindRegistry& r) {
  r.add<Miravela>({.name = "miravela", .sprite = "spr_miravela01_idle", .mask = "spr_miravela01_idle", .depth = -5});
});

}  // namespace mv::game
