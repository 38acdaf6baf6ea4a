// The ninjas' throws: at random intervals a ninja stands and throws a volley of four knives
// `kunai` at the heroine; a knife flies straight, sticks in floors and hurts her once.
#include "engine/assets.h"
#include "engine/kind.h"
#include "game/hud/touch_controls.h"
#include "game/level/enemy.h"
#include "game/level/miravela.h"
#include "game/level/motion.h"

namespace mv::game {

namespace {

constexpr double kThrowLength = 10;      // cddistancia at the start of a throw
constexpr double kKnifeFramesAbove = 6;  // a knife on each frame while cddistancia is above this
constexpr double kThrowAnimationSpeed = 0.8;
constexpr double kKnifeOffsetX = 22, kKnifeOffsetY = -25;
// ninja01 intervals.
constexpr double kLevelFirstMin = 50, kLevelFirstMax = 500;
constexpr double kLevelLaterMin = 100, kLevelLaterMax = 1000;
// ninja_especial intervals, by the difficulty d.
constexpr double kWaveHardFrom = 100;  // from this difficulty on, the fixed values below
constexpr double kWaveFirstBase = 200;  // 200 - d
constexpr double kWaveRange1Base = 120;  // 120 - d
constexpr double kWaveRange2Base = 1000, kWaveRange2Step = 9;  // 1000 - 9 d
constexpr double kWaveHardFirst = 100, kWaveHardRange1 = 20, kWaveHardRange2 = 100;
// The knife.
constexpr double kKnifeSpeed = 10;
constexpr double kKnifeDamage = 5;  // x d x d
constexpr double kKnifeLife = 1000;   // frames
constexpr double kKnifeRange = 1200;  // pixels
constexpr double kKnifeDepth = -3;

class Ninja : public Enemy {
 public:
  double cddistancia = 0;
  double lanzamiento = 0;
  double dir3 = 0;
  double rango1 = 0, rango2 = 0;

  void onCreate() override {
    Enemy::onCreate();
    cddistancia = 0;
    dir3 = 0;
    if (member().wave) {
      double d = difficulty();
      if (d < kWaveHardFrom) {
        lanzamiento = kWaveFirstBase - d;
        rango1 = kWaveRange1Base - d;
        rango2 = kWaveRange2Base - kWaveRange2Step * d;
      } else {
        lanzamiento = kWaveHardFirst;
        rango1 = kWaveHardRange1;
        rango2 = kWaveHardRange2;
      }
    } else {
      lanzamiento = randomWhole(world(), kLevelFirstMin, kLevelFirstMax);
    }
  }

 protected:
  void throwCountdown() override {
    if (lanzamiento > 0) lanzamiento -= 1;
    else if (cddistancia != 0) lanzamiento = nextInterval();
  }

  void throwStep() override {
    if (canStartThrow()) startThrow();
    volley();
  }

  double restoredDirection() const override { return dir2 != 0 ? dir2 : dir3; }

 private:
  double nextInterval() {
    if (member().wave) return randomWhole(world(), rango1, rango2);
    return randomWhole(world(), kLevelLaterMin, kLevelLaterMax);
  }

  bool canStartThrow() const {
    return !dying() && !heroineDead() && !heldByConversation() && cddmg == 0 && cddistancia == 0 && lanzamiento == 0;
  }

  void startThrow() {
    static const int throwSprite = spriteId("spr_ninja01_ataque2");
    dir3 = dir;
    startSprite(throwSprite, kThrowAnimationSpeed);
    dir = 0;
    cddistancia = kThrowLength;
    faceHeroine();
  }

  // Runs whatever befalls the ninja or the heroine once the throw has begun.
  void volley() {
    static const int knifeSound = soundId("snd_ninja_kunai");
    if (cddistancia > kKnifeFramesAbove) {
      cddistancia -= 1;
      playOnEmitter(knifeSound);
      Miravela* h = findHeroine(world());
      bool right = h && h->x > x;
      world().create("kunai", right ? x + kKnifeOffsetX : x - kKnifeOffsetX, y + kKnifeOffsetY);
    } else if (cddistancia >= 2) {
      cddistancia -= 1;
    } else if (cddistancia == 1) {
      dir = restoredDirection();
      cddistancia = 0;
    }
  }
};

class Kunai : public Instance {
 public:
  double dmg = 0;
  double vida = kKnifeLife;
  double vida2 = kKnifeRange;

  void onCreate() override {
    direction = 0;
    if (Miravela* h = findHeroine(world())) direction = directionDegrees(x, y, h->x, h->y);
    rotation = direction;
    speed = kKnifeSpeed;
    double d = world().state.get("dificultad");
    dmg = kKnifeDamage * d * d;
    vida = kKnifeLife;
    vida2 = kKnifeRange;
    frameSpeed = 0;
    frame = 0;
  }

  void onStep() override {
    Miravela* h = findHeroine(world());
    if (h && speed != 0 && world().state.get("muerte") == 0 && touchesHeroine(*this, *h)) {
      damageHeroine(world(), dmg);
      return destroy();
    }
    if (placeMeeting(x, y, floorKind())) speed = 0;
    if (vida > 0) vida -= 1;
    else return destroy();
    if (vida2 > 0) vida2 -= speed;
    else destroy();
  }
};

MV_REGISTER([](KindRegistry& r) {
  const char* run = familyArt(Family::Ninja).run;
  r.add<Ninja>({.name = "ninja01", .sprite = run, .depth = kEnemyDepth});
  r.add<Ninja>({.name = "ninja_especial", .sprite = run, .depth = kEnemyDepth});
  r.add<Kunai>({.name = "kunai", .sprite = "spr_ninja01_kunai", .depth = kKnifeDepth});
});

}  // namespace

}  // namespace mv::game
