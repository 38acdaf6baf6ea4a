// The four temples: the stat each artifact level gives, the price of the next level on the
// price ladder, and the purchase.
#pragma once

#include "engine/world.h"
#include "game/map/site_table.h"

namespace mv::game {

// The cost of the next artifact level after level a: a x a x a.
double templeCost(double level);

// The price ladder: the cost scaled to whole thousands, millions, 10^9 or 10^12, and the
// unit that the unscaled cost itself gives ("$", "K$", "M$", "B$", "T$").
struct TemplePrice {
  double figure = 0;
  const char* unit = "$";
};
TemplePrice templePrice(double cost);

// What a temple's panel shows at its current artifact level.
struct TempleFields {
  double text = 0;   // the stat value that the current level gives
  double price = 0;  // scaled price of the next level
};
TempleFields templeFields(const GameState& s, const SiteRow& temple);

// Buys the next level of a temple's artifact when `dinero` covers its cost. True on a sale.
bool buyTempleLevel(GameState& s, const SiteRow& temple);

}  // namespace mv::game
