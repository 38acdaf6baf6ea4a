// Gold levels: the controller `niveles_controlador2` runs the level frame, watches the coin
// count, pays a first win and saves; the coins `moneda` count themselves when she touches
// them.
#include <string>

#include "engine/kind.h"
#include "game/core/state.h"
#include "game/level/dialog.h"
#include "game/level/level_frame.h"
#include "game/level/miravela.h"

namespace mv::game {

namespace {

constexpr double kMoneyPerCoin = 10;      // x (dificultad / 2)
constexpr double kExperiencePerCoin = 5;

// Gold levels are 31-40 and 126-170.
bool isGoldLevel(int n) { return (n >= 31 && n <= 40) || (n >= 126 && n <= 170); }

class NivelesControlador2 : public LevelFrame {
 public:
  // Clears a message flag left in the shared state, so that E rebuilds no HUD in onStep until the
  // flag is set again.
  void onCreate() override {
    LevelFrame::onCreate();
    world().state.set("mensajesalvado", 0);
  }

  void onTimer(int t) override { fireSave(t); }

  void onStep() override {
    GameState& s = world().state;
    fadeIn(s.get("misioncompletada") == 2);
    // Runs ahead of goalTest, so a win found in this frame starts its fade to the map on the next
    // one.
    if (s.get("misioncompletada") == 2) fadeToMap(kWinFadeStep);
    goalTest();
    if (s.get("mensajesalvado") == 1 && ePressed(world())) {
      buildHud();
      s.set("mensajesalvado", 0);
    }
    deathSteps();
  }

  void onDrawGui() override {
    const GameState& s = world().state;
    if (muerte() == 0) {
      drawFlash(alfa);
      drawObjectiveBanner(world(), "Recoge todo el oro. " + wholeText(s.get("monedasactuales")) + "/" +
                                       wholeText(s.get("monedas")));
    }
    if (s.get("misioncompletada") == 2) drawGoalPicture();
    if (muerte() == 4) drawDeathPicture();
  }

 protected:
  void writeSave(World& w) override { saves::goldLevelGoal(w); }

 private:
  void goalTest() {
    World& w = world();
    GameState& s = w.state;
    // The counts must be equal, so two zeros also meet the goal. Both branches below leave the
    // mission at 2, which neither of them accepts, so a win pays once.
    if (s.get("monedasactuales") != s.get("monedas")) return;
    double mission = s.get("misioncompletada");
    if (mission == 0) {
      s.set("misioncompletada", 2);
      armSave();
      // With 20 coins at difficulty 3 this is 20 x 10 x 1.5 = 300 money; the experience is 5 x 20
      // = 100.
      double money = s.get("monedas") * kMoneyPerCoin * (s.get("dificultad") / 2);
      s.add("dinero", money);
      s.add("dinerototal", money);
      s.add("expactual", kExperiencePerCoin * s.get("monedas"));
      int level = levelOfRoom(w.roomName());
      // A room that is no level gives 0, which lies outside both ranges, so it gets no flag.
      if (isGoldLevel(level)) {
        s.set(levelFlagName(level), 1);
        saves::levelFlag(w, level);
      }
    } else if (mission == 1) {
      // A mission already at 1 is saved and fades out like a win, but pays nothing and sets no
      // flag.
      armSave();
      s.set("misioncompletada", 2);
    }
  }
};

class Moneda : public Instance {
 public:
  // The coin goes in the step that counts it. The controller acts earlier in the frame, so it sees
  // the last coin one frame later.
  void onStep() override {
    Miravela* h = findHeroine(world());
    if (!h || !touchesHeroine(*this, *h)) return;
    playSound(world(), "snd_acierto");
    destroy();
    world().state.add("monedasactuales", 1);
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<NivelesControlador2>({.name = "niveles_controlador2", .mask = "none", .depth = kLevelControllerDepth,
       .priority = kLevelControllerPriority});
  r.add<Moneda>({.name = "moneda", .sprite = "spr_moneda", .depth = 1});
});

}  // namespace

}  // namespace mv::game
