/*
 * Renders single notes and drum hits as sample buffers at `kRate`. `playNote` looks a name up in a
 * table of makers; a maker runs an oscillator, a plucked string, FM or summed harmonics, often
 * followed by `lowpass`, and returns a buffer that usually outlasts the held time by a release or
 * ring. `playDrum` builds its hits from a falling tone, filtered noise or both, and `mixInto` adds
 * one buffer into another. The caller's `Rng` is shared by the plucks, the flute and the drums, so
 * the order of calls changes what each one sounds like.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kPluckExcitation = 0.9;  // peak of a pluck's starting shape

// Times are in seconds, `sustain` is a level from 0 to 1. The instruments fill this by position,
// so reordering the fields would change their sound without a compile error.
struct Envelope {
  double attack = 0.005, decay = 0.1, sustain = 0.8, release = 0.08;
  // Level at time t for a note held `held` seconds.
  double at(double t, double held) const {
    double level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / decay;
    else level = sustain;
    if (t > held) {
      // The release starts from the level actually reached, so a note let go during its attack
      // doesn't jump. Passing `held + 1` keeps the inner call out of this branch, so the recursion
      // is one deep. With attack 0.25, release 0.4 and held 0.1, the level at release is 0.4, and
      // at t = 0.3 it is 0.2.
      double heldLevel = at(held, held + 1);
      double r = (t - held) / release;
      level = r >= 1 ? 0 : heldLevel * (1 - r);
    }
    return level;
  }
};

// Exponential decay envelope with a short attack (struck and plucked instruments).
double struck(double t, double attack, double halfLife) {
  double a = t < attack ? t / attack : 1;
  return a * std::exp2(-t / halfLife);
}

// Uses floor rather than a cast so that negative phases also land in 0..1: -0.25 gives 0.75.
double wrap(double p) { return p - std::floor(p); }
// The polynomial step residual: subtracted at a wave's jumps, it takes out what would alias.
double blep(double t, double dt) {
  // `t` is the wrapped phase and `dt` the phase step of one sample, so the correction is zero
  // except within one sample of the jump. It is -1 right at the jump and nears +1 just before it,
  // which brings both sides of a step from 1 to -1 to the middle.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
double saw(double p, double dt) { return blepSaw(p, dt); }
double square(double p, double dt, double duty = 0.5) { return blepPulse(p, dt, duty); }
// Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has corners but no jumps, so it goes
// without the step residual.
double triangle(double p) {
  double w = wrap(p);
  return w < 0.5 ? 4 * w - 1 : 3 - 4 * w;
}

// At least one sample, so the buffers sized from it are not empty even for a zero length.
int samplesFor(double seconds) { return std::max(1, int(seconds * kRate)); }

// An oscillator with an ADSR envelope and an optional vibrato. The wave is given its phase and
// the phase step of the sample, for band limiting.
Buffer oscillator(double hz, double seconds, float vel, const Envelope& env,
                  const std::function<double(double, double)>& wave, double vibratoHz = 0, double vibratoDepth = 0,
                  double vibratoDelay = 0.15) {
  int n = samplesFor(seconds + env.release);
  Buffer b(static_cast<size_t>(n));
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double f = hz;
    if (vibratoHz > 0 && t > vibratoDelay) f *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    // Phase is summed step by step, not computed as f * t, so the vibrato bends the pitch without
    // making the wave jump. It is left unwrapped: waves that scale it for detuning, such as p *
    // 1.004, would otherwise break at each cycle.
    phase += f / kRate;
    b[size_t(i)] = float(vel * env.at(t, seconds) * wave(phase, f / kRate));
  }
  return b;
}

// Karplus-Strong plucked string; `brightness` 0..1 sets how slowly the highs fade.
Buffer pluck(double hz, double seconds, float vel, double brightness, double ring, Rng& rng) {
  int n = samplesFor(seconds + ring);
  // The line holds one period in whole samples, so its length sets the pitch. The floor of 2 keeps
  // it from being empty when `hz` is very high.
  int period = std::max(2, int(kRate / hz));
  std::vector<float> line(static_cast<size_t>(period));
  // The excitation: noise softened by two low passes (brighter strings keep more highs), its
  // mean taken out and brought back to full level, so the attack is a pluck and not a hiss.
  double cutoff = std::min(kRate * 0.45, hz * (4 + 12 * brightness));
  double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
  float y1 = 0, y2 = 0;
  // The first round only settles the two filters from zero; the second overwrites the line with
  // their settled output. This takes two random draws per sample of the period, so the pitch
  // decides how far `rng` moves on.
  for (int warm = 0; warm < 2; ++warm)
    for (auto& v : line) {
      y1 += float(a) * (rng.noise() - y1);
      y2 += float(a) * (y1 - y2);
      v = y2;
    }
  // The tiny starting peak avoids a division by zero if the line comes out flat.
  double mean = 0, top = 1e-9;
  for (float v : line) mean += v;
  mean /= double(line.size());
  for (auto& v : line) top = std::max(top, std::fabs(v - mean));
  for (auto& v : line) v = float((v - mean) / top * kPluckExcitation);
  Buffer b(static_cast<size_t>(n));
  size_t idx = 0;
  float prev = 0;
  // Weight of the current sample against the one before it: brightness 0 gives 0.5, a plain
  // average that dulls quickly, while 0.9 gives 0.9455 and keeps the highs longer.
  double damp = 0.5 + 0.5 * brightness * 0.99;
  for (int i = 0; i < n; ++i) {
    float cur = line[idx];
    float next = float(damp * cur + (1 - damp) * prev);
    prev = cur;
    // Each trip round the line loses a further 0.4%, so the level halves after about 173 trips.
    // High notes make more trips a second and therefore die away sooner.
    line[idx] = next * 0.996f;
    idx = (idx + 1) % line.size();
    double t = double(i) / kRate;
    // The string keeps decaying by itself; this straight fade brings it to zero by the end of the
    // buffer, so the note doesn't stop with a click.
    double tail = t > seconds ? std::max(0.0, 1 - (t - seconds) / ring) : 1;
    b[size_t(i)] = float(vel * cur * tail);
  }
  return b;
}

// Two-operator FM (electric piano, bells).
Buffer fm(double hz, double seconds, float vel, double ratio, double index, double indexHalfLife,
          double halfLife, double ring) {
  int n = samplesFor(seconds + ring);
  Buffer b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    // The modulation depth decays on its own half life, so a note begins bright and turns towards
    // a plain sine. A ratio that isn't whole, such as the bell's 3.5, puts the overtones off the
    // harmonic series.
    double idx = index * std::exp2(-t / indexHalfLife);
    double mod = idx * std::sin(kTwoPi * hz * ratio * t);
    double tail = t > seconds ? std::max(0.0, 1 - (t - seconds) / ring) : 1;
    b[size_t(i)] = float(vel * struck(t, 0.002, halfLife) * tail * std::sin(kTwoPi * hz * t + mod));
  }
  return b;
}

// Harmonics summed; each from the one below by the angle-sum rule, one sine and one cosine a sample.
Buffer additive(double hz, double seconds, float vel, const Envelope& env, const std::vector<double>& partials) {
  return oscillator(hz, seconds, vel, env, [&](double p, double) {
    double s1 = std::sin(kTwoPi * p), c1 = std::cos(kTwoPi * p), sk = s1, ck = c1, s = 0;
    for (double amount : partials) {
      s += amount * sk;
      // `next` must be taken before `ck` changes, as both updates need the old sine and cosine.
      // Starting afresh from sin and cos at every sample keeps rounding errors from building up
      // over the note.
      double next = sk * c1 + ck * s1;
      ck = ck * c1 - sk * s1, sk = next;
    }
    return s;
  });
}

Buffer marimba(double hz, double seconds, float vel) {
  // The held time only sets the length, not the decay, and stops counting at 0.6 s. The longest
  // note is thus 1.1 s, by when the fundamental is down to about 1.4%.
  int n = samplesFor(std::min(seconds, 0.6) + 0.5);
  Buffer b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double s = std::sin(kTwoPi * hz * t) * struck(t, 0.001, 0.18) +
               0.35 * std::sin(kTwoPi * hz * 4 * t) * struck(t, 0.001, 0.03) +
               0.15 * std::sin(kTwoPi * hz * 10 * t) * struck(t, 0.0005, 0.008);
    b[size_t(i)] = float(vel * s);
  }
  return b;
}

Buffer flute(double hz, double seconds, float vel, Rng& rng) {
  Envelope env{0.06, 0.1, 0.85, 0.12};
  Buffer b = oscillator(hz, seconds, vel, env,
                        [](double p, double) { return std::sin(kTwoPi * p) + 0.2 * std::sin(2 * kTwoPi * p); }, 5.0, 0.006,
                        0.2);
  // A little breath.
  float lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    lp += 0.2f * (rng.noise() - lp);
    double t = double(i) / kRate;
    // The breath follows the tone's own envelope, so it swells and fades with it and is silent at
    // the end of the release.
    b[i] += float(vel * 0.06 * lp * env.at(t, seconds));
  }
  return b;
}

Buffer strings(double hz, double seconds, float vel) {
  Envelope env{0.25, 0.2, 0.8, 0.4};
  // Three saws, two of them detuned by 0.4% either way, with offsets that keep their jumps from
  // lining up at the start. `dt` is scaled with the phase so that each residual fits its own saw's
  // step.
  Buffer b = oscillator(hz, seconds, vel, env, [](double p, double dt) {
    return (saw(p, dt) + saw(p * 1.004 + 0.3, dt * 1.004) + saw(p * 0.996 + 0.6, dt * 0.996)) / 3;
  }, 5.5, 0.003, 0.3);
  // The cutoff follows the pitch up to a ceiling: 880 Hz at a 220 Hz note, 4000 Hz from 1000 Hz
  // upwards. The second pass steepens the slope.
  lowpass(b, std::min(4000.0, hz * 4));
  lowpass(b, std::min(5000.0, hz * 6));
  return b;
}

Buffer reed(double hz, double seconds, float vel) {
  Envelope env{0.03, 0.1, 0.8, 0.1};
  Buffer b = oscillator(hz, seconds, vel, env, [](double p, double dt) { return 0.6 * saw(p, dt) + 0.4 * square(p, dt, 0.3); }, 6.0,
                        0.012, 0.12);
  lowpass(b, std::min(3000.0, hz * 5));
  return b;
}

using Maker = std::function<Buffer(double hz, double seconds, float vel, Rng& rng)>;

// Built on the first call and kept for the whole run, so references and iterators into it stay
// valid. The keys are the public instrument names, and "sine" must stay because `playNote` falls
// back on it.
const std::map<std::string, Maker>& instruments() {
  static const std::map<std::string, Maker> table = {
      {"sine", [](double hz, double s, float v, Rng&) {
         return oscillator(hz, s, v, {0.01, 0.1, 0.8, 0.08}, [](double p, double) { return std::sin(kTwoPi * p); });
       }},
      {"triangle", [](double hz, double s, float v, Rng&) {
         return oscillator(hz, s, v, {0.005, 0.1, 0.7, 0.06}, [](double p, double) { return triangle(p); });
       }},
      {"square", [](double hz, double s, float v, Rng&) {
         Buffer b = oscillator(hz, s, v * 0.6f, {0.005, 0.1, 0.7, 0.05}, [](double p, double dt) { return square(p, dt); });
         lowpass(b, 5000);
         return b;
       }},
      {"pulse", [](double hz, double s, float v, Rng&) {
         Buffer b = oscillator(hz, s, v * 0.6f, {0.005, 0.15, 0.6, 0.06}, [](double p, double dt) { return square(p, dt, 0.25); },
                               6, 0.008, 0.25);
         lowpass(b, 5000);
         return b;
       }},
      {"chip", [](double hz, double s, float v, Rng&) {
         Buffer b = oscillator(hz, s, v * 0.55f, {0.002, 0.08, 0.5, 0.03}, [](double p, double dt) { return square(p, dt, 0.125); });
         lowpass(b, 6000);
         return b;
       }},
      {"saw", [](double hz, double s, float v, Rng&) {
         Buffer b = oscillator(hz, s, v * 0.6f, {0.01, 0.1, 0.7, 0.08}, [](double p, double dt) { return saw(p, dt); });
         lowpass(b, 3500);
         return b;
       }},
      {"marimba", [](double hz, double s, float v, Rng&) { return marimba(hz, s, v); }},
      {"koto", [](double hz, double s, float v, Rng& r) { return pluck(hz, s, v, 0.9, 0.5, r); }},
      {"pluck", [](double hz, double s, float v, Rng& r) { return pluck(hz, s, v, 0.6, 0.3, r); }},
      {"organ", [](double hz, double s, float v, Rng&) {
         return additive(hz, s, v * 0.6f, {0.01, 0.05, 0.9, 0.05}, {1.0, 0.5, 0.3, 0.15});
       }},
      {"epiano", [](double hz, double s, float v, Rng&) { return fm(hz, s, v, 1.0, 1.8, 0.25, 0.6, 0.25); }},
      {"bell", [](double hz, double s, float v, Rng&) { return fm(hz, s, v * 0.8f, 3.5, 2.5, 0.4, 0.7, 0.8); }},
      {"reed", [](double hz, double s, float v, Rng&) { return reed(hz, s, v); }},
      {"flute", [](double hz, double s, float v, Rng& r) { return flute(hz, s, v, r); }},
      {"strings", [](double hz, double s, float v, Rng&) { return strings(hz, s, v); }},
      {"drone", [](double hz, double s, float v, Rng&) {
         // The second saw is 0.3% sharp, so the two beat slowly: at 100 Hz, about once in 3.3 s.
         Buffer b = oscillator(hz, s, v * 0.5f, {0.4, 0.2, 0.9, 0.5},
                               [](double p, double dt) { return 0.5 * saw(p, dt) + 0.5 * saw(p * 1.003 + 0.25, dt * 1.003); });
         lowpass(b, 900);
         return b;
       }},
      {"pluckbass", [](double hz, double s, float v, Rng& r) {
         Buffer b = pluck(hz, s, v * 1.2f, 0.4, 0.12, r);
         lowpass(b, 1200);
         return b;
       }},
      {"sinebass", [](double hz, double s, float v, Rng&) {
         return additive(hz, s, v, {0.01, 0.2, 0.8, 0.08}, {1.0, 0.25, 0.08});
       }},
      {"sawbass", [](double hz, double s, float v, Rng&) {
         Buffer b = oscillator(hz, s, v * 0.7f, {0.005, 0.15, 0.6, 0.05}, [](double p, double dt) { return saw(p, dt); });
         lowpass(b, 700);
         lowpass(b, 1200);
         return b;
       }},
      {"squarebass", [](double hz, double s, float v, Rng&) {
         Buffer b = oscillator(hz, s, v * 0.6f, {0.003, 0.1, 0.6, 0.04}, [](double p, double dt) { return square(p, dt); });
         lowpass(b, 900);
         return b;
       }},
  };
  return table;
}

}  // namespace

// Takes a running phase in cycles, and `dt` as cycles per sample. At the wrap the raw value is -1
// and the residual -1, so the result is 0, halfway through the jump.
double blepSaw(double phase, double dt) {
  double w = wrap(phase);
  return 2 * w - 1 - blep(w, dt);
}

// The wave rises at phase 0 and falls at `duty`; the shifted wrap moves that second edge to 0 so
// one residual serves both. Subtracting 2 * duty - 1 removes the constant offset of an uneven
// pulse: at duty 0.25 the levels are 1.5 and -0.5, which average to zero.
double blepPulse(double phase, double dt, double duty) {
  double w = wrap(phase);
  double v = (w < duty ? 1 : -1) + blep(w, dt) - blep(wrap(w + 1 - duty), dt);
  return v - (2 * duty - 1);
}

// Equal temperament from A at note 69: 81 gives 880 Hz. Fractions of a note are allowed.
double midiToHz(double note) { return 440.0 * std::exp2((note - 69) / 12); }

// Adds to what `out` already holds and doesn't grow it. A negative start drops the beginning of
// the note, so -100 skips 100 samples, and whatever passes the end is cut; the signed index is
// what lets the first test work.
void mixInto(Buffer& out, const Buffer& note, int64_t start, float gain) {
  for (size_t i = 0; i < note.size(); ++i) {
    int64_t j = start + int64_t(i);
    if (j < 0) continue;
    if (j >= int64_t(out.size())) break;
    out[size_t(j)] += note[i] * gain;
  }
}

bool knownInstrument(const std::string& instrument) { return instruments().count(instrument) > 0; }

std::vector<std::string> instrumentNames() {
  std::vector<std::string> names;
  for (const auto& [name, maker] : instruments()) names.push_back(name);
  return names;
}

// An unknown name plays as a sine and gives no error, so a caller that wants to reject one has to
// ask `knownInstrument` first.
Buffer playNote(const std::string& instrument, double hz, double seconds, float velocity, Rng& rng) {
  auto it = instruments().find(instrument);
  if (it == instruments().end()) return instruments().at("sine")(hz, seconds, velocity, rng);
  return it->second(hz, seconds, velocity, rng);
}

Buffer playDrum(Drum d, float vel, Rng& rng) {
  auto tone = [&](double seconds, double f0, double f1, double fall, double half, double noiseMix, double noiseHalf) {
    int n = samplesFor(seconds);
    Buffer b(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
      double t = double(i) / kRate;
      // The pitch drops exponentially from `f0` towards `f1`, with `fall` as the time constant:
      // the kick goes from 160 Hz to about 87 Hz after 0.03 s.
      double f = f1 + (f0 - f1) * std::exp(-t / fall);
      phase += f / kRate;
      // A noise value is drawn even when `noiseMix` is 0, as in the snare's tone; skipping it
      // would shift the random sequence for everything played after.
      double s = std::sin(kTwoPi * phase) * struck(t, 0.001, half) + noiseMix * rng.noise() * struck(t, 0.001, noiseHalf);
      b[size_t(i)] = float(vel * s);
    }
    return b;
  };
  auto noise = [&](double seconds, double half, double hp) {
    int n = samplesFor(seconds);
    Buffer b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) b[size_t(i)] = float(vel * rng.noise() * struck(double(i) / kRate, 0.001, half));
    highpass(b, hp);
    return b;
  };
  switch (d) {
    case Drum::Kick: return tone(0.35, 160, 45, 0.03, 0.08, 0.05, 0.005);
    case Drum::Snare: {
      Buffer b = tone(0.25, 260, 180, 0.02, 0.04, 0.0, 0.05);
      Buffer n = noise(0.25, 0.05, 1500);
      mixInto(b, n, 0, 0.8f);
      return b;
    }
    case Drum::Clap: {
      Buffer b = noise(0.25, 0.04, 1000);
      Buffer late = noise(0.2, 0.05, 1200);
      // The second burst comes 12 ms after the first and ends at 0.212 s, inside the 0.25 s
      // buffer, so `mixInto` cuts nothing off.
      mixInto(b, late, int64_t(0.012 * kRate), 0.8f);
      return b;
    }
    case Drum::Hat: return noise(0.06, 0.012, 7000);
    case Drum::OpenHat: return noise(0.3, 0.08, 6000);
    case Drum::Shaker: {
      Buffer b = noise(0.09, 0.025, 5000);
      // A ramp over the first 300 samples softens the 1 ms attack; the bound by the buffer's size
      // matters at low sample rates.
      for (size_t i = 0; i < std::min<size_t>(b.size(), 300); ++i) b[i] *= float(i) / 300;
      return b;
    }
    case Drum::Tom: return tone(0.3, 330, 210, 0.05, 0.09, 0.1, 0.01);
    case Drum::LowTom: return tone(0.6, 120, 70, 0.08, 0.18, 0.15, 0.02);
    case Drum::Rim: return tone(0.05, 1700, 1600, 0.01, 0.008, 0.3, 0.004);
  }
  return {};
}

// One-pole filter, in place. Its state starts at zero on every call, so a sound has to be filtered
// whole, not in pieces.
void lowpass(Buffer& b, double cutoffHz) {
  double a = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
  float y = 0;
  for (auto& v : b) {
    y += float(a) * (v - y);
    v = y;
  }
}

// Takes away what the same one-pole low pass would keep, so a constant offset dies out and the
// fast changes remain.
void highpass(Buffer& b, double cutoffHz) {
  double a = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
  float y = 0;
  for (auto& v : b) {
    y += float(a) * (v - y);
    v -= y;
  }
}

}  // namespace synth
