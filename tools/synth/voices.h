// The synthesiser's instruments: each renders one note into a mono float buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// A small deterministic generator (the same recipe always gives the same file).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double uniform() { return (next() & 0xFFFFFF) / double(0x1000000); }  // [0, 1)
  int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }
  float noise() { return float(uniform() * 2 - 1); }

 private:
  uint32_t s_;
};

double midiToHz(double note);

// Adds `buf[start + i] += value` safely.
void mixInto(Buffer& out, const Buffer& note, int64_t start, float gain);

// A pitched note of an instrument: `hz` for `seconds` (the note may ring on past it).
// Known instruments: sine triangle square pulse saw chip marimba koto pluck organ epiano
// bell reed flute strings drone, basses pluckbass sinebass sawbass squarebass.
Buffer playNote(const std::string& instrument, double hz, double seconds, float velocity, Rng& rng);
bool knownInstrument(const std::string& instrument);
std::vector<std::string> instrumentNames();

// Drum hits.
enum class Drum { Kick, Snare, Hat, OpenHat, Clap, Tom, LowTom, Shaker, Rim };
Buffer playDrum(Drum d, float velocity, Rng& rng);

// Band-limited waves (PolyBLEP): `phase` in cycles, `dt` the phase step of one sample. The
// pulse has its mean taken out, so that a narrow pulse carries no DC.
double blepSaw(double phase, double dt);
double blepPulse(double phase, double dt, double duty);

// One-pole filters run over a whole buffer.
void lowpass(Buffer& b, double cutoffHz);
void highpass(Buffer& b, double cutoffHz);

}  // namespace synth
