// Build-time sound synthesiser: writes one sound of the manifest, an effect as a 16-bit mono
// WAV, a music track as stereo Ogg Vorbis.
//   synth MANIFEST SOUND_ID OUT.(wav|ogg)
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "compose.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: synth MANIFEST SOUND_ID OUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json root = nlohmann::json::parse(ss.str(), nullptr, false);
  if (root.is_discarded() || !root.contains("sounds") || !root["sounds"].contains(argv[2])) {
    std::fprintf(stderr, "synth: no sound %s in %s\n", argv[2], argv[1]);
    return 2;
  }
  const nlohmann::json& sound = root["sounds"][argv[2]];
  double seconds = sound.value("length", 1.0);
  nlohmann::json recipe = sound.value("recipe", nlohmann::json::object());
  bool ok;
  if (sound.value("type", std::string("effect")) == "music") {
    synth::Stereo track;
    std::string error;
    if (!synth::renderMusic(recipe, seconds, &track, &error)) {
      std::fprintf(stderr, "synth: %s: %s\n", argv[2], error.c_str());
      return 2;
    }
    ok = synth::writeMusic(argv[3], track, recipe.value("seed", 1u));
  } else {
    synth::Buffer b = synth::renderEffect(recipe, seconds);
    synth::masterEffect(b);
    ok = synth::writeWav(argv[3], b);
  }
  if (!ok) {
    std::fprintf(stderr, "synth: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
