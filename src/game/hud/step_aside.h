// On a desktop the on-screen controls step aside: drawn faint while the player last used keys
// or a gamepad, whole again at the first touch or click. The play controls and the map's pad
// share the rule.
#pragma once

namespace mv {
class World;
}

namespace mv::game {

// The share of its alpha a control that steps aside is drawn with.
double controlShare(const World& w);

}  // namespace mv::game
