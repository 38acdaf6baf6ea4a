// The music rule, shared by every music user: called every frame with the user's track.
#pragma once

#include <string_view>

#include "engine/world.h"

namespace mv::game {

// Track numbers of `cancionactual`.
enum Track { kTrackIntro = 1, kTrackDesert, kTrackZombies, kTrackNinjas, kTrackCats, kTrackSpecialCats, kTrackMap, kTrackCity };

// While music is on: if the track is not playing, start it from second 0 when `number` is
// current, otherwise at a random whole second below its length, and make it current.
// While music is off: stop the track.
void musicRule(World& w, std::string_view track, int number);

}  // namespace mv::game
