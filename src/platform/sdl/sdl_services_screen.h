// The list screens of the local game services, drawn over the frame until a key, a click or a
// touch closes them: every achievement by what earns it, row by row as the game describes
// them, lit once unlocked; every leaderboard by what it receives, with the best score.
#pragma once

#include "engine/renderer.h"
#include "engine/services.h"
#include "platform/headless/headless.h"

namespace mv::sdl {

class ServicesScreen {
 public:
  enum class Kind { None, Achievements, Leaderboards };
  explicit ServicesScreen(const LocalServices& services, const ServicesDescription& description = servicesDescription())
      : services_(services), description_(description) {}
  // The screen asked for since the last call, if any.
  Kind requested();
  void draw(Renderer& r, Kind kind) const;

 private:
  void drawAchievements(Renderer& r) const;
  void drawLeaderboards(Renderer& r) const;
  const LocalServices& services_;
  const ServicesDescription& description_;
  int achievementsSeen_ = 0, leaderboardsSeen_ = 0;
};

}  // namespace mv::sdl
