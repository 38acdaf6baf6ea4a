// Progress reported to the game services on every entry to the map: the achievements whose
// thresholds are met, then the eight leaderboard scores.
#pragma once

#include "engine/world.h"

namespace mv::game {

// Posts achievement 9, every achievement whose test holds (in table order) and the eight
// scores, when the service is available; nothing otherwise.
void postProgress(World& w);

}  // namespace mv::game
