// The list screens of the local game services: unlocked achievements or best scores, drawn
// over the frame until a key, a click or a touch closes them.
#pragma once

#include "platform/headless/headless.h"
#include "engine/renderer.h"

namespace mv::sdl {

class ServicesScreen {
 public:
  enum class Kind { None, Achievements, Leaderboards };
  explicit ServicesScreen(const LocalServices& services) : services_(services) {}
  // The screen asked for since the last call, if any.
  Kind requested();
  void draw(Renderer& r, Kind kind) const;

 private:
  const LocalServices& services_;
  int achievementsSeen_ = 0, leaderboardsSeen_ = 0;
};

}  // namespace mv::sdl
