// Build-time sound synthesiser: writes one sound of the manifest as a 16-bit mono WAV.
//   synth MANIFEST SOUND_ID OUT.wav
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "compose.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: synth MANIFEST SOUND_ID OUT.wav\n");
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
  bool music = sound.value("type", std::string("effect")) == "music";
  synth::Buffer b = music ? synth::renderMusic(recipe, seconds) : synth::renderEffect(recipe, seconds);
  synth::master(b, recipe.value("volume", music ? 0.8 : 0.9));
  if (!synth::writeWav(argv[3], b)) {
    std::fprintf(stderr, "synth: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
