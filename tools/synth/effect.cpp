// Effects: each layer is one tone or noise burst, swept from one pitch to another, shaped by
// an attack and a release, optionally filtered, with vibrato or tremolo.
#include <algorithm>
#include <cmath>

#include "compose.h"

namespace synth {

namespace {

// Renders each entry of a recipe's "layers" into its own buffer, then adds it to an output of
// fixed length at the layer's start time. The layers run in array order and draw on one generator
// with a constant seed, so a recipe gives the same noise each time, but adding a noise layer
// changes the noise of those after it.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultAttack = 0.005;
constexpr double kDefaultRelease = 0.05;
constexpr int kEffectSeed = 7;

double num(const nlohmann::json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

// Anything but a two-element array gives {0, 0}, and a zero rate switches vibrato or tremolo off
// in renderLayer.
std::pair<double, double> pairOf(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2) return {0, 0};
  return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

// The phase counts cycles, not radians. An unknown wave name falls through to the sine.
double waveAt(const std::string& wave, double phase, double dt, double duty, Rng& rng) {
  double w = phase - std::floor(phase);
  if (wave == "square") return blepPulse(phase, dt, duty);
  if (wave == "pulse") return blepPulse(phase, dt, 0.25);
  if (wave == "triangle") return w < 0.5 ? 4 * w - 1 : 3 - 4 * w;
  if (wave == "saw") return blepSaw(phase, dt);
  if (wave == "noise") return rng.noise();
  return std::sin(2 * kPi * w);
}

Buffer renderLayer(const nlohmann::json& layer, Rng& rng) {
  const std::string wave = layer.value("wave", std::string("sine"));
  double dur = num(layer, "dur", 0.1);
  double from = num(layer, "from", 440), to = num(layer, "to", from);
  double vol = num(layer, "vol", 0.5), duty = num(layer, "duty", 0.5);
  double attack = num(layer, "attack", kDefaultAttack);
  // A short layer gets a shorter default fade: 0.09 s long, it releases over 0.03 s instead of
  // 0.05.
  double release = num(layer, "release", std::min(kDefaultRelease, dur / 3));
  auto [vibRate, vibDepth] = pairOf(layer, "vibrato");
  auto [tremRate, tremDepth] = pairOf(layer, "tremolo");
  int n = std::max(1, int(dur * kRate));
  Buffer b(static_cast<size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // Equal times give equal ratios: from 400 to 1600 Hz passes 800 halfway. Both ends must be
    // above zero.
    double hz = from * std::pow(to / from, t / dur);  // exponential sweep
    if (vibRate > 0) hz *= 1 + vibDepth * std::sin(2 * kPi * vibRate * t);
    // Summing the phase sample by sample keeps the wave continuous while its pitch moves.
    phase += hz / kRate;
    // The lowest of full level, attack ramp and release ramp wins; the floor of 1e-4 avoids
    // dividing by a zero attack or release.
    double env = std::min({1.0, t / std::max(attack, 1e-4), (dur - t) / std::max(release, 1e-4)});
    // The gain swings between 1 and 1 - tremDepth, so a depth of 0.4 dips to 0.6.
    if (tremRate > 0) env *= 1 - tremDepth * 0.5 * (1 + std::sin(2 * kPi * tremRate * t));
    b[size_t(i)] = float(vol * std::max(0.0, env) * waveAt(wave, phase, hz / kRate, duty, rng));
  }
  if (layer.contains("lowpass")) lowpass(b, num(layer, "lowpass", 20000));
  if (layer.contains("highpass")) highpass(b, num(layer, "highpass", 0));
  if (layer.contains("bandpass")) {
    auto [lo, hi] = pairOf(layer, "bandpass");
    highpass(b, lo);
    lowpass(b, hi);
    lowpass(b, hi);
  }
  return b;
}

}  // namespace

Buffer renderEffect(const nlohmann::json& recipe, double seconds) {
  Buffer out(size_t(std::max(1, int(seconds * kRate))));
  Rng rng(kEffectSeed);
  if (!recipe.contains("layers")) return out;
  for (const auto& layer : recipe["layers"]) {
    Buffer b = renderLayer(layer, rng);
    mixInto(out, b, int64_t(num(layer, "start", 0) * kRate), 1.0f);
  }
  return out;
}

}  // namespace synth
