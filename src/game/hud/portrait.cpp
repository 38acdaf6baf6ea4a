// The HUD portrait `gui_perfil`: health and shield bars and the character level, and the
// regeneration, reload and level-ups of play; and the level-up banner `subesdenivel`.
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/core/state.h"
#include "game/hud/touch_controls.h"

namespace mv::game {

namespace {

// Timer numbers within the portrait: the two regeneration timers set themselves again, and the
// third belongs to the delayed save.
constexpr int kShieldTimer = 0, kHealthTimer = 1, kSaveTimer = 2;
constexpr int kRegenPeriod = 30;
constexpr double kFaceAnimationSpeed = 0.3;
constexpr int kSaveDelay = 2;
constexpr double kReloadFrames = 60;
constexpr double kSkillPointsPerLevel = 5;
constexpr double kBarDx = 97, kBarDy = 25;
constexpr double kLevelTextDy = 95;
constexpr double kBannerX = 640, kBannerY = 150;

constexpr int kBannerLife = 120;
constexpr double kBannerHold = 60;
constexpr double kBannerFade = 1.0 / 30;

// Besides drawing, the portrait runs regeneration, reloading and level-ups, so these stop when it
// is removed.
class Portrait : public RegionControl {
 public:
  double barrasalud = 0, barraescudo = 0;

  // The bars get their values first, so they are right even if the portrait is drawn before its
  // first step.
  void onCreate() override {
    updateBars();
    RegionControl::onCreate();
    frameSpeed = kFaceAnimationSpeed;
    setTimer(kShieldTimer, kRegenPeriod);
    setTimer(kHealthTimer, kRegenPeriod);
  }

  // The bars are taken before clamp runs, so a value cut down here shows on them from the next
  // update. When RegionControl::onStep destroys the portrait, reload and clamp still run for that
  // step.
  void onStep() override {
    updateBars();
    levelUp();
    RegionControl::onStep();  // gone at guioculta 2
    reload();
    clamp();
  }

  // A gain is added whole and may pass the maximum; clamp cuts it back in onStep. With a maximum
  // of 100, health 98 and a regeneration of 5, health becomes 103 here and 100 after the clamp.
  void onTimer(int t) override {
    GameState& s = world().state;
    if (t == kHealthTimer) {
      setTimer(kHealthTimer, kRegenPeriod);
      if (s.get("saludactual") < maxHealth(s)) s.add("saludactual", persistent(s, "regensalud"));
    } else if (t == kShieldTimer) {
      setTimer(kShieldTimer, kRegenPeriod);
      if (s.get("escudoactual") < maxShield(s)) s.add("escudoactual", persistent(s, "regenescudo"));
    } else if (t == kSaveTimer) {
      save_.fire(world());
    }
  }

  // A level-up save still pending is written now rather than lost with the portrait.
  void onDestroy() override {
    RegionControl::onDestroy();
    save_.flush(world());
  }
  // Leaving the room needs the same flush as being destroyed, so that a level gained just before
  // is written.
  void onRoomEnd() override {
    RegionControl::onRoomEnd();
    save_.flush(world());
  }

  void onDrawGui() override {
    Renderer& r = world().renderer();
    static const int face = spriteId("spr_miravela_rostro2");
    static const int healthPlate = spriteId("spr_fondo_salud"), shieldPlate = spriteId("spr_fondo_escudo");
    static const int healthBar = spriteId("spr_barra_salud"), shieldBar = spriteId("spr_barra_escudo");
    static const int healthFrame = spriteId("spr_marco_salud"), shieldFrame = spriteId("spr_marco_escudo");
    static const int font = fontId("font_nivel");
    r.sprite(sprite, frame, x, y);
    r.sprite(face, frame, x, y);
    r.sprite(healthPlate, frame, x + kBarDx, y - kBarDy);
    r.sprite(shieldPlate, frame, x + kBarDx, y + kBarDy);
    // The ratio is used as the horizontal scale, so half health draws the bar at half width. The
    // bar goes over its plate and under its frame, which the call order sets.
    r.sprite(healthBar, frame, x + kBarDx, y - kBarDy, barrasalud, 1);
    r.sprite(shieldBar, frame, x + kBarDx, y + kBarDy, barraescudo, 1);
    r.sprite(healthFrame, frame, x + kBarDx, y - kBarDy);
    r.sprite(shieldFrame, frame, x + kBarDx, y + kBarDy);
    std::string level = std::to_string(mv::toInt64(persistent(world().state, "nivel")));
    r.rimmedText(font, level, x, y + kLevelTextDy, HAlign::Center, VAlign::Middle, kWhite, rimFor(kWhite));
  }

 protected:
  std::vector<Region> regions() const override { return {{key::P, "guiperfil"}}; }
  // Bit 2 alone is set, so the portrait stays at guioculta 0 and 1.
  int removalRule() const override { return 0b100; }
  bool centred() const override { return true; }

 private:
  // Both maxima must be nonzero, since they are divisors.
  void updateBars() {
    const GameState& s = world().state;
    barrasalud = s.get("saludactual") / maxHealth(s);
    barraescudo = s.get("escudoactual") / maxShield(s);
  }

  // At most one level a frame: the test takes equality.
  void levelUp() {
    World& w = world();
    GameState& s = w.state;
    // The cost is read before the level changes, and what is left over is kept: with a cost of 100
    // and 250 experience, 150 stays and is tested again next frame.
    double cost = experienceThreshold(s);
    if (!approxGe(persistent(s, "expactual"), cost)) return;
    s.set("expactual", persistent(s, "expactual") - cost);
    w.create("subesdenivel", kBannerX, kBannerY);
    s.set("nivel", persistent(s, "nivel") + 1);
    s.set("puntosdehabilidad", persistent(s, "puntosdehabilidad") + kSkillPointsPerLevel);
    // The save is put off by a short timer; onTimer fires it, and onDestroy or onRoomEnd flushes
    // it if they come first.
    save_.start(*this, kSaveTimer, kSaveDelay, saves::playLevelUp);
  }

  // The clip is full again 60 frames after the countdown was set; a clip that is not
  // empty is never reloaded.
  void reload() {
    GameState& s = world().state;
    double left = s.get("recargando");
    // Starts when less than one round is left, and not while a countdown is running, so an empty
    // clip cannot keep setting it back to 60. After that 59 steps bring 60 down to 1, and the 60th
    // refills.
    if (left == 0 && s.get("municionactual") < 1) s.set("recargando", kReloadFrames);
    else if (left > 1) s.set("recargando", left - 1);
    else if (left == 1) {
      s.set("recargando", 0);
      s.set("municionactual", s.get("municionmaxima"));
    }
  }

  // Upper limits only; values below zero are left alone. It also trims health or shield when a
  // maximum drops.
  void clamp() {
    GameState& s = world().state;
    if (s.get("escudoactual") > maxShield(s)) s.set("escudoactual", maxShield(s));
    if (s.get("saludactual") > maxHealth(s)) s.set("saludactual", maxHealth(s));
  }

  DelayedSave save_;
};

// The level-up banner: fades in over 30 frames, holds for 60, fades out, and goes after 120.
class Banner : public Instance {
 public:
  double alfa = 0, cd = kBannerHold;

  void onCreate() override {
    // 30 frames in, 60 held and 30 out add up to this life of 120, so changing one of these means
    // changing the others.
    setTimer(0, kBannerLife);
    alfa = 0;
    cd = kBannerHold;
    playSound(world(), "snd_subirdenivel");
  }
  void onTimer(int) override { destroy(); }
  void onStep() override {
    if (cd > 0) {
      // Adding 1/30 thirty times may land just short of 1 in floating point; the approximate test
      // keeps that from costing an extra frame.
      if (approxLt(alfa, 1)) alfa += kBannerFade;
      else cd -= 1;
    } else {
      alfa -= kBannerFade;
    }
  }
  void onDraw() override {}
  // Drawn at the fixed banner point, whatever position the instance was created at.
  void onDrawGui() override { world().renderer().sprite(sprite, 0, kBannerX, kBannerY, 1, 1, 0, kWhite, alfa); }
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  r.add<Portrait>({.name = "gui_perfil", .sprite = "spr_miravela_marco01", .gui = true});
  r.add<Banner>({.name = "subesdenivel", .sprite = "spr_subesdenivel", .gui = true});
});

}  // namespace mv::game
