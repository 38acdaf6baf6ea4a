// Cone levels: the controller `niveles_controlador` (the level frame, the banner and the two
// conversations), the rescuable cones `niveles_cono` and the exit sign `niveles_cartel`.
// The controller acts before the sign and the cones in every frame, so an E press that
// closes a box is seen by the controller first.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "game/core/state.h"
#include "game/level/dialog.h"
#include "game/level/level_frame.h"
#include "game/level/miravela.h"

namespace mv::game {

namespace {

// The whole part runs from 0 to 8, the indices of the nine lines in kThanks. Adding a line needs a
// larger value here, or the new line is never drawn.
constexpr double kLineDraw = 8.9;  // the thank-you line: whole part of a random real below this
constexpr int kMissingPause = 30;  // frames after the missing-cones box closes
constexpr int kGoalSaveDelay = 2;
constexpr int kGoalSaveTimer = 0;
constexpr double kConeExperience = 20;  // per cone on a first win
constexpr double kColourBelow = 255;
constexpr double kConeAnimationSpeed = 0.5;
constexpr double kButtonAbove = 70;

const std::array<const char*, 9> kThanks = {
    "¡Gracias!",          "¡Muchas gracias!", "Te lo agradezco.",   "¡Mi salvadora!",  "¡Gracias, MiraVela!",
    "¡Estoy salvado!",    "¡Por fin! ¡Gracias!", "¡Gracias, gracias!", "¡Sí! ¡Gracias!",
};

// Cone levels are 1-30, 41-125 and 171-200.
bool isConeLevel(int n) { return (n >= 1 && n <= 30) || (n >= 41 && n <= 125) || (n >= 171 && n <= 200); }

// False when the room has no heroine, so the sign and the cones then ignore E and show no button.
bool heroineTouches(const Instance& self) {
  Miravela* h = findHeroine(self.world());
  return h && touchesHeroine(self, *h);
}

void drawButtonAbove(const Instance& self) {
  static const int button = spriteId("spr_boton_e");
  self.world().renderer().sprite(button, self.frame, self.x, self.y - kButtonAbove);
}

class NivelesControlador : public LevelFrame {
 public:
  double mensajealeatorio = 0;

  void onCreate() override {
    LevelFrame::onCreate();
    GameState& s = world().state;
    s.set("mensajesalvado", 0);
    // The line is drawn ahead of the first box and again whenever a box closes, so the text does
    // not change while a box is on screen.
    mensajealeatorio = drawLine();
  }

  void onTimer(int t) override {
    if (t == kPauseTimer) world().state.set("mensajefaltanconos", 0);
    fireSave(t);
  }

  void onStep() override {
    fadeIn(false);
    closeThanks();
    closeMissing();
    if (world().state.get("misioncompletada") == 2) fadeToMap(kWinFadeStep);
    deathSteps();
  }

  // The controller draws only on the interface layer; its picture animates the faces.
  void onDraw() override {}

  void onDrawGui() override {
    const GameState& s = world().state;
    // Values of `muerte` other than 0 and 4 draw neither the death picture nor the flash and
    // banner. The boxes and the goal picture below do not depend on it.
    if (muerte() == 4) drawDeathPicture();
    if (muerte() == 0) {
      drawFlash(alfa);
      if (!conversationOverBanner(s))
        drawObjectiveBanner(world(), "Rescata a todos los conos. " + wholeText(s.get("conossalvados")) + "/" +
                                       wholeText(s.get("conosporsalvar")));
    }
    if (s.get("mensajesalvado") == 1)
      drawConversation(*this, Speaker::RescuedCone,
                       kThanks[size_t(std::clamp(int(mensajealeatorio), 0, int(kThanks.size()) - 1))]);
    if (s.get("mensajefaltanconos") == 1) drawConversation(*this, Speaker::MissingCones, "Aún quedan conos por", "salvar.");
    if (s.get("misioncompletada") == 2) drawGoalPicture();
  }

 protected:
  void writeSave(World& w) override { saves::coneLevelDeath(w); }

 private:
  double drawLine() { return std::floor(world().rng.below(kLineDraw)); }

  void closeThanks() {
    GameState& s = world().state;
    if (s.get("mensajesalvado") != 1 || !ePressed(world())) return;
    // Opening the box set `guioculta` to 1, at which the touch controls other than E remove
    // themselves, so closing it calls buildHud.
    buildHud();
    s.set("mensajesalvado", 0);
    mensajealeatorio = drawLine();
  }

  void closeMissing() {
    GameState& s = world().state;
    if (s.get("mensajefaltanconos") != 1 || !ePressed(world())) return;
    buildHud();
    // The box state runs 0 (closed), 1 (open), 2 (pause), then back to 0 when the timer ends. The
    // sign opens the box only at 0. Going straight to 0 here would let the sign, which steps later
    // in the same frame, reopen the box with the press that closed it.
    s.set("mensajefaltanconos", 2);
    setTimer(kPauseTimer, kMissingPause);
  }
};

class NivelesCono : public Instance {
 public:
  Color color = kWhite;

  void onCreate() override {
    frameSpeed = kConeAnimationSpeed;
    Random& r = world().rng;
    // Each channel is a whole number from 0 to 254. The three draws happen in the order red,
    // green, blue.
    int red = int(r.below(kColourBelow)), green = int(r.below(kColourBelow)), blue = int(r.below(kColourBelow));
    color = makeRgb(red, green, blue);
  }

  void onStep() override {
    if (!ePressed(world()) || !heroineTouches(*this)) return;
    GameState& s = world().state;
    s.set("guioculta", 1);
    // The colour is stored because the conversation box tints the face with `conocolor` after this
    // cone is gone.
    s.set("conocolor", color);
    s.add("conossalvados", 1);
    destroy();
    s.set("mensajesalvado", 1);
  }

  void onDraw() override {
    static const int eyes = spriteId("spr_intro_cono_ojos");
    Renderer& r = world().renderer();
    r.sprite(sprite, frame, x, y, 1, 1, 0, color);
    r.sprite(eyes, frame, x, y);
    if (heroineTouches(*this)) drawButtonAbove(*this);
  }
};

class NivelesCartel : public Instance {
 public:
  void onStep() override {
    if (!ePressed(world()) || !heroineTouches(*this)) return;
    GameState& s = world().state;
    // With 3 of 5 cones rescued the box opens; with 5 of 5 the goal is reached. A level that asks
    // for 0 cones passes at once, since 0 is not below 0.
    if (s.get("conossalvados") < s.get("conosporsalvar")) {
      if (s.get("mensajefaltanconos") == 0) {
        s.set("guioculta", 1);
        s.set("mensajefaltanconos", 1);
      }
    } else if (s.get("misioncompletada") == 0) {
      // Rewards are paid only from `misioncompletada` 0. At 1 the goal merely moves to 2, which
      // makes the controller fade to the map without new cones or experience. At 2 a further press
      // does nothing.
      firstWin();
    } else if (s.get("misioncompletada") == 1) {
      s.set("misioncompletada", 2);
    }
  }

  void onTimer(int t) override {
    if (t == kGoalSaveTimer) goalSave_.fire(world());
  }
  // The room can end before the two-frame timer runs out, so a save still waiting is flushed here.
  void onRoomEnd() override { goalSave_.flush(world()); }

  void onDraw() override {
    drawSelf();
    if (heroineTouches(*this)) drawButtonAbove(*this);
  }

 private:
  void firstWin() {
    World& w = world();
    GameState& s = w.state;
    s.set("misioncompletada", 2);
    // The save is started before the rewards are added, but it is fired from the timer two frames
    // later, when the state already holds them.
    goalSave_.start(*this, kGoalSaveTimer, kGoalSaveDelay, [](World& ww) { saves::coneLevelGoal(ww); });
    double cones = s.get("conosporsalvar");
    s.add("conostotales", cones);
    // A level with 6 cones gives 20 x 6 = 120 experience.
    s.add("expactual", kConeExperience * cones);
    int level = levelOfRoom(w.roomName());
    // A room whose number is outside the cone ranges still pays cones and experience, but sets and
    // saves no level flag.
    if (isConeLevel(level)) {
      s.set(levelFlagName(level), 1);
      saves::levelFlag(w, level);
    }
  }

  DelayedSave goalSave_;
};

MV_REGISTER([](KindRegistry& r) {
  r.add<NivelesControlador>(
      {.name = "niveles_controlador", .sprite = "spr_cono_rostro", .mask = "none", .depth = kLevelControllerDepth,
       .priority = kLevelControllerPriority});
  // Lower depths are drawn over higher ones, so a cone at 1 appears in front of the sign at 2.
  r.add<NivelesCono>({.name = "niveles_cono", .sprite = "spr_intro_cono", .depth = 1});
  r.add<NivelesCartel>({.name = "niveles_cartel", .sprite = "spr_intro_cartel", .depth = 2});
});

}  // namespace

}  // namespace mv::game
