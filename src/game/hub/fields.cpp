// The two tutorial fields: rescuable cones, exit signs, and their controllers (the first
// with the arrival conversation, the second with a fade-in).
#include <cmath>

#include "game/core/state.h"
#include "game/hub/common.h"
#include "game/hub/texts.h"
#include "game/hud/hud_set.h"
#include "game/level/dialog.h"

namespace mv::game::hub {

namespace {

constexpr double kFadeInStep = 0.01, kFadeOutStep = 0.02;
// Rounded down, a value below 8.9 gives an index from 0 to 8, so kThanks needs nine entries.
constexpr double kThanksIndexBound = 8.9;
constexpr int kMissingConesPause = 30;  // frames the sign stays quiet after its box closes
constexpr int kPauseTimer = 0;
constexpr int kControllerPriority = -10;  // closers run before the cones and signs

// Values of the tutorial phase `fase_intro`.
constexpr double kArrive = 1;
constexpr double kTalkFirst = 2;
constexpr double kTalkLast = 11;
// The guide cone's figure in story.cpp destroys itself while the phase is 12, so this value and
// kGuideConeGone there must stay equal.
constexpr double kGuideLeaves = 12;
constexpr double kPlay = 13;

// What both field controllers share: the thank-you and missing-cones closers, the
// fade-out, and their boxes.
class FieldController : public Instance {
 public:
  // alfa serves both fades: it falls from 1 to about 0 on arrival and climbs again on leaving.
  // mensajealeatorio is picked ahead, on creation and whenever a box closes, so the text does not
  // change while a box is open.
  double alfa = 1, mensajealeatorio = 0;

  void onCreate() override {
    GameState& s = world().state;
    s.set("siguienteroom", 0);
    s.set("mensajesalvado", 0);
    newThanks();
    alfa = 1;
  }

  void onTimer(int t) override {
    if (t == kPauseTimer) world().state.set("mensajefaltanconos", 0);
  }

  void onDraw() override {}

 protected:
  // Called by fadeOut once the flash is full; the subclass saves the progress and names the next
  // room.
  virtual void leave() = 0;

  void rebuildHud() {
    world().state.set("guioculta", 0);
    makeHudSet(world(), HudSet::Field);
  }

  // Does nothing until an exit sign sets siguienteroom to 1. In the first field alfa then gains
  // 0.02 a frame, about 50 frames in all. In the second, fadeIn runs first and takes 0.01 off any
  // alfa above 0, so the net gain is 0.01 and the fade lasts about 100 frames.
  void fadeOut() {
    GameState& s = world().state;
    if (s.get("siguienteroom") != 1) return;
    s.set("guioculta", 2);
    if (alfa < 1) alfa += kFadeOutStep;
    else leave();
  }

  void closeThanks() {
    GameState& s = world().state;
    if (s.get("mensajesalvado") != 1 || !ePressed(world())) return;
    rebuildHud();
    s.set("mensajesalvado", 0);
    newThanks();
  }

  void closeMissingCones() {
    GameState& s = world().state;
    if (s.get("mensajefaltanconos") != 1 || !ePressed(world())) return;
    rebuildHud();
    // mensajefaltanconos goes from 0 (ready) to 1 (box open) to 2 (pause), and the timer brings it
    // back to 0. The heroine still touches the sign when E closes the box, and the sign steps
    // later in the same frame; it opens a box only at 0, so the 2 keeps that same press from
    // opening it again.
    s.set("mensajefaltanconos", 2);
    setTimer(kPauseTimer, kMissingConesPause);
  }

  void drawThanks() {
    if (world().state.get("mensajesalvado") == 1)
      drawConversation(*this, Speaker::RescuedCone, kThanks[size_t(mensajealeatorio)]);
  }
  void drawMissingCones() {
    if (world().state.get("mensajefaltanconos") == 1)
      drawConversation(*this, Speaker::MissingCones, "Aún quedan conos por", "salvar.");
  }
  void drawFadeOutFlash() {
    if (world().state.get("siguienteroom") == 1) drawFlash(world(), Flash::Fade, alfa);
  }

  void leaveTo(double progress, const char* room) {
    world().state.set("tutorialprogreso", progress);
    saves::tutorialProgress(world(), mv::toInt(progress));
    world().gotoRoom(room);
  }

 private:
  void newThanks() { mensajealeatorio = std::floor(world().rng.below(kThanksIndexBound)); }
};

class FirstFieldController : public FieldController {
 public:
  void onCreate() override {
    FieldController::onCreate();
    world().state.set("fase_intro", kArrive);
  }

  void onStep() override {
    runPhases();
    fadeOut();
    closeThanks();
    closeMissingCones();
  }

  void onDrawGui() override {
    World& w = world();
    double p = w.state.get("fase_intro");
    if (p == kArrive || p == kGuideLeaves) drawFlash(w, Flash::Fade, alfa);
    if (p >= kTalkFirst && p <= kTalkLast) {
      const Line& line = kArrivalConversation[size_t(p - kTalkFirst)];
      drawConversation(*this, line.speaker, line.first, line.second);
    }
    if (p == kPlay && !conversationOverBanner(w.state)) drawConeObjective(w, 10);
    drawThanks();
    drawFadeOutFlash();
    drawMissingCones();
  }

 protected:
  void leave() override { leaveTo(2, "room_campo02"); }

 private:
  void runPhases() {
    World& w = world();
    GameState& s = w.state;
    double p = s.get("fase_intro");
    // This fade runs twice: on arrival, leading to the conversation, and after its last line,
    // leading to play.
    if (p == kArrive || p == kGuideLeaves) {
      if (alfa > 0) {
        alfa -= kFadeInStep;
        return;
      }
      s.set("guioculta", 0);
      if (p == kArrive) {
        makeHudSet(w, HudSet::Story);  // E alone until the guide cone has left
        s.set("fase_intro", kTalkFirst);
      } else {
        makeHudSet(w, HudSet::Field);
        s.set("fase_intro", kPlay);
      }
    } else if (p >= kTalkFirst && p <= kTalkLast && ePressed(w)) {
      s.set("fase_intro", p + 1);
      // Phase 11 becomes 12, and the full flash covers the frame in which the guide cone
      // disappears. Without this reset alfa would still be about 0 and the phase would pass with
      // no fade.
      if (p == kTalkLast) alfa = 1;
    }
  }
};

class SecondFieldController : public FieldController {
 public:
  // Turns to 2 when the fade-in ends, so the HUD is built once and not on every later frame with
  // alfa at 0 or below.
  double intro = 1;

  void onCreate() override {
    intro = 1;
    FieldController::onCreate();
  }

  void onStep() override {
    fadeIn();
    fadeOut();
    closeThanks();
    closeMissingCones();
  }

  void onDrawGui() override {
    World& w = world();
    drawFlash(w, Flash::Fade, alfa);
    if (!conversationOverBanner(w.state)) drawConeObjective(w, 20);
    drawFadeOutFlash();
    drawThanks();
    drawMissingCones();
  }

 protected:
  void leave() override {
    world().state.set("fase_intro", 0);
    leaveTo(3, "room_campo_entrada");
  }

 private:
  void fadeIn() {
    if (alfa > 0) {
      alfa -= kFadeInStep;
    } else if (intro == 1) {
      intro = 2;
      rebuildHud();
    }
  }
};

class RescuableCone : public Instance {
 public:
  Color color = kWhite;

  void onCreate() override {
    color = randomConeColour(world().rng);
    frameSpeed = kLivingConeSpeed;
  }

  void onStep() override {
    World& w = world();
    // The cones step after the controller, so the press that rescues one cannot also close its
    // thank-you box in the same frame.
    if (!touches(*this, tutorialHeroine(w)) || !ePressed(w)) return;
    GameState& s = w.state;
    s.set("guioculta", 1);
    s.set("conocolor", color);
    s.add("conossalvados", 1);
    destroy();
    s.set("mensajesalvado", 1);
  }

  void onDraw() override { drawLivingCone(*this, color, tutorialHeroine(world())); }
};

// Target is the running total of rescued cones, which neither field resets: arriving in the second
// field with 10 means 10 more are needed to reach 20. The objective banners repeat these totals as
// 10 and 20, so change both together.
template <int Target>
class ExitSign : public Instance {
 public:
  void onStep() override {
    World& w = world();
    if (!touches(*this, tutorialHeroine(w)) || !ePressed(w)) return;
    GameState& s = w.state;
    if (s.get("conossalvados") < Target) {
      if (s.get("mensajefaltanconos") == 0) {
        s.set("guioculta", 1);
        s.set("mensajefaltanconos", 1);
      }
    } else {
      // Only raises the flag; the controller has already stepped, so its fade-out begins on the
      // next frame.
      s.set("siguienteroom", 1);
    }
  }
  void onDraw() override {
    drawSelf();
    if (touches(*this, tutorialHeroine(world()))) drawPrompt(*this, kSignPromptDy);
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<FirstFieldController>({.name = "intro_campo01_controlador", .sprite = "spr_cono_rostro", .depth = -1000,
                               .priority = kControllerPriority});
  r.add<SecondFieldController>({.name = "intro_campo02_controlador", .sprite = "spr_cono_rostro", .depth = -1000,
                                .priority = kControllerPriority});
  r.add<RescuableCone>({.name = "intro_cono_salvar", .sprite = "spr_intro_cono", .depth = 10});
  r.add<ExitSign<10>>({.name = "intro_cartel01", .sprite = "spr_intro_cartel", .depth = 20});
  r.add<ExitSign<20>>({.name = "intro_cartel02", .sprite = "spr_intro_cartel", .depth = 20});
});

}  // namespace

}  // namespace mv::game::hub
