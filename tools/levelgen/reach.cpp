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
constexpr int kCellPx = 64;

// Her real movement, for the leaps.
constexpr double kRealRun = h::kBaseMoveSpeed + kWeakestExtraSpeed;
constexpr double kRealJump = h::kBaseJumpSpeed;
constexpr int kRouteTakeOff = 8;  // a route's leg over a pit takes off this far before the edge
constexpr int kHeldLate = 4;      // frames past the top a held second jump comes
constexpr int kLeapSpare = 12;    // a held second jump clears a leap from this much further back
constexpr int kFarthestBack = 120;

// Whether she lands on the far floor, the frames run as the game steps her: gravity, the
// jump, the move across (a wall stops her), the move down (a floor's top stops her).
bool lands(int gap, int climb, double back, int late) {
  double x = -back, feet = 0, vsp = 0;
  int air = 0, due = -1, jumps = 2;
  for (int frame = 0; frame < 200; ++frame) {
    bool press = frame == 0;
    if (frame > 0 && jumps == 1) {
      ++air;
      if (air > 2 && vsp >= -1 && due < 0) due = air + late;
      press = due >= 0 && air >= due;
    }
    if (vsp < h::kFallCap) vsp += h::kGravity;
    if (press && jumps > 0) { vsp = -kRealJump; --jumps; }
    bool past = x + kRealRun + kBoxHalfWidth > gap;
    if (past && feet > -climb) return false;  // against the far floor's side
    x += kRealRun;
    if (vsp > 0 && past && feet <= -climb && feet + vsp >= -climb) return true;
    feet += vsp;
    if (feet > 2 * kCellPx) return false;
  }
  return false;
}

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

int takeOffReach(int gap, int climb, int late) {
  int best = -kCellPx - 1;
  for (int back = -kCellPx; back <= kFarthestBack; ++back)
    if (lands(gap, climb, back, late)) best = back;
  return best;
}

bool isLeap(int gap, int climb) {
  return takeOffReach(gap, climb, 0) < kRouteTakeOff && takeOffReach(gap, climb, kHeldLate) >= kRouteTakeOff + kLeapSpare;
}

}  // namespace levelgen
