// Lays out one numbered level's floors, goal places and route from its zone's style.
#pragma once

#include "layout.h"
#include "rng.h"
#include "sites.h"
#include "zones.h"

namespace levelgen {

constexpr int kRoomHeight = 1440;
constexpr int kBaseTop = kRoomHeight - 2 * kCell;  // top of the lowest ground
constexpr int kLastPassableLevel = 75;             // one-way floors open only up to here

Layout buildLevel(int level, const LevelSite& site);
// How many enemies patrol a room of the zone at `t` (0 its first level, 1 its last).
int patrolCount(int zone, double t);

}  // namespace levelgen
