// The rules of a campaign played in order from a new game with only what was earned: the
// experience and level-ups of its own wins, skill points spent by one fixed plan, no wave
// levels and so no raised health or shield, and a death is a retry, up to a player's patience.
#pragma once

#include <iterator>

#include "engine/gamestate.h"
#include "game/character/skills.h"

namespace content {

constexpr int kMaxTries = 10;  // a player gives up on a level after so many deaths
constexpr int kMaxLevelFrames = 60 * 60 * 4;

// The fixed plan: every point, in turn, to health, shield, gun and strike; `next` keeps the
// turn between calls.
inline void spendPoints(mv::GameState& s, int& next) {
  constexpr const char* kPlan[] = {"bonussalud", "bonusescudo", "dmgarma", "dmgmelee"};
  while (s.get("puntosdehabilidad") >= 1) {
    mv::game::moveSkill(s, kPlan[next], mv::game::SkillMove::StepBuy, 1);
    next = (next + 1) % int(std::size(kPlan));
  }
}

}  // namespace content
