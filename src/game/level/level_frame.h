// The frame every level controller runs around the play of its level: the fade-in under a
// full-screen flash, the HUD set once it is over, the HUD state while the heroine dies, the
// death fade back to the map with its delayed save, and the pictures of both fades.
#pragma once

#include <string>
#include <string_view>

#include "engine/instance.h"
#include "engine/world.h"
#include "game/core/state.h"

namespace mv::game {

// Every level controller acts before the rest of its room.
constexpr int kLevelControllerPriority = -100;
// ...and draws after the HUD controls (the pad and its knob included), so that its fades,
// the goal fade above all, grow over the HUD.
constexpr double kLevelControllerDepth = -1000;

// Whole-number text of a counter for banners and titles ("3", "-1").
std::string wholeText(double v);

class LevelFrame : public Instance {
 public:
  double intro = 1;  // 1 until the HUD set is first built, then 2
  double alfa = 1;   // alpha of the flash and the fade pictures

  void onCreate() override;
  void onRoomEnd() override;

 protected:
  static constexpr int kPauseTimer = 0;  // cone levels: pause after the missing-cones box; waves: spawn tick
  static constexpr int kSaveTimer = 1;   // the death save (and the goal save of gold and wave levels)
  static constexpr double kWinFadeStep = 0.15;  // the fade to the map after a win

  // Frame step 1: the flash fades out while she is alive and `goalStops` is false; once it
  // no longer does, the HUD set is built the first time.
  void fadeIn(bool goalStops);
  // Sets guioculta 0 and makes the level's HUD controls that are missing.
  void buildHud();
  // Raises alfa by `step` while it is below 1; once it is not, leaves for the map.
  void fadeToMap(double step);
  // Frame steps of the dying heroine: HUD state 2, 3 -> 4 with the save armed, death fade.
  void deathSteps();
  // Arms the delayed save on timer 1 (2 frames).
  void armSave();
  void fireSave(int timer);
  virtual void writeSave(World& w) = 0;

  double muerte() const { return world().state.get("muerte"); }

  void drawFlash(double a) const;
  void drawCentredPicture(int spr, double a) const;
  void drawDeathPicture() const;
  void drawGoalPicture() const;

  DelayedSave save_;
};

// Key E pressed this frame (keyboard or the E button).
bool ePressed(const World& w);

// The level number of a level room's name ("room_nivel007" -> 7), 0 for any other room.
int levelOfRoom(std::string_view room);

// The flag of a level: "nivel007" for level 7.
std::string levelFlagName(int level);

}  // namespace mv::game
