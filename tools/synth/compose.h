// From a sound's recipe to its samples: short effects from layers of swept tones and noise,
// music tracks composed from a key, a tempo, a chord progression and a band of instruments.
#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "voices.h"

namespace synth {

using Stereo = std::array<Buffer, 2>;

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
  bool keepParts = false;               // when set, each part's own dry mix, and the reverb's
  std::map<std::string, Stereo> parts;  // return as "reverb", before the sections' levels
};

// A track's form as played: each section's letter, start and length in seconds.
struct Section {
  char letter = 'A';
  double start = 0, seconds = 0;
};
std::vector<Section> formOf(const nlohmann::json& recipe);

// `seconds` long, exactly. A track is a loop: its end runs on into its start. A track's
// length must be a whole number of its bars (false and a message in `error` otherwise).
Buffer renderEffect(const nlohmann::json& recipe, double seconds);
bool renderMusic(const nlohmann::json& recipe, double seconds, Stereo* out, std::string* error,
                 Score* score = nullptr);

// DC out, the loudness of its kind, peaks under its ceiling (a track's own, or one lower).
void masterEffect(Buffer& b);
void masterMusic(Stereo& s, double ceiling);

bool writeWav(const std::string& path, const Buffer& b);
bool writeOgg(const std::string& path, const Stereo& s, uint32_t serial);
// A track mastered and written. The encoder can overshoot the limiter on dense highs: the file
// is read back and, where a peak passes the track's ceiling by more than a little, mastered
// again under a lower one.
bool writeMusic(const std::string& path, const Stereo& track, uint32_t serial);

}  // namespace synth
