// The HUD set: what a creator makes, each control only if none of its kind exists.
#pragma once

#include "engine/world.h"

namespace mv::game {

enum class HudSet {
  Level,  // portrait, pad, E, jump, shoot, strike, leave
  City,   // as Level without leave, plus money and cone counters
  Field,  // tutorial fields and the city site: pad, E, jump
  Story,  // the opening story: E alone
};

void makeHudSet(World& w, HudSet set);

// The end-animation button of the city's closing animation, at its point, if none exists.
void makeEndAnimationButton(World& w);

}  // namespace mv::game
