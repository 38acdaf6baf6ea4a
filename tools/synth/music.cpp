// Music: a track is a form of sections (each a chord progression played twice, eight bars),
// repeated until the track's length. A seeded melody per section (so a section sounds the
// same each time it comes back), a bass line, a pad and a drum pattern in the area's style.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "compose.h"

namespace synth {

namespace {

constexpr int kStepsPerBeat = 4;     // sixteenth notes
constexpr int kSectionRepeats = 2;   // each progression is played twice per section
constexpr int kIntroBars = 2;        // drums and bass alone at the start
constexpr double kFadeOut = 2.5;     // seconds
constexpr double kFadeIn = 0.02;
constexpr float kLeadGain = 0.32f, kBassGain = 0.42f, kPadGain = 0.13f, kDrumGain = 0.38f;
constexpr double kReverbWet = 0.22;
constexpr int kMelodyOctaves2 = 3;   // the melody spans one and a half octaves of its scale
constexpr int kHighestLowNote = 62;  // the melody's lowest note stays at or below D4
constexpr int kHighestLift = 62;     // melodies starting above this note are not lifted an octave

struct Mode {
  std::vector<int> chordScale;   // seven notes: chords are stacked in thirds on it
  std::vector<int> melodyScale;  // the notes the melody walks on
};

const std::map<std::string, Mode>& modes() {
  static const std::map<std::string, Mode> table = {
      {"major", {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 11}}},
      {"minor", {{0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 10}}},
      {"dorian", {{0, 2, 3, 5, 7, 9, 10}, {0, 2, 3, 5, 7, 9, 10}}},
      {"phrygian", {{0, 1, 3, 5, 7, 8, 10}, {0, 1, 3, 5, 7, 8, 10}}},
      {"harmonic", {{0, 2, 3, 5, 7, 8, 11}, {0, 2, 3, 5, 7, 8, 11}}},
      {"mixolydian", {{0, 2, 4, 5, 7, 9, 10}, {0, 2, 4, 5, 7, 9, 10}}},
      {"lydian", {{0, 2, 4, 6, 7, 9, 11}, {0, 2, 4, 6, 7, 9, 11}}},
      {"pentatonic", {{0, 2, 4, 5, 7, 9, 11}, {0, 2, 4, 7, 9}}},
      {"in", {{0, 1, 3, 5, 7, 8, 10}, {0, 1, 5, 7, 8}}},
  };
  return table;
}

struct Song {
  double tempo = 110;
  int root = 48;
  Mode mode;
  int beats = 4;
  uint32_t seed = 1;
  std::map<std::string, std::vector<int>> sections;
  std::string form = "A";
  std::string lead = "square", bass = "sinebass", pad = "none", drums = "rock";
  double density = 0.7, swing = 0;
  double stepSeconds() const { return 60.0 / tempo / kStepsPerBeat; }
  int stepsPerBar() const { return beats * kStepsPerBeat; }
};

Song readSong(const nlohmann::json& r) {
  Song s;
  s.tempo = r.value("tempo", 110.0);
  s.root = r.value("root", 48);
  auto m = modes().find(r.value("mode", std::string("major")));
  s.mode = m != modes().end() ? m->second : modes().at("major");
  s.beats = std::clamp(r.value("beats", 4), 2, 7);
  s.seed = r.value("seed", 1u);
  if (r.contains("sections"))
    for (auto it = r["sections"].begin(); it != r["sections"].end(); ++it)
      s.sections[it.key()] = it.value().get<std::vector<int>>();
  if (s.sections.empty()) s.sections["A"] = {1, 4, 5, 1};
  s.form = r.value("form", std::string("A"));
  s.lead = r.value("lead", s.lead);
  s.bass = r.value("bass", s.bass);
  s.pad = r.value("pad", s.pad);
  s.drums = r.value("drums", s.drums);
  s.density = r.value("density", s.density);
  s.swing = r.value("swing", s.swing);
  return s;
}

// Pitch of the n-th note of a seven-note scale (n may leave the octave).
int scaleNote(const std::vector<int>& scale, int n) {
  int size = int(scale.size());
  int oct = int(std::floor(double(n) / size));
  return scale[size_t(n - oct * size)] + 12 * oct;
}

// The three pitch classes of the triad on a degree (1-based).
std::vector<int> chordOf(const Song& s, int degree) {
  int d = degree - 1;
  return {scaleNote(s.mode.chordScale, d), scaleNote(s.mode.chordScale, d + 2), scaleNote(s.mode.chordScale, d + 4)};
}

// Whether a note (in semitones above the tonic, any octave) belongs to the chord.
bool inChord(const std::vector<int>& chord, int interval) {
  for (int c : chord)
    if (((interval - c) % 12 + 12) % 12 == 0) return true;
  return false;
}

struct Note {
  int step;     // from the start of the section
  int length;   // in steps
  int pitch;    // MIDI
  float velocity;
};

// One bar's rhythm: (start step, length in steps) pairs.
std::vector<std::pair<int, int>> barRhythm(const Song& s, Rng& rng, bool closing) {
  int bar = s.stepsPerBar();
  std::vector<std::pair<int, int>> r;
  if (closing) {
    r.push_back({0, s.beats == 3 ? 4 : 6});
    r.push_back({s.beats == 3 ? 4 : 8, bar - (s.beats == 3 ? 4 : 8)});
    return r;
  }
  int step = 0;
  while (step < bar) {
    double roll = rng.uniform();
    int len;
    if (roll < s.density * 0.45) len = 2;          // eighths
    else if (roll < s.density * 0.6) len = 1;      // a sixteenth pickup
    else if (roll < 0.8) len = 4;                  // quarters
    else len = 6;                                  // dotted quarter
    if (len == 1 && step % 2 == 0) len = 2;        // sixteenths only off the beat pairs
    len = std::min(len, bar - step);
    bool rest = rng.uniform() > 0.35 + 0.6 * s.density && step != 0;
    if (!rest) r.push_back({step, len});
    step += len;
  }
  return r;
}

// The melody of a section: eight bars, the first phrase answered by the last.
std::vector<Note> composeMelody(const Song& s, const std::vector<int>& progression, uint32_t seed) {
  Rng rng(seed);
  int bars = int(progression.size()) * kSectionRepeats;
  int bar = s.stepsPerBar();
  const auto& scale = s.mode.melodyScale;
  int size = int(scale.size());
  int low = s.root + 12 > kHighestLowNote ? s.root : s.root + 12;
  const int span = int(scale.size()) * kMelodyOctaves2 / 2;  // scale steps above `low`
  int idx = size;  // start around the octave above the tonic
  int direction = 1;
  std::vector<std::vector<Note>> byBar(static_cast<size_t>(bars));
  for (int b = 0; b < bars; ++b) {
    // The second half repeats the opening phrase, then closes differently.
    if (b >= bars / 2 && b < bars / 2 + 2 && b - bars / 2 < int(byBar.size())) {
      for (Note n : byBar[size_t(b - bars / 2)]) {
        n.step += (bars / 2) * bar;
        byBar[size_t(b)].push_back(n);
      }
      continue;
    }
    const std::vector<int> chord = chordOf(s, progression[size_t(b) % progression.size()]);
    bool closing = b == bars - 1 || b == bars / 2 - 1;
    for (auto [start, len] : barRhythm(s, rng, closing)) {
      bool strong = start % (kStepsPerBeat * 2) == 0 || closing;
      if (strong) {
        // Nearest chord tone to where the line is, sometimes a leap.
        int best = idx, bestDist = 99;
        for (int k = 0; k <= span; ++k) {
          int dist = std::abs(k - idx) + (rng.uniform() < 0.25 ? rng.below(3) : 0);
          if (inChord(chord, scaleNote(scale, k)) && dist < bestDist) best = k, bestDist = dist;
        }
        idx = best;
      } else {
        if (rng.uniform() < 0.3) direction = -direction;
        idx += direction * (rng.uniform() < 0.75 ? 1 : 2);
      }
      if (idx < 0) idx = 1, direction = 1;
      if (idx > span) idx = span - 1, direction = -1;
      float vel = strong ? 0.9f : 0.7f + 0.15f * float(rng.uniform());
      byBar[size_t(b)].push_back({b * bar + start, len, low + scaleNote(scale, idx), vel});
    }
    if (b == bars - 1 && !byBar[size_t(b)].empty()) {
      // The section ends on the tonic (or the chord's root) for a sense of arrival.
      // The octave of the tonic (or of the chord's root) nearest the line.
      int home = inChord(chord, 0) ? 0 : chord[0] % 12;
      int last = byBar[size_t(b)].back().pitch;
      int tonic = low + home + (std::abs(low + home + 12 - last) < std::abs(low + home - last) ? 12 : 0);
      byBar[size_t(b)].back().pitch = tonic;
    }
  }
  std::vector<Note> out;
  for (auto& v : byBar) out.insert(out.end(), v.begin(), v.end());
  (void)size;
  return out;
}

// Bass steps for a bar: (step, length, interval above the chord root).
std::vector<std::array<int, 3>> bassPattern(const Song& s) {
  int bar = s.stepsPerBar();
  if (s.beats == 3) return {{0, 4, 0}, {4, 4, 7}, {8, 4, 12}};
  if (s.bass == "sawbass") {
    std::vector<std::array<int, 3>> p;
    for (int st = 0; st < bar; st += 2) p.push_back({st, 2, st >= bar - 4 ? 7 : 0});
    return p;
  }
  if (s.bass == "squarebass") {
    std::vector<std::array<int, 3>> p;
    for (int st = 0; st < bar; st += 2) p.push_back({st, 2, (st / 2) % 2 ? 12 : 0});
    return p;
  }
  if (s.bass == "sinebass") return {{0, 6, 0}, {6, 2, 0}, {8, 8, 7}};
  return {{0, 3, 0}, {6, 2, 0}, {8, 4, 7}, {12, 2, 0}, {14, 2, 12}};
}

struct DrumHit {
  Drum drum;
  float velocity;
};

// Sixteen-step patterns: for each drum, a string with 'x' (accent), 'o' (normal), '.' (none).
const std::map<std::string, std::vector<std::pair<Drum, std::string>>>& drumStyles() {
  static const std::map<std::string, std::vector<std::pair<Drum, std::string>>> table = {
      {"rock", {{Drum::Kick, "x.......x.o....."}, {Drum::Snare, "....x.......x..."}, {Drum::Hat, "o.o.o.o.o.o.o.o."}}},
      {"disco",
       {{Drum::Kick, "x...x...x...x..."}, {Drum::Clap, "....x.......x..."}, {Drum::OpenHat, "..o...o...o...o."},
        {Drum::Hat, "o...o...o...o..."}}},
      {"calypso",
       {{Drum::Kick, "x.....o.x.....o."}, {Drum::Rim, "...o..o...o.o..."}, {Drum::Shaker, "oooooooooooooooo"}}},
      {"tabla",
       {{Drum::Tom, "x..o..o...o....."}, {Drum::LowTom, "........x......."}, {Drum::Rim, "............o.o."},
        {Drum::Shaker, "..o...o...o...o."}}},
      {"taiko", {{Drum::LowTom, "x.......x......."}, {Drum::Tom, "......o.....o.o."}, {Drum::Rim, "....o.......o..."}}},
      {"march",
       {{Drum::Kick, "x.......x......."}, {Drum::Snare, "....x.......x.oo"}, {Drum::Hat, "o...o...o...o..."}}},
      {"shuffle",
       {{Drum::Kick, "x.......x.o....."}, {Drum::Snare, "....o.......o..."}, {Drum::Hat, "o.o.o.o.o.o.o.o."}}},
      {"soft", {{Drum::Kick, "x..........."}, {Drum::Shaker, "....o...o..."}, {Drum::Rim, "........o..."}}},
      {"none", {}},
  };
  return table;
}

double stepTime(const Song& s, int step) {
  double t = step * s.stepSeconds();
  if (s.swing > 0 && step % 2 == 1) t += s.swing * s.stepSeconds();
  return t;
}

struct Mix {
  Buffer lead, bass, pad, drums;
  Score* score = nullptr;
  explicit Mix(size_t n) : lead(n), bass(n), pad(n), drums(n) {}
  void note(const char* part, double t, double len, int pitch) {
    if (score) score->notes.push_back({part, t, len, pitch});
  }
};

void playMelody(const Song& s, const std::vector<Note>& notes, double offset, int transpose, Mix& mix, Rng& rng) {
  for (const Note& n : notes) {
    double t = offset + stepTime(s, n.step);
    double len = n.length * s.stepSeconds() * 0.92;
    Buffer b = playNote(s.lead, midiToHz(n.pitch + transpose), len, n.velocity, rng);
    mix.note("lead", t, len, n.pitch + transpose);
    mixInto(mix.lead, b, int64_t(t * kRate), kLeadGain);
  }
}

void playBar(const Song& s, int degree, double barStart, bool fill, bool withPad, Mix& mix, Rng& rng) {
  std::vector<int> chord = chordOf(s, degree);
  int bassRoot = s.root - 12 + chord[0];
  if (bassRoot > s.root - 5) bassRoot -= 12;
  for (auto [step, len, interval] : bassPattern(s)) {
    Buffer b = playNote(s.bass, midiToHz(bassRoot + interval), len * s.stepSeconds() * 0.9, 0.9f, rng);
    mix.note("bass", barStart + stepTime(s, step), len * s.stepSeconds(), bassRoot + interval);
    mixInto(mix.bass, b, int64_t((barStart + stepTime(s, step)) * kRate), kBassGain);
  }
  double barSeconds = s.stepsPerBar() * s.stepSeconds();
  if (withPad && s.pad != "none") {
    if (s.pad == "bell") {
      for (int k = 0; k < s.beats; ++k) {
        int pitch = s.root + 12 + chord[size_t(k) % 3];
        Buffer b = playNote("bell", midiToHz(pitch), s.stepSeconds() * 2, 0.6f, rng);
        mix.note("pad", barStart + k * kStepsPerBeat * s.stepSeconds(), s.stepSeconds() * 2, pitch);
        mixInto(mix.pad, b, int64_t((barStart + k * kStepsPerBeat * s.stepSeconds()) * kRate), kPadGain);
      }
    } else if (s.pad == "flute") {
      Buffer b = playNote("flute", midiToHz(s.root + 12 + chord[1]), barSeconds * 0.95, 0.6f, rng);
      mix.note("pad", barStart, barSeconds, s.root + 12 + chord[1]);
      mixInto(mix.pad, b, int64_t(barStart * kRate), kPadGain);
    } else {
      for (int c : chord) {
        Buffer b = playNote(s.pad, midiToHz(s.root + c), barSeconds * 0.98, 0.6f, rng);
        mix.note("pad", barStart, barSeconds, s.root + c);
        if (s.pad == "drone") mix.note("pad", barStart, barSeconds, s.root + c + 7);  // the drone's own fifth
        mixInto(mix.pad, b, int64_t(barStart * kRate), kPadGain);
      }
    }
  }
  auto style = drumStyles().find(s.drums);
  if (style == drumStyles().end()) return;
  int bar = s.stepsPerBar();
  for (int step = 0; step < bar; ++step) {
    bool inFill = fill && step >= bar - kStepsPerBeat;
    double t = barStart + stepTime(s, step);
    if (inFill) {
      Buffer b = playDrum(step % 2 ? Drum::Tom : Drum::Snare, 0.5f + 0.12f * float(step - (bar - kStepsPerBeat)), rng);
      mix.note("drums", t, 0, int(step % 2 ? Drum::Tom : Drum::Snare));
      mixInto(mix.drums, b, int64_t(t * kRate), kDrumGain);
      continue;
    }
    for (const auto& [drum, pattern] : style->second) {
      char c = pattern[size_t(step) % pattern.size()];
      if (c == '.') continue;
      Buffer b = playDrum(drum, c == 'x' ? 1.0f : 0.6f, rng);
      mix.note("drums", t, 0, int(drum));
      mixInto(mix.drums, b, int64_t(t * kRate), kDrumGain);
    }
  }
}

// A light room reverb (four combs into two all-passes).
Buffer reverb(const Buffer& in) {
  const int combs[] = {558, 594, 638, 678};
  const int passes[] = {278, 220};
  Buffer out(in.size());
  for (int d : combs) {
    std::vector<float> line(static_cast<size_t>(d));
    size_t k = 0;
    float lp = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      float y = line[k];
      lp = 0.7f * y + 0.3f * lp;
      line[k] = in[i] + 0.8f * lp;
      out[i] += y * 0.25f;
      k = (k + 1) % line.size();
    }
  }
  for (int d : passes) {
    std::vector<float> line(static_cast<size_t>(d));
    size_t k = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      float buf = line[k];
      float y = -out[i] + buf;
      line[k] = out[i] + buf * 0.5f;
      out[i] = y;
      k = (k + 1) % line.size();
    }
  }
  return out;
}

}  // namespace

Buffer renderMusic(const nlohmann::json& recipe, double seconds, Score* score) {
  Song s = readSong(recipe);
  size_t total = size_t(std::max(1.0, seconds * kRate));
  // Render a little past the end so ringing notes are whole, then cut.
  Mix mix(total + kRate * 2);
  mix.score = score;
  if (score) *score = {s.root, s.mode.melodyScale, s.stepsPerBar() * s.stepSeconds(), {}};
  Rng rng(s.seed);
  std::map<std::string, std::vector<Note>> melodies;
  uint32_t salt = 0;
  for (const auto& [name, prog] : s.sections) melodies[name] = composeMelody(s, prog, s.seed * 7919u + (++salt) * 104729u);

  double barSeconds = s.stepsPerBar() * s.stepSeconds();
  int bar = 0;
  int cycle = 0;
  while (bar * barSeconds < seconds) {
    for (char letter : s.form) {
      std::string name(1, letter);
      if (!s.sections.count(name)) continue;
      const auto& prog = s.sections[name];
      int bars = int(prog.size()) * kSectionRepeats;
      double start = bar * barSeconds;
      if (start >= seconds) break;
      // On later passes the melody sometimes climbs an octave for lift.
      int transpose = (cycle % 2 == 1 && letter != s.form[0] && s.root + 12 <= kHighestLift) ? 12 : 0;
      if (bar >= kIntroBars) playMelody(s, melodies[name], start, transpose, mix, rng);
      else {
        // Skip the melody notes of the intro bars only.
        std::vector<Note> later;
        for (const Note& n : melodies[name])
          if (n.step >= kIntroBars * s.stepsPerBar()) later.push_back(n);
        playMelody(s, later, start, transpose, mix, rng);
      }
      for (int b = 0; b < bars; ++b) {
        double t = (bar + b) * barSeconds;
        if (t >= seconds) break;
        bool fill = b == bars - 1;
        playBar(s, prog[size_t(b) % prog.size()], t, fill, bar + b >= 1, mix, rng);
      }
      bar += bars;
    }
    ++cycle;
    if (s.form.empty()) break;
  }

  Buffer wetIn(mix.lead.size());
  for (size_t i = 0; i < wetIn.size(); ++i) wetIn[i] = mix.lead[i] + mix.pad[i] + 0.3f * mix.drums[i];
  Buffer wet = reverb(wetIn);
  Buffer out(total);
  for (size_t i = 0; i < total; ++i)
    out[i] = mix.lead[i] + mix.bass[i] + mix.pad[i] + mix.drums[i] + float(kReverbWet) * wet[i];
  for (size_t i = 0; i < total; ++i) {
    double t = double(i) / kRate;
    double g = std::min({1.0, t / kFadeIn, (seconds - t) / kFadeOut});
    out[i] *= float(std::max(0.0, g));
  }
  return out;
}

}  // namespace synth
