// Small pieces every mover of the level rooms shares: the solid floor kind they stop on,
// the direction of a step, and the whole-frame random countdowns.
#pragma once

#include <cmath>

#include "engine/kind.h"
#include "engine/world.h"

namespace mv::game {

// The kind `suelo` (one-way floors and platforms are its descendants).
inline int floorKind() {
  static const int k = kindId("suelo");
  return k;
}

// -1, 0 or 1.
inline double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The whole part of a random real in [lo, hi).
inline double randomWhole(World& w, double lo, double hi) { return std::floor(w.rng.range(lo, hi)); }

}  // namespace mv::game
