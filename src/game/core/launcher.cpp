// The launcher: reads the settings and the tutorial state, and opens the main menu one
// frame later.
#include "engine/world.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

constexpr int kMenuTimer = 0;
constexpr int kMenuDelay = 1;  // frames
constexpr double kStartDifficulty = 1;  // until travel first sets it

class Lanzador : public Instance {
 public:
  void onCreate() override {
    launchLoad(world());
    setTimer(kMenuTimer, kMenuDelay);
    world().state.set("alfamenuprincipal", 0);
    // Levels that set no difficulty run at the easiest one rather than with none.
    world().state.set("dificultad", kStartDifficulty);
  }
  void onTimer(int index) override {
    if (index == kMenuTimer) world().gotoRoom("room_menu_principal");
  }
};

MV_REGISTER([](KindRegistry& r) { r.add<Lanzador>({.name = "lanzador"}); });

}  // namespace

}  // namespace mv::game
