// The heroine's shot `bala`, her strike box `haz_melee`, the paint splash that ends every
// shot once the ranged artifact is owned, and `tope_bala`, an invisible block where shots
// stop as on floors.
#include <cmath>

#include "engine/instance.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/core/state.h"
#include "game/level/miravela.h"
#include "game/level/motion.h"

namespace mv::game {

namespace {

constexpr int kShotLife = 75;        // frames
constexpr double kShotSpeed = 15;    // px per frame
constexpr int kStrikeLife = 2;       // frames
constexpr double kSplashSpeed = 0.3;
constexpr double kSplashHues = 255;  // hue: whole part of a random real below this
constexpr double kSplashSaturation = 128;
constexpr double kSplashValue = 255;
constexpr int kLifeTimer = 0;

int stopKind() { static const int k = kindId("tope_bala"); return k; }

class Bala : public Instance {
 public:
  double direccion = 1;  // 1 right, 0 left

  void onCreate() override {
    setTimer(kLifeTimer, kShotLife);
    if (Miravela* h = findHeroine(world())) {
      if (h->facing() > 0) {
        direccion = 1;
      } else {
        xscale = -std::fabs(xscale);
        direccion = 0;
      }
    }
  }
  void onTimer(int t) override {
    if (t == kLifeTimer) destroy();
  }
  void onStep() override {
    if (blocked()) return destroy();
    x += direccion == 1 ? kShotSpeed : -kShotSpeed;
    if (blocked()) destroy();
  }
  void onDestroy() override {
    if (persistent(world().state, "artefactodistancia") >= 0) world().create("explosion_pintura", x, y);
  }

 private:
  bool blocked() const { return placeMeeting(x, y, floorKind()) || placeMeeting(x, y, stopKind()); }
};

class HazMelee : public Instance {
 public:
  double facing = 1;  // 1 right, -1 left

  void onCreate() override {
    if (Miravela* h = findHeroine(world())) {
      facing = h->facing();
      if (facing < 0) xscale = -std::fabs(xscale);
    }
    setTimer(kLifeTimer, kStrikeLife);
  }
  void onTimer(int t) override {
    if (t == kLifeTimer) destroy();
  }
};

class ExplosionPintura : public Instance {
 public:
  Color color = kWhite;

  void onCreate() override {
    color = makeHsv(std::floor(world().rng.below(kSplashHues)), kSplashSaturation, kSplashValue);
    frameSpeed = kSplashSpeed;
  }
  void onDraw() override { world().renderer().sprite(sprite, frame, x, y, 1, 1, 0, color, 1); }
  void onAnimationEnd() override { destroy(); }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<Bala>({.name = "bala", .sprite = "spr_bala", .depth = -5});
  r.add<HazMelee>({.name = "haz_melee", .sprite = "spr_haz_melee", .depth = -5});
  r.add<ExplosionPintura>({.name = "explosion_pintura", .sprite = "spr_explosion_pintura", .mask = "none", .depth = -6});
  // An invisible block placed in rooms where shots must stop without a floor (32 px a unit of scale).
  r.add({.name = "tope_bala", .mask = "spr_tope_bala", .isStatic = true});
});

}  // namespace

}  // namespace mv::game
