// How far the heroine can jump at her weakest, with the generator's own safety margins
// (stricter than the validator's, which are stricter than the game).
#pragma once

namespace levelgen {

// Can she cross a gap of `gap` px (floor edge to floor edge) and land `climb` px higher
// (negative: lower) with a double jump?
bool canJump(int gap, int climb);
// Highest climb in px onto an adjacent floor with a single jump (higher needs two).
int singleJumpClimb();

}  // namespace levelgen
