// Small pieces every mover of the level rooms shares: the solid floor kind they stop on,
// the direction of a step, pixel-stepped moves against floors, and the whole-frame random
// countdowns.
#pragma once

#include <algorithm>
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

// Whole counts of pixel steps stay exact below this; no move steps further.
constexpr double kMaxPixelSteps = 9007199254740992.0;  // 2^53

// The whole pixel steps a move `length` px long may take: the last whole count that reaches
// no further than the move, within the game's tolerance. None for a move shorter than a pixel
// (or not a number), at most kMaxPixelSteps.
inline double pixelSteps(double length) {
  if (!approxLe(1, length)) return 0;
  // Within a step or two of the last count the tolerance lets reach, whatever the length.
  double m = std::floor(std::min(length, kMaxPixelSteps) / (1 - kTolerance));
  while (m > 1 && !approxLe(m, length)) m -= 1;
  while (m < kMaxPixelSteps && approxLe(m + 1, length)) m += 1;
  return std::min(m, kMaxPixelSteps);
}

// How many of the pixel steps 1..n come before the first blocked one (n when none is), where
// `blockedAmong(a, b)` tells whether any of the steps a..b is blocked. The stretch looked at
// doubles until it holds a blocked step, which halving then finds: at most about 2 log2 n + 2
// calls, instead of one call a step.
template <class BlockedAmong>
double freePixelSteps(double n, BlockedAmong&& blockedAmong) {
  double free = 0, stretch = 1;
  while (free < n) {
    double last = std::min(free + stretch, n);
    if (blockedAmong(free + 1, last)) {
      while (last - free > 1) {  // steps 1..free are free, one of free+1..last is blocked
        double mid = free + std::floor((last - free) / 2);
        if (blockedAmong(free + 1, mid)) last = mid;
        else free = mid;
      }
      return free;
    }
    free = last;
    stretch *= 2;
  }
  return n;
}

// Would the shape of `self`, at each of the steps a..b of `dir` along the axis (ax, ay), meet
// a floor at one of them? Every shape is wider and taller than a pixel, so the shapes of
// successive steps leave no gap: one box from the first to the last is the union of them all.
inline bool floorAmongSteps(const Instance& self, double dir, double ax, double ay, double a, double b) {
  Box first, last;
  if (!self.boxAt(self.x + ax * dir * a, self.y + ay * dir * a, &first) ||
      !self.boxAt(self.x + ax * dir * b, self.y + ay * dir * b, &last))
    return false;
  Box all{std::min(first.x1, last.x1), std::min(first.y1, last.y1), std::max(first.x2, last.x2),
          std::max(first.y2, last.y2)};
  return self.world().collideBox(all, floorKind(), &self) != nullptr;
}

// Moves `self` by `total` along one axis (ax, ay is (1, 0) or (0, 1)). A floor at the end of
// the move stops it against the floor instead, in pixel steps toward it while the next pixel is
// free, never more whole pixels than the move is long. True when a floor stopped it. Its cost
// grows with the logarithm of the move, not with the move.
inline bool moveAgainstFloors(Instance& self, double total, double ax, double ay) {
  if (!self.placeMeeting(self.x + ax * total, self.y + ay * total, floorKind())) {
    self.x += ax * total;
    self.y += ay * total;
    return false;
  }
  double dir = sign(total);
  if (dir == 0) return true;
  double steps = freePixelSteps(pixelSteps(std::fabs(total)), [&](double a, double b) {
    return floorAmongSteps(self, dir, ax, ay, a, b);
  });
  if (steps > 0) {
    self.x += ax * dir * steps;
    self.y += ay * dir * steps;
  }
  return true;
}

// The whole part of a random real in [lo, hi).
inline double randomWhole(World& w, double lo, double hi) { return std::floor(w.rng.range(lo, hi)); }

}  // namespace mv::game
