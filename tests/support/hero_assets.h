// Stand-in pictures for the heroine, floor and HUD tests: each is added only when the
// game's manifest lacks it, so the tests run on the real manifest's sizes once it has them.
#pragma once

namespace mvtest {

// Adds the missing pictures and finalises the kind registry again. Safe to call often.
void heroAssets();

}  // namespace mvtest
