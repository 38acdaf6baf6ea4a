// The skill rows of the two skill pages, and the spending rules of their buttons.
#pragma once

#include "engine/gamestate.h"

namespace mv::game {

// The step of the "max" selector: all the points there are, or all the levels.
constexpr double kStepAll = 999;

// How a + or - button moves its skill.
enum class SkillMove {
  StepBuy,          // by the chosen step, 1 point a level
  StepSaleTo0,      // by the chosen step, down to 0
  StepSaleTo1,      // by the chosen step, down to 1
  SingleBuy,        // one level for 5 points, up to 10
  SingleSaleTo0,    // one level back for 5 points, down to 0
  SingleSaleTo1,    // one level back for 5 points, down to 1
};

// Applies one acting release of a + or - button to `skill` at step `step`
// (`numeropuntoscambiar`). Moves nothing when its test fails.
void moveSkill(GameState& s, const char* skill, SkillMove move, double step);

// The two reset buttons: give back every point spent on one page's skills.
void resetHealthShieldSkills(GameState& s);
void resetPowerSkills(GameState& s);

// The points total that spending never changes.
double skillPointsTotal(const GameState& s);

}  // namespace mv::game
