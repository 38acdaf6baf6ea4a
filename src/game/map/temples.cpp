/*
 * Derives a temple's stat and next price from the artifact level in the game state; a purchase
 * charges the full cost, not the figure rounded down for the panel.
 */
#include "game/map/temples.h"

#include <array>
#include <cmath>

#include "game/core/state.h"

namespace mv::game {

namespace {

struct Rung {
  double from;
  const char* unit;
};
// From the top down: the first rung the cost reaches gives the scale and the unit.
constexpr std::array<Rung, 4> kLadder{{{1e12, "T$"}, {1e9, "B$"}, {1e6, "M$"}, {1e3, "K$"}}};
constexpr const char* kPlainUnit = "$";

}  // namespace

double templeCost(double level) { return level * level * level; }

// At level 12 the cost 1728 passes over the larger rungs and gives 1 with "K$".
TemplePrice templePrice(double cost) {
  for (const Rung& r : kLadder)
    if (cost >= r.from) return {std::floor(cost / r.from), r.unit};
  return {cost, kPlainUnit};
}

TempleFields templeFields(const GameState& s, const SiteRow& temple) {
  double level = persistent(s, temple.artifactLevel);
  return {temple.base + temple.step * level, templePrice(templeCost(level)).figure};
}

bool buyTempleLevel(GameState& s, const SiteRow& temple) {
  double level = persistent(s, temple.artifactLevel);
  double cost = templeCost(level);
  double money = persistent(s, "dinero");
  if (money < cost) return false;
  s.set("dinero", money - cost);
  // Recomputed from the base rather than added to, so the stat agrees with the level stored next.
  s.set(temple.stat, temple.base + temple.step * (level + 1));
  s.set(temple.artifactLevel, level + 1);
  return true;
}

}  // namespace mv::game
