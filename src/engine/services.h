// The game-services interface (achievements and leaderboards).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// What the achievements and leaderboards stand for, in the player's words, for a service's
// list screens: the game describes them from its own tables; the platform shows them.
struct ServiceGoal {
  int number = 0;    // the achievement's or leaderboard's sequence number
  std::string text;  // what earns it ("100 zombis") or what it receives ("Conos rescatados")
};
struct ServiceGoalGroup {
  std::string title;  // the figure a row of achievements counts ("Zombis eliminados")
  std::vector<ServiceGoal> goals;  // from the first reached up
};
struct ServicesDescription {
  std::vector<ServiceGoalGroup> achievements;
  std::vector<ServiceGoal> leaderboards;
};
// The one description of the program, filled in by the game as it starts.
ServicesDescription& servicesDescription();

}  // namespace mv
