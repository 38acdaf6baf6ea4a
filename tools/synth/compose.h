// From a sound's recipe to its samples: short effects from layers of swept tones and noise,
// music tracks composed from a key, a tempo, a chord progression and a band of instruments.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "voices.h"

namespace synth {

// `seconds` samples long, exactly.
Buffer renderEffect(const nlohmann::json& recipe, double seconds);
Buffer renderMusic(const nlohmann::json& recipe, double seconds);

// Scales the buffer to a comfortable level and softly limits its peaks.
void master(Buffer& b, double volume);

bool writeWav(const std::string& path, const Buffer& b);

}  // namespace synth
