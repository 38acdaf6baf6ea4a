/*
 * Checks how skill moves and page resets trade points for levels, on a bare GameState without a
 * running game. The functions change the state in place. Each case of the move table starts from a
 * fresh newGame, so cases do not affect each other, while the reset test carries one state through
 * all its stages.
 */
#include <gtest/gtest.h>

#include "game/character/skills.h"

namespace {

using mv::GameState;
using mv::game::moveSkill;
using mv::game::SkillMove;

// level and points are set before the move, the want fields are expected after it. step is the
// chosen amount, with 999 for "max"; the single moves ignore it. Rows are filled by position, so
// the field order matters.
struct MoveCase {
  const char* what;
  const char* skill;
  double level, points, step;
  SkillMove move;
  double wantLevel, wantPoints;
};

// Skills start at 0 or at 1. A level of 1 here was never paid for, so sales and resets must stop
// at it and give nothing back for it.
GameState newGame() {
  GameState s;
  s.set("puntosdehabilidad", 5);
  for (const char* k : {"bonussalud", "bonusescudo", "regensalud", "regenescudo", "extrasalto"}) s.set(k, 0);
  for (const char* k : {"dmgmelee", "dmgarma", "extraspeed"}) s.set(k, 1);
  return s;
}

// A step buy is all or nothing: 24 points at step 25 buy no level, 25 buy all 25. A single move
// trades one level for 5 points, so speed 3 with 100 points becomes 4 with 95.
TEST(SkillButtons, EachMoveFollowsItsTestExactly) {
  const MoveCase cases[] = {
      {"4 points at step 5 buy nothing", "bonussalud", 0, 4, 5, SkillMove::StepBuy, 0, 4},
      {"4 points at step max buy all 4", "bonussalud", 0, 4, 999, SkillMove::StepBuy, 4, 0},
      {"no points, step 1", "regensalud", 3, 0, 1, SkillMove::StepBuy, 3, 0},
      {"no points, step max", "regensalud", 3, 0, 999, SkillMove::StepBuy, 3, 0},
      {"25 points at step 25", "bonusescudo", 2, 25, 25, SkillMove::StepBuy, 27, 0},
      {"24 points at step 25", "bonusescudo", 2, 24, 25, SkillMove::StepBuy, 2, 24},
      {"an unknown step moves nothing", "bonusescudo", 2, 50, 7, SkillMove::StepBuy, 2, 50},
      {"sale of 25 from 20 moves nothing", "regenescudo", 20, 0, 25, SkillMove::StepSaleTo0, 20, 0},
      {"sale of 25 from exactly 25 empties it", "regenescudo", 25, 0, 25, SkillMove::StepSaleTo0, 0, 25},
      {"sale max from 20 gives all back", "regenescudo", 20, 1, 999, SkillMove::StepSaleTo0, 0, 21},
      {"melee 5, sale 5 would leave 0", "dmgmelee", 5, 0, 5, SkillMove::StepSaleTo1, 5, 0},
      {"melee 6, sale 5 leaves 1", "dmgmelee", 6, 0, 5, SkillMove::StepSaleTo1, 1, 5},
      {"melee 1, sale max gives nothing", "dmgmelee", 1, 3, 999, SkillMove::StepSaleTo1, 1, 3},
      {"melee 9, sale max leaves 1", "dmgmelee", 9, 0, 999, SkillMove::StepSaleTo1, 1, 8},
      {"speed 9 with exactly 5 points", "extraspeed", 9, 5, 1, SkillMove::SingleBuy, 10, 0},
      {"speed 10 buys nothing", "extraspeed", 10, 50, 1, SkillMove::SingleBuy, 10, 50},
      {"speed ignores the step", "extraspeed", 3, 100, 100, SkillMove::SingleBuy, 4, 95},
      {"4 points do not buy speed", "extraspeed", 3, 4, 1, SkillMove::SingleBuy, 3, 4},
      {"speed 1 sells nothing", "extraspeed", 1, 0, 1, SkillMove::SingleSaleTo1, 1, 0},
      {"jump 0 sells nothing", "extrasalto", 0, 0, 1, SkillMove::SingleSaleTo0, 0, 0},
      {"jump 2 sells one level", "extrasalto", 2, 0, 25, SkillMove::SingleSaleTo0, 1, 5},
  };
  for (const auto& c : cases) {
    GameState s = newGame();
    s.set(c.skill, c.level);
    s.set("puntosdehabilidad", c.points);
    // Taken once the case's values are in place. A move only turns points into levels or back, so
    // the total must hold: jump 2 to 1 returns 5 points.
    double total = mv::game::skillPointsTotal(s);
    moveSkill(s, c.skill, c.move, c.step);
    EXPECT_EQ(s.get(c.skill), c.wantLevel) << c.what;
    EXPECT_EQ(s.get("puntosdehabilidad"), c.wantPoints) << c.what;
    EXPECT_EQ(mv::game::skillPointsTotal(s), total) << c.what << ": the points total changed";
  }
}

TEST(SkillButtons, ResetsGiveBackWhatTheirPageSpent) {
  GameState s = newGame();
  mv::game::resetHealthShieldSkills(s);
  mv::game::resetPowerSkills(s);
  EXPECT_EQ(s.get("puntosdehabilidad"), 5) << "a new game gets nothing back";
  EXPECT_EQ(s.get("extraspeed"), 1);

  // Health levels cost one point each: 5 + 3 + 7 = 15.
  s.set("bonussalud", 3);
  s.set("regensalud", 7);
  mv::game::resetHealthShieldSkills(s);
  EXPECT_EQ(s.get("puntosdehabilidad"), 15);
  EXPECT_EQ(s.get("bonussalud"), 0);

  // Only levels above the start are refunded: melee (4 - 1) * 1 = 3, speed (3 - 1) * 5 = 10, jump
  // 2 * 5 = 10.
  s.set("dmgmelee", 4);
  s.set("extraspeed", 3);
  s.set("extrasalto", 2);
  mv::game::resetPowerSkills(s);
  EXPECT_EQ(s.get("puntosdehabilidad"), 15 + 3 + 10 + 10);
  EXPECT_EQ(s.get("dmgmelee"), 1);
  EXPECT_EQ(s.get("extrasalto"), 0);
}

}  // namespace
