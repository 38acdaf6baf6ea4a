// The empty city site, last room of the tutorial: fade-in, the sign's conversation, the
// fade-out into the city.
#include "game/core/state.h"
#include "game/hub/common.h"
#include "game/hub/texts.h"
#include "game/hud/hud_set.h"
#include "game/level/dialog.h"

namespace mv::game::hub {

namespace {

// Fades move alfa between 1 and 0 by this much a frame, about 100 frames each way.
constexpr double kFlashStep = 0.01;
constexpr int kControllerPriority = -10;  // the controller sees E before the sign

// Values of the tutorial phase `fase_intro`.
constexpr double kFadeIn = 0;
constexpr double kWalk = 1;
constexpr double kTalkFirst = 2;
constexpr double kTalkLast = 9;
constexpr double kFadeOut = 10;

// Phase 1 has no branch in onStep: the controller waits there until the sign writes 2 into the
// shared state.
class CitySiteController : public Instance {
 public:
  double alfa = 1;

  void onCreate() override {
    world().state.set("fase_intro", kFadeIn);
    alfa = 1;
  }

  void onStep() override {
    World& w = world();
    GameState& s = w.state;
    double p = s.get("fase_intro");
    if (p == kFadeIn) {
      if (alfa > 0) {
        alfa -= kFlashStep;
      } else {
        s.set("guioculta", 0);
        makeHudSet(w, HudSet::Field);
        s.set("fase_intro", kWalk);
      }
    } else if (p >= kTalkFirst && p <= kTalkLast) {
      // Each press moves one line on. The press on the last line turns 9 into 10, which is
      // kFadeOut, so the fade starts with no code of its own.
      if (ePressed(w)) s.set("fase_intro", p + 1);
    } else if (p == kFadeOut) {
      s.set("guioculta", 2);
      // alfa is still about 0 from the fade-in, so the flash climbs from a clear screen, and the
      // room changes only when it is full.
      if (alfa < 1) {
        alfa += kFlashStep;
        return;
      }
      runReset(w);
      s.set("tutorialacabado", 1);
      saves::tutorialFinished(w);
      w.gotoRoom("room_ciudad");
    }
  }

  void onDraw() override {}

  void onDrawGui() override {
    World& w = world();
    double p = w.state.get("fase_intro");
    bool talking = p >= kTalkFirst && p <= kTalkLast;
    if (!talking) drawConeObjective(w, 20);  // the box would leave the banner's end showing
    if (p == kFadeIn || p == kFadeOut) drawFlash(w, Flash::Fade, alfa);
    if (talking) {
      // Phases 2 to 9 give indices 0 to 7, so the table needs a line for each of these eight
      // phases.
      const Line& line = kCitySiteConversation[size_t(p - kTalkFirst)];
      drawConversation(*this, line.speaker, line.first, line.second);
    }
  }
};

class CitySiteSign : public Instance {
 public:
  void onStep() override {
    World& w = world();
    // The phase test keeps E from restarting the conversation. The controller has already stepped,
    // so the press that opens the box does not also skip its first line.
    if (touches(*this, tutorialHeroine(w)) && ePressed(w) && w.state.get("fase_intro") == kWalk) {
      w.state.set("guioculta", 1);
      w.state.set("fase_intro", kTalkFirst);
    }
  }
  void onDraw() override {
    drawSelf();
    if (touches(*this, tutorialHeroine(world()))) drawPrompt(*this, kSignPromptDy);
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<CitySiteController>({.name = "intro_campo03_controlador", .sprite = "spr_cono_rostro", .depth = -1000,
                             .priority = kControllerPriority});
  r.add<CitySiteSign>({.name = "intro_cartelciudad", .sprite = "spr_intro_cartel", .depth = 20});
});

}  // namespace

}  // namespace mv::game::hub
