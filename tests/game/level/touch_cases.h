// Where the heroine stands beside a cone, and whether E there frees it: touching is what the
// player sees touch. Facing right, her standing figure is drawn from 32 px behind her origin
// (the ponytail) to 20 px ahead of it (the toes); a cone's base is drawn 32 px either side.
#pragma once

namespace touchcases {

struct Case {
  const char* what;
  double dx;      // the cone's x minus hers
  double facing;  // her xscale
  bool freed;
};

inline constexpr Case kBesideACone[] = {
    {"toes over the base's edge by 4 px", 48, 1, true},
    {"ponytail over the base's edge by 8 px", -56, 1, true},
    {"facing away, toes over the base by 4 px", -48, -1, true},
    {"a clear 8 px between toes and base", 60, 1, false},
    {"a clear 8 px, facing away", -60, -1, false},
};

}  // namespace touchcases
