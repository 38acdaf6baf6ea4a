// The game state as the whole game uses it: the derived quantities, the run reset, the two
// loads of the saved game and every write group, each as one named operation.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace mv::game {

// ---- the persistent values: one row per key of the saved game, in the order Play reads them ----
struct SavedValue {
  std::string section;
  std::string key;  // also the name of the value in the game state
  double fallback;  // the default of a missing key
  bool atLaunch;    // read by the launcher rather than by Play
};
const std::vector<SavedValue>& savedValues();
// The row of a persistent value, nullptr for a value that is not saved.
const SavedValue* savedValue(std::string_view key);
// The current value of a persistent value, its default while it has none yet.
double persistent(const GameState& s, std::string_view key);

// ---- derived quantities (computed afresh from the state at each use) ----
double maxHealth(const GameState& s);
double maxShield(const GameState& s);
double meleeHit(const GameState& s);
double gunHit(const GameState& s);
double experienceThreshold(const GameState& s);  // 5 x nivel x nivel

// ---- the run state ----
void runReset(World& w);
// The way into the city from the menu, the map or the character screens: the run reset,
// the city's E cooldown, and the city room.
void enterCity(World& w);

// ---- loads ----
void launchLoad(World& w);  // the 5 launch keys
void playLoad(World& w);    // the other 235 keys

// ---- write groups (each opens the saved game, writes its keys in its order, closes) ----
namespace saves {
void levelFlag(World& w, int level);        // "Niveles" nivelNNN = 1 (first win, cone or gold)
void coneLevelGoal(World& w);               // Conos + General expactual, nivel
void goldLevelGoal(World& w);               // General expactual, nivel, dinero (goal or death)
void coneLevelDeath(World& w);              // General expactual, nivel, dinero; Estadisticas dinerototal
void specialLevel(World& w, int special);   // 1..4: clear or death
void playLevelUp(World& w);                 // General expactual, nivel, puntosdehabilidad
void mapLevelUp(World& w);                  // General puntosdehabilidad, nivel, expactual
void mapEntryStatistics(World& w);          // Estadisticas, 7 keys
void templePurchase(World& w);
void skills(World& w);                      // character screens' group
void setting(World& w, std::string_view key);  // "musicaactivada" or "sonidoactivado"
void tutorialProgress(World& w, int value);
void tutorialFinished(World& w);
}  // namespace saves

// A write group that runs a few frames after its moment, on a timer of the entity that owns
// it. When the entity leaves with its room (or the program closes) first, the write is made
// then instead of being lost. Restarting it while pending just restarts the delay.
class DelayedSave {
 public:
  // Arms timer `timer` of `owner` for `frames` frames; `write` runs when it fires.
  void start(Instance& owner, int timer, int frames, std::function<void(World&)> write);
  // Call from the owner's onTimer(timer): writes if pending.
  void fire(World& w);
  // Call from the owner's onRoomEnd: writes if still pending.
  void flush(World& w);
  bool pending() const { return pending_; }

 private:
  std::function<void(World&)> write_;
  bool pending_ = false;
};

// ---- sound ----
// Plays an effect when `sonidoactivado` is 1.
void playSound(World& w, std::string_view snd);
void playSound(World& w, int snd);

}  // namespace mv::game
