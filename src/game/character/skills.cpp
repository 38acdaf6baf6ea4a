/*
 * Holds the spending rules behind the skill buttons, working on the game state alone. moveSkill
 * picks one of four helpers, each of which reads the free points and the level, tests the move,
 * and writes both values or neither. The resets and the total use the same prices, so points pass
 * between the pool and the skills without loss; a change of price or starting level must reach all
 * of them.
 */
#include "game/character/skills.h"

namespace mv::game {

namespace {

constexpr double kSinglePrice = 5;     // points per level of speed and jump
constexpr double kSingleTop = 10;      // highest level of speed and jump

// The blocks are exact values; any other step falls through to no move.
bool isBlockStep(double s) { return s == 5 || s == 25 || s == 100; }

// A block is bought whole or not at all: with 30 points a step of 25 leaves 5, with 20 it changes
// nothing. kStepAll is a marker, not an amount, and turns the whole pool into levels.
void stepBuy(GameState& st, const char* skill, double s) {
  double p = st.get("puntosdehabilidad"), l = st.get(skill);
  if (s == 1 && p > 0) {
    p -= 1;
    l += 1;
  } else if (isBlockStep(s) && p >= s) {
    p -= s;
    l += s;
  } else if (s == kStepAll && p > 0) {
    l += p;
    p = 0;
  } else {
    return;
  }
  st.set("puntosdehabilidad", p);
  st.set(skill, l);
}

// A block sale may land on the floor but not pass it. At step 5, level 5 may drop to 0 when the
// floor is 0; with floor 1 it is refused, and level 6 is the lowest that sells, ending at 1.
// kStepAll from level 12 with floor 1 returns 11 points.
void stepSale(GameState& st, const char* skill, double s, double floor) {
  double p = st.get("puntosdehabilidad"), l = st.get(skill);
  if (s == 1 && l > floor) {
    p += 1;
    l -= 1;
  } else if (isBlockStep(s) && (floor == 0 ? l >= s : l > s)) {
    p += s;
    l -= s;
  } else if (s == kStepAll && l > floor) {
    p += l - floor;
    l = floor;
  } else {
    return;
  }
  st.set("puntosdehabilidad", p);
  st.set(skill, l);
}

void singleBuy(GameState& st, const char* skill) {
  double p = st.get("puntosdehabilidad"), l = st.get(skill);
  // For whole points this asks for at least 5; level 9 can still rise to 10.
  if (!(p > kSinglePrice - 1 && l < kSingleTop)) return;
  st.set("puntosdehabilidad", p - kSinglePrice);
  st.set(skill, l + 1);
}

void singleSale(GameState& st, const char* skill, double floor) {
  double p = st.get("puntosdehabilidad"), l = st.get(skill);
  if (!(l > floor)) return;
  st.set("puntosdehabilidad", p + kSinglePrice);
  st.set(skill, l - 1);
}

}  // namespace

void moveSkill(GameState& s, const char* skill, SkillMove move, double step) {
  switch (move) {
    case SkillMove::StepBuy: stepBuy(s, skill, step); break;
    case SkillMove::StepSaleTo0: stepSale(s, skill, step, 0); break;
    case SkillMove::StepSaleTo1: stepSale(s, skill, step, 1); break;
    case SkillMove::SingleBuy: singleBuy(s, skill); break;
    case SkillMove::SingleSaleTo0: singleSale(s, skill, 0); break;
    case SkillMove::SingleSaleTo1: singleSale(s, skill, 1); break;
  }
}

void resetHealthShieldSkills(GameState& s) {
  // Summed before the levels are cleared, at one point a level.
  double back = s.get("bonussalud") + s.get("bonusescudo") + s.get("regensalud") + s.get("regenescudo");
  s.add("puntosdehabilidad", back);
  for (const char* k : {"bonussalud", "bonusescudo", "regensalud", "regenescudo"}) s.set(k, 0);
}

void resetPowerSkills(GameState& s) {
  // Level 1 was free, so it is taken off before refunding. Melee 4, distance 1, speed 3 and jump 2
  // return 3 + 0 + 10 + 10 = 23 points.
  double back = (s.get("dmgmelee", 1) - 1) + (s.get("dmgarma", 1) - 1) + kSinglePrice * (s.get("extraspeed", 1) - 1) +
                kSinglePrice * s.get("extrasalto");
  s.add("puntosdehabilidad", back);
  s.set("dmgmelee", 1);
  s.set("dmgarma", 1);
  s.set("extraspeed", 1);
  s.set("extrasalto", 0);
}

// Adds the free points to what both resets would refund. For example, buying a speed level takes 5
// from the pool and adds 5 x 1 here.
double skillPointsTotal(const GameState& s) {
  return s.get("puntosdehabilidad") + s.get("bonussalud") + s.get("bonusescudo") + s.get("regensalud") +
         s.get("regenescudo") + (s.get("dmgmelee", 1) - 1) + (s.get("dmgarma", 1) - 1) +
         kSinglePrice * (s.get("extraspeed", 1) - 1) + kSinglePrice * s.get("extrasalto");
}

}  // namespace mv::game
