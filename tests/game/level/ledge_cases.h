// Where the heroine stands at rest by a ledge's end, and whether she stays on it: she stands
// while her feet as drawn are over the floor and falls once they are not. Standing, her feet
// are drawn from 11 px behind her origin (the heel) to 15 px ahead of it (the toes).
#pragma once

namespace ledgecases {

struct Case {
  const char* what;
  double past;    // her x minus the ledge's end, outward
  double facing;  // 1 toward the drop, -1 her back to it
  bool stands;
};

inline constexpr Case kAtALedgesEnd[] = {
    {"toward the drop, the heel's last pixel on the floor", 10, 1, true},
    {"toward the drop, the heel 6 px past the end", 17, 1, false},
    {"toward the drop, 15 px of air under the heel", 26, 1, false},
    {"her back to the drop, the toes' last pixel on the floor", 14, -1, true},
    {"her back to the drop, the toes 2 px past the end", 17, -1, false},
};

}  // namespace ledgecases
