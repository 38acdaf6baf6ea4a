#include "reach.h"

#include "game/level/miravela.h"

namespace levelgen {

namespace {

namespace h = mv::game::heroine;
constexpr double kWeakestExtraSpeed = 1;  // the lowest speed skill
constexpr double kRunSpeed = (h::kBaseMoveSpeed + kWeakestExtraSpeed) * 0.8;
constexpr double kJumpSpeed = h::kBaseJumpSpeed * 0.9;
constexpr double kBoxHalfWidth = 16;  // she stands while her box still overlaps the floor
constexpr double kApexMargin = 32;    // her feet clear the far floor's top by this much
constexpr double kLandingMargin = 48; // and land this far inside its edge

struct Flight {
  double apex = 0;      // height gained at the top of the double jump
  double distance = 0;  // run distance until she comes back down to `climb`
};

// A double jump, the second at the top of the first, running all the way.
Flight flight(double climb) {
  double y = 0, vsp = -kJumpSpeed, x = 0;
  int jumps = 1;
  Flight f;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame > 0 && vsp < h::kFallCap) vsp += h::kGravity;
    if (jumps > 0 && vsp >= 0) { vsp = -kJumpSpeed; --jumps; }
    y -= vsp;
    x += kRunSpeed;
    if (y > f.apex) f.apex = y;
    if (vsp > 0 && y <= climb) break;
  }
  f.distance = x;
  return f;
}

}  // namespace

bool canJump(int gap, int climb) {
  Flight f = flight(climb);
  if (f.apex < climb + kApexMargin) return false;
  return gap - 2 * kBoxHalfWidth + kLandingMargin <= f.distance;
}

int singleJumpClimb() {
  double y = 0, vsp = -kJumpSpeed, apex = 0;
  while (vsp < 0) { y -= vsp; apex = y; vsp += h::kGravity; }
  return int(apex - kApexMargin);
}

}  // namespace levelgen
