// The shape of a track over its form: each section brought to a level of its own against the
// main section, measured on the mix as played (K-weighted, as the loudness of the whole), so
// that the level a section is given holds whatever its parts; a section's build climbs into
// the next. The whole track is normalised after, which keeps these differences.
#pragma once

#include <vector>

#include "compose.h"

namespace synth {

struct SectionLevel {
  double start = 0, seconds = 0;
  double db = 0;           // against the main section's first statement
  bool main = false;       // a statement of the main section (the first is the reference)
  bool breakdown = false;  // `db` under the main section's statements taken together instead
  double build = 0;        // seconds at its end over which it climbs to the next section's level
};

void shapeSections(Stereo& track, const std::vector<SectionLevel>& plan);

}  // namespace synth
