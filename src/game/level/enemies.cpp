// The enemy template: walk under gravity, turn at walls (and for some kinds at ledges),
// attack the heroine on contact, take her strikes and shots, die, show a health bar, and
// call out now and then on an emitter of its own.
#include <array>
#include <cmath>

#include "engine/assets.h"
#include "engine/kind.h"
#include "game/core/state.h"
#include "game/level/enemy.h"
#include "game/level/miravela.h"
#include "game/level/motion.h"

namespace mv::game {

namespace {

constexpr double kGravity = 1.5;
constexpr double kStartAnimationSpeed = 0.6;
constexpr double kAttackAnimationSpeed = 0.8;
constexpr double kDeathAnimationSpeed = 0.7;
constexpr double kContactCooldown = 15;  // frames between contact attacks
constexpr double kMeleeCooldown = 3;     // one strike box hurts once
// Every full 10 points of difficulty add 1 to the walking speed: at 25 the enemy gains floor(2.5)
// = 2.
constexpr double kSpeedDifficultyStep = 10;
constexpr double kLedgeProbeDepth = 8;
constexpr double kCallMin = 100, kCallMax = 500;  // frames between calls
constexpr double kKillExperience = 5;            // x d x d
constexpr double kKnockBackX = 30, kKnockBackY = -20;
constexpr double kBarWidth = 80;
constexpr double kBarLeft = -40, kBarTop = -80, kBarBottom = -70;
constexpr double kBarGreenAbove = 40, kBarYellowAbove = 10;

// Rows are indexed by the Family value, so their order must match the enum. The closing number is
// the animation speed while running; 0 leaves the current speed alone.
const FamilyArt kArt[] = {
    {"spr_zombie01_run", "spr_zombie01_ataque", "spr_zombie01_normal", "spr_zombie01_death", "snd_zombie_voz",
     "snd_zombie_ataque", "snd_zombie_muerte", 0},
    {"spr_gato01_run", "spr_gato01_ataque", "spr_gato01_normal", "spr_gato01_death", "snd_gato_voz", "snd_gato_ataque",
     "snd_gato_muerte", 0},
    {"spr_explorador01_run", "spr_explorador01_ataque", "spr_explorador01_normal", "spr_explorador01_death",
     "snd_explorador_voz", "snd_explorador_ataque", "snd_explorador_baja", 0.5},
    {"spr_ninja01_run", "spr_ninja01_ataque", "spr_ninja01_normal", "spr_ninja01_death", "snd_ninja_voz",
     "snd_ninja_ataque", "snd_ninja_muerte", 0.5},
};

using F = Family;
using X = ContactExtra;
// Both members of a family raise the same kill counter.
const EnemyMember kMembers[] = {
    {"zombie01", F::Zombie, 5, 2, 3, false, X::None, true, "zombieseliminados", false},
    {"zombie_especial", F::Zombie, 5, 2, 3, false, X::None, false, "zombieseliminados", true},
    {"gato01", F::Cat, 8, 3, 3, true, X::None, true, "gatoseliminados", false},
    {"gato_especial", F::Cat, 5, 2, 3, false, X::None, false, "gatoseliminados", true},
    {"explorador01", F::Explorer, 5, 2, 6, true, X::KnockBack, true, "exploradoreseliminados", false},
    {"explorador_especial", F::Explorer, 5, 2, 6, true, X::KnockBack, false, "exploradoreseliminados", true},
    {"ninja01", F::Ninja, 1, 10, 6, true, X::FaceHeroine, true, "ninjaseliminados", false},
    {"ninja_especial", F::Ninja, 1, 10, 6, true, X::FaceHeroine, false, "ninjaseliminados", true},
};

int strikeKind() { static const int k = kindId("haz_melee"); return k; }
int shotKind() { static const int k = kindId("bala"); return k; }

}  // namespace

// Null for a kind without a row. Enemy::onCreate uses the result at once, so a kind registered as
// an Enemy needs a row in kMembers.
const EnemyMember* enemyMember(std::string_view kind) {
  for (const EnemyMember& m : kMembers)
    if (kind == m.kind) return &m;
  return nullptr;
}

const FamilyArt& familyArt(Family f) { return kArt[int(f)]; }

const Enemy::Ids& Enemy::ids() const {
  // Built for the four families on the first call and then reused, so later calls only index by
  // family.
  static const std::array<Ids, 4> all = [] {
    std::array<Ids, 4> a{};
    for (int i = 0; i < 4; ++i) {
      const FamilyArt& f = kArt[i];
      a[size_t(i)] = {spriteId(f.run),   spriteId(f.attack),     spriteId(f.rest),      spriteId(f.death),
                      soundId(f.voice), soundId(f.attackSound), soundId(f.deathSound)};
    }
    return a;
  }();
  return all[size_t(member_->family)];
}

double Enemy::difficulty() const { return world().state.get("dificultad"); }

double Enemy::fullHealth() const {
  double d = difficulty();
  // With a factor of 5, difficulty 3 gives 5 x 3 x 3 = 45 health.
  return member_->healthFactor * d * d;
}

bool Enemy::heroineDead() const { return world().state.get("muerte") != 0; }

bool Enemy::heldByConversation() const {
  if (!member_->holdsInConversation) return false;
  const GameState& s = world().state;
  // Any value but 0 holds the attack, including the 2 that the missing-cones state keeps for 30
  // frames after its box closes. Only contact attacks ask this; walking goes on.
  return s.get("mensajesalvado") != 0 || s.get("mensajefaltanconos") != 0;
}

void Enemy::faceHeroine() {
  if (Miravela* h = findHeroine(world())) xscale = h->x > x ? 1 : -1;
  else xscale = -1;
}

void Enemy::playOnEmitter(int snd) {
  // Silent without a sound id, after the emitter has been freed, or while sound is switched off.
  if (snd < 0 || s_emit < 0 || persistent(world().state, "sonidoactivado") != 1) return;
  world().audio().emitterPlay(s_emit, snd);
}

void Enemy::onCreate() {
  member_ = enemyMember(kindName());
  double d = difficulty();
  vida = fullHealth();
  barravida = kBarWidth;
  dmg = member_->damageFactor * d * d;
  muerte = 0;
  // Enemies start out walking left. A `dir` of 0 means standing still for an attack, with the
  // earlier direction kept in dir2.
  dir = -1;
  dir2 = 0;
  movespeed = member_->baseSpeed + std::floor(d / kSpeedDifficultyStep);
  grav = kGravity;
  hsp = vsp = 0;
  cddmg = cdmelee = 0;
  anticaida = member_->anticaida ? 1 : 0;
  s_emit = world().audio().emitterCreate();
  sonidocd = randomWhole(world(), kCallMin, kCallMax);
  frameSpeed = kStartAnimationSpeed;
}

// The frame update, in the game's order.
void Enemy::onStep() {
  // The order matters. Walls are resolved before x moves and the ground after it, so landing is
  // tested at the new x. The death check comes before the contact attack, so an enemy whose health
  // ran out at the last end step does not attack again.
  face();
  speeds();
  coolMelee();
  walls();
  x += hsp;
  ground();
  y += vsp;
  call();
  placeEmitter();
  deathCheck();
  throwCountdown();
  contactAttack();
  throwStep();
  coolContact();
  updateBar();
}

void Enemy::face() {
  // While the contact cooldown runs the picture is left alone; otherwise the run picture would
  // replace the attack in the next frame.
  if (dying() || heroineDead() || cddmg != 0 || dir == 0) return;
  xscale = dir > 0 ? 1 : -1;
  setSprite(ids().run);
  if (double s = familyArt(member_->family).runSpeed; s > 0) frameSpeed = s;
}

void Enemy::speeds() {
  hsp = dir * movespeed;
  vsp += grav;
}

void Enemy::coolMelee() {
  if (cdmelee > 0) cdmelee -= 1;
}

void Enemy::walls() {
  if (!placeMeeting(x + hsp, y, floorKind())) return;
  // Closes the gap one pixel at a time. With a speed of 3 and a wall 2 px away the enemy moves 2
  // px, then hsp becomes 0 so that onStep adds nothing more, and the direction flips.
  double step = sign(hsp);
  while (step != 0 && !placeMeeting(x + step, y, floorKind())) x += step;
  hsp = 0;
  dir = -dir;
}

void Enemy::ground() {
  if (!placeMeeting(x, y + vsp, floorKind())) return;
  double step = sign(vsp);
  while (step != 0 && !placeMeeting(x, y + step, floorKind())) y += step;
  // Gravity adds 1.5 in every frame, so a standing enemy meets the floor again each time and is
  // stopped here. The ledge probe thus runs in every frame on the ground and never during a free
  // fall.
  vsp = 0;
  if (anticaida == 1) probeLedge();
}

// The point 8 px below the front bottom corner of the picture (for a centred origin).
void Enemy::probeLedge() {
  double w = spriteWidth() * (xscale < 0 ? -1 : 1);
  double h = spriteHeight();
  // A 60 by 80 picture centred at (100, 200) and facing right probes (130, 248). During an attack
  // `dir` is 0, so the flip changes nothing.
  if (!world().collidePoint(x + w / 2, y + h / 2 + kLedgeProbeDepth, floorKind())) dir = -dir;
}

void Enemy::call() {
  if (vida <= 0) return;
  // The countdown restarts only when the call is made. With sound off it waits at 0, and the enemy
  // calls in the first step after sound is switched on.
  if (sonidocd == 0 && persistent(world().state, "sonidoactivado") == 1) {
    sonidocd = randomWhole(world(), kCallMin, kCallMax);
    playOnEmitter(ids().voice);
  }
  if (sonidocd > 0) sonidocd -= 1;
}

// The emitter stands at the enemy's position mirrored through her x.
void Enemy::placeEmitter() {
  Miravela* h = findHeroine(world());
  // With her at x 100 and the enemy at 130, the emitter goes to 2 x 100 - 130 = 70.
  if (h && s_emit >= 0) world().audio().emitterMove(s_emit, 2 * h->x - x, y);
}

void Enemy::deathCheck() {
  // The dying() test makes the experience and the counters count once per enemy.
  if (vida > 0 || dying()) return;
  GameState& s = world().state;
  double d = difficulty();
  muerte = 1;
  vida = 0;
  // At difficulty 4 a kill gives 5 x 4 x 4 = 80 experience.
  s.add("expactual", kKillExperience * d * d);
  startSprite(ids().death, kDeathAnimationSpeed);
  s.add(member_->killCounter, 1);
  s.add("enemigoseliminadostotal", 1);
  if (member_->wave) s.add("enemigosrestantes", -1);
  playOnEmitter(ids().deathSound);
}

void Enemy::contactAttack() {
  if (dying() || heroineDead() || heldByConversation() || cddmg != 0) return;
  Miravela* h = findHeroine(world());
  if (!h || !touchesHeroine(*this, *h)) return;
  // The direction must be saved before `dir` becomes 0 below, or the walk could not resume from it
  // after the cooldown.
  dir2 = dir;
  startSprite(ids().attack, kAttackAnimationSpeed);
  dir = 0;
  playOnEmitter(ids().attackSound);
  cddmg = kContactCooldown;
  if (member_->extra == ContactExtra::KnockBack) {
    // Away from the enemy; none when they stand at the same x.
    if (double away = sign(h->x - x); away != 0) {
      // With her at x 130 and the enemy at 100, `away` is 1 and she is pushed 30 to the right and
      // 20 upward.
      h->horgrav = away * kKnockBackX;
      h->vergrav = kKnockBackY;
    }
  } else if (member_->extra == ContactExtra::FaceHeroine) {
    faceHeroine();
  }
  damageHeroine(world(), dmg);
}

void Enemy::coolContact() {
  // This runs in the same step as the attack, so 15 becomes 14 at once. The count reaches 1 in the
  // 14th step and 0 in the 15th, where walking resumes; the 16th step can attack again.
  if (cddmg > 1) {
    cddmg -= 1;
  } else if (cddmg == 1) {
    dir = restoredDirection();
    cddmg = 0;
  }
}

void Enemy::updateBar() {
  double full = fullHealth();
  // At difficulty 0 (levels that set none) the full health is 0: show an empty bar.
  barravida = full > 0 ? kBarWidth * vida / full : 0;
}

// Strikes and shots that touch the enemy after everyone has moved. A dying enemy takes no
// hit and lets shots pass.
void Enemy::onEndStep() { takeHits(); }

void Enemy::takeHits() {
  if (vida > 0 && cdmelee == 0 && placeMeeting(x, y, strikeKind())) {
    vida -= meleeHit(world().state);
    // The cooldown drops by 1 in each later step, so the strike box can hurt again at the third
    // end step after this one.
    cdmelee = kMeleeCooldown;
  }
  // Shots are taken one by one while health lasts. With 10 health and 6 per shot, two of three
  // touching shots are used up and the third flies on. The death itself is handled by deathCheck
  // in the next step.
  while (vida > 0) {
    Instance* shot = instancePlace(x, y, shotKind());
    if (!shot) break;
    shot->destroy();
    vida -= gunHit(world().state);
  }
}

void Enemy::onAnimationEnd() {
  if (dying()) {
    if (sprite == ids().death) destroy();
    return;
  }
  // The rest picture stays until the cooldown ends, when face() puts the run picture back.
  if (sprite == ids().attack) setSprite(ids().rest);
}

void Enemy::onDraw() {
  Renderer& r = world().renderer();
  drawSelf();
  r.rect(x + kBarLeft, y + kBarTop, x - kBarLeft, y + kBarBottom, kBlack, 1, true);
  // The thresholds are in pixels of the 80 px bar, and both are exclusive: exactly half health
  // gives 40, which is already yellow, and 10 is red.
  Color c = barravida > kBarGreenAbove ? kGreen : (barravida > kBarYellowAbove ? kYellow : kRed);
  r.rect(x + kBarLeft, y + kBarTop, x + kBarLeft + barravida, y + kBarBottom, c);
}

void Enemy::freeEmitter() {
  if (s_emit < 0) return;
  world().audio().emitterFree(s_emit);
  // The -1 marks the emitter as freed, so a room end after a destroy does not free it twice, and
  // the sound and placement methods skip it.
  s_emit = -1;
}

void Enemy::onDestroy() { freeEmitter(); }
void Enemy::onRoomEnd() { freeEmitter(); }

MV_REGISTER([](KindRegistry& r) {
  for (const EnemyMember& m : kMembers) {
    if (m.family == Family::Ninja) continue;  // the ninjas register with their throw
    // The registered name is the one onCreate looks up through kindName(), which ties the instance
    // to its row.
    r.add<Enemy>({.name = m.kind, .sprite = kArt[int(m.family)].run, .depth = kEnemyDepth});
  }
});

}  // namespace mv::game
