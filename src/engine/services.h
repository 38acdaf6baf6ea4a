// The game-services interface (achievements and leaderboards).
#pragma once

#include <cstdint>

namespace mv {

class Services {
 public:
  virtual ~Services() = default;
  virtual bool available() const = 0;
  virtual bool loggedIn() const = 0;
  virtual void login() = 0;
  // Achievement by its sequence number, with a completion in percent.
  virtual void postAchievement(int number, double percent) = 0;
  // Leaderboard score by its sequence number, raw value (64-bit: money grows past 2^31).
  virtual void postScore(int board, int64_t score) = 0;
  virtual void showAchievements() = 0;
  virtual void showLeaderboards() = 0;
};

}  // namespace mv
