// From a sound's recipe to its samples: short effects from layers of swept tones and noise,
// music tracks composed from a key, a tempo, a chord progression and a band of instruments.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "voices.h"

namespace synth {

// What a track plays, for the sound checker: every note and drum hit with its part.
struct ScoreNote {
  std::string part;  // lead, counter, bass, pad, drums
  double time = 0, seconds = 0;
  int pitch = 0;     // MIDI; for drums the drum's number
};
struct Score {
  int root = 0;
  std::vector<int> scale;  // pitch classes above the root
  double barSeconds = 0;
  std::vector<ScoreNote> notes;
};

// `seconds` samples long, exactly.
Buffer renderEffect(const nlohmann::json& recipe, double seconds);
Buffer renderMusic(const nlohmann::json& recipe, double seconds, Score* score = nullptr);

// Scales the buffer to a comfortable level and softly limits its peaks.
void master(Buffer& b, double volume);

bool writeWav(const std::string& path, const Buffer& b);

}  // namespace synth
