// The mix of a track: each note placed in the stereo field (an equal-power pan, and for some
// parts a quieter copy a few milliseconds later on the other side of the centre), a send into
// a room reverb whose two sides are built of different delay lines, and a low pass that closes
// over a breakdown and opens over its build. The bass and the kick stay in the centre, and
// their share of the energy is held under a ceiling so that they do not take over the mix.
// The track is a loop: what rings past its end is wrapped onto its start.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "compose.h"

namespace synth {

// Where a part sits.
struct Place {
  double pan = 0;        // -1 left .. 1 right
  double send = 0;       // into the reverb
  double echoDelay = 0;  // seconds, a quieter copy of the part elsewhere in the field
  double echoGain = 0, echoPan = 0;
  bool low = false;      // the bass and the kick: in the centre, dry, their share of the mix held down
};

// The low pass over a breakdown: at `fromHz` from `start`, opening from `rise` to fully open
// at `end` (seconds into the track).
struct Sweep {
  double start = 0, rise = 0, end = 0, fromHz = 0;
};

class Mix {
 public:
  // `frames` long, room for the tails; the score, when given, is told every note (and keeps
  // each part's own dry mix when it asks for them).
  Mix(size_t frames, Score* score);
  void add(const char* part, const Buffer& note, double t, float gain, const Place& place, bool swept = true);
  void note(const char* part, double t, double len, int pitch);
  void addSweep(const Sweep& s) { sweeps_.push_back(s); }
  // The dry mix and the reverb's return, the tails wrapped, `total` frames long.
  Stereo finish(size_t total);

 private:
  Buffer swept(const Buffer& note, int64_t at) const;
  Stereo dry_;
  Buffer low_, send_;
  Score* score_;
  std::vector<Sweep> sweeps_;
  std::set<std::string> lowParts_;
};

}  // namespace synth
