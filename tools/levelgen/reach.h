// How far the heroine can jump at her weakest, with the generator's own safety margins
// (stricter than the validator's, which are stricter than the game).
#pragma once

namespace levelgen {

// Can she cross a gap of `gap` px (floor edge to floor edge) and land `climb` px higher
// (negative: lower) with a double jump?
bool canJump(int gap, int climb);
// Highest climb in px onto an adjacent floor with a single jump (higher needs two).
int singleJumpClimb();

// The farthest take-off behind a pit's edge (her x, px before it) from which her real double
// jump still lands on the far floor, `gap` px on and `climb` px higher, her second jump
// `late` frames after the top of the first; below -kCell when none does.
int takeOffReach(int gap, int climb, int late);
// A leap: from the take-off the routes use over a pit, she clears it only with her second
// jump held past the top of the first, and so held with room to spare.
bool isLeap(int gap, int climb);

}  // namespace levelgen
