// Music: a track is a form of sections, each a chord progression played one or more times.
// A section's letter gives its part in the form: A, B and C carry melodies (A and B with
// their own drum feel, C a bridge), X is the breakdown (no drums but a sparse pulse, the pad
// and the counter-melody carry it under a closed low pass, and it builds back in: the filter
// opens and the fill drums come in and quicken). Every section after the last breakdown is the
// last statement, fuller: the tune doubled an octave away, the counter-melody, more cymbals.
// Each section has a level of its own (see shape.h). A melody comes back varied each time its
// section does; the pads voice seventh chords with the smallest moves between them; the bass
// walks root, real fifth and octave with approach notes in the busier sections. The track is
// a loop: whatever rings past its last bar is wrapped onto its start.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "compose.h"
#include "mix.h"
#include "shape.h"

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStepsPerBeat = 4;     // sixteenth notes
constexpr int kDefaultRepeats = 2;   // a progression is played twice per section unless told
constexpr double kTail = 3.0;        // seconds rendered past the loop point, wrapped onto the start
constexpr double kLengthTolerance = 0.002;  // seconds between the manifest's length and the bars
constexpr float kLeadGain = 0.32f, kCounterGain = 0.2f, kBassGain = 0.42f, kPadGain = 0.1f, kDrumGain = 0.38f;
constexpr float kBreakdownPadBoost = 1.5f;
// Where the parts sit (pan, reverb send, and an echo: delay, gain, pan). The bass stays in the
// centre and dry; the lead just right of it with a quiet echo on the left, the counter-melody
// left with its echo on the right; the pad's voices spread wide, each with a detuned double on
// the other side.
constexpr Place kLeadPlace{0.15, 0.8, 0.016, 0.6, -1.0};
constexpr Place kCounterPlace{-0.6, 1.0, 0.011, 0.5, 0.9};
constexpr Place kBassPlace{0, 0, 0, 0, 0, true};
constexpr Place kDoublePlace{-0.45, 0.9, 0, 0, 0};
constexpr float kDoubleGain = 0.13f;
constexpr int kHighestDouble = 93;   // the tune's double goes an octave down where up would pass A6
// Sections' levels in dB against the main section's first statement: the alternate a little
// over, the bridge under, the last statement over; the breakdown this far under the main
// section's statements taken together (the master's limiter takes up to a dB off the loudest
// sections of a dense track, so that it ends 4.5 to 5.5 dB under).
constexpr double kAltLevel = 0.5, kBridgeLevel = -2, kReturnLift = 1.5, kBreakdownUnder = 5.5;
constexpr double kBreakdownHz = 1200;  // the breakdown's low pass, open by the end of its build
constexpr int kBuildShare = 4;         // the build is the last quarter of a breakdown (a bar at least)
constexpr double kPadSpread = 0.9, kPadSend = 1.0;
constexpr double kPadDetune = 0.08;  // semitones between a pad voice and its double
constexpr int kMelodyOctaves2 = 3;   // the melody spans one and a half octaves of its scale
constexpr int kHighestLowNote = 62;  // the melody's lowest note stays at or below D4
constexpr int kHighestLift = 62;     // melodies starting above this note are not lifted an octave
constexpr int kPadLow = -2, kPadHigh = 19;   // pad voices, semitones from the tonic
constexpr int kPadCentre = 7;
constexpr int kCounterLow = 0, kCounterHigh = 14;
constexpr double kCounterArchBars = 8, kCounterArchPull = 0.6;
constexpr double kVaryNeighbour = 0.3, kVarySplit = 0.3;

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

// How a section is played, by its letter.
enum class Feel { Main, Alt, Breakdown };
struct Role {
  Feel drums;
  bool lead;
  bool counterAlways;  // else only when the section comes back
  bool busyBass;
  double level;        // dB, see kAltLevel
};
Role roleOf(char letter) {
  switch (letter) {
    case 'X': return {Feel::Breakdown, false, true, false, kBreakdownUnder};
    case 'B': return {Feel::Alt, true, true, true, kAltLevel};
    case 'C': return {Feel::Alt, true, true, true, kBridgeLevel};
    default: return {Feel::Main, true, false, false, 0};
  }
}

struct Song {
  double tempo = 110;
  int root = 48;
  Mode mode;
  int beats = 4;
  uint32_t seed = 1;
  std::map<char, std::vector<int>> sections;
  std::map<char, int> repeats;
  std::string form = "A";
  std::string lead = "square", bass = "sinebass", pad = "none", drums = "rock", counter;
  double density = 0.7, swing = 0;
  double stepSeconds() const { return 60.0 / tempo / kStepsPerBeat; }
  int stepsPerBar() const { return beats * kStepsPerBeat; }
  double barSeconds() const { return stepsPerBar() * stepSeconds(); }
  int barsOf(char letter) const {
    auto r = repeats.find(letter);
    return int(sections.at(letter).size()) * (r != repeats.end() ? r->second : kDefaultRepeats);
  }
  int bars() const {
    int n = 0;
    for (char c : form)
      if (sections.count(c)) n += barsOf(c);
    return n;
  }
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
      if (!it.key().empty()) s.sections[it.key()[0]] = it.value().get<std::vector<int>>();
  if (s.sections.empty()) s.sections['A'] = {1, 4, 5, 1};
  if (r.contains("repeats"))
    for (auto it = r["repeats"].begin(); it != r["repeats"].end(); ++it)
      if (!it.key().empty()) s.repeats[it.key()[0]] = std::max(1, it.value().get<int>());
  s.form = r.value("form", std::string("A"));
  s.lead = r.value("lead", s.lead);
  s.bass = r.value("bass", s.bass);
  s.pad = r.value("pad", s.pad);
  s.drums = r.value("drums", s.drums);
  s.counter = r.value("counter", s.counter);
  s.density = r.value("density", s.density);
  s.swing = r.value("swing", s.swing);
  return s;
}

int mod12(int v) { return ((v % 12) + 12) % 12; }

// Pitch of the n-th note of a scale (n may leave the octave).
int scaleNote(const std::vector<int>& scale, int n) {
  int size = int(scale.size());
  int oct = int(std::floor(double(n) / size));
  return scale[size_t(n - oct * size)] + 12 * oct;
}

bool inScale(const std::vector<int>& scale, int interval) {
  return std::find(scale.begin(), scale.end(), mod12(interval)) != scale.end();
}

// The chord on a degree (1-based) as intervals above the tonic: root, third, fifth, seventh.
// In a mode whose tunes walk fewer notes than its chords, a chord tone outside the tune's
// scale moves up to the next note inside it (a suspended sound, in the mode's colour).
std::vector<int> chordOf(const Song& s, int degree) {
  int d = degree - 1;
  std::vector<int> c;
  for (int k = 0; k < 4; ++k) {
    int v = scaleNote(s.mode.chordScale, d + 2 * k);
    if (k > 0)
      while (!inScale(s.mode.melodyScale, v)) ++v;
    c.push_back(v);
  }
  return c;
}

bool inTriad(const std::vector<int>& chord, int interval) {
  for (size_t k = 0; k < 3; ++k)
    if (mod12(interval - chord[k]) == 0) return true;
  return false;
}

struct Note {
  int step;     // from the start of the section
  int length;   // in steps
  int degree;   // on the melody scale, from the melody's lowest note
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

int melodyLow(const Song& s) { return s.root + 12 > kHighestLowNote ? s.root : s.root + 12; }
int melodySpan(const Song& s) { return int(s.mode.melodyScale.size()) * kMelodyOctaves2 / 2; }
int melodyPitch(const Song& s, int degree) { return melodyLow(s) + scaleNote(s.mode.melodyScale, degree); }

// The melody of a section: the first phrase comes back in the second half, then closes differently.
std::vector<Note> composeMelody(const Song& s, const std::vector<int>& progression, int bars, uint32_t seed) {
  Rng rng(seed);
  int bar = s.stepsPerBar();
  const auto& scale = s.mode.melodyScale;
  const int span = melodySpan(s);
  int idx = int(scale.size());  // start around the octave above the tonic
  int direction = 1;
  std::vector<std::vector<Note>> byBar(static_cast<size_t>(bars));
  for (int b = 0; b < bars; ++b) {
    if (bars >= 8 && b >= bars / 2 && b < bars / 2 + 2) {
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
          if (inTriad(chord, scaleNote(scale, k)) && dist < bestDist) best = k, bestDist = dist;
        }
        idx = best;
      } else {
        if (rng.uniform() < 0.3) direction = -direction;
        idx += direction * (rng.uniform() < 0.75 ? 1 : 2);
      }
      if (idx < 0) idx = 1, direction = 1;
      if (idx > span) idx = span - 1, direction = -1;
      float vel = strong ? 0.9f : 0.7f + 0.15f * float(rng.uniform());
      byBar[size_t(b)].push_back({b * bar + start, len, idx, vel});
    }
    if (b == bars - 1 && !byBar[size_t(b)].empty()) {
      // The section ends on the nearest tonic for a sense of arrival.
      Note& last = byBar[size_t(b)].back();
      int size = int(scale.size());
      int down = int(std::floor(double(last.degree) / size)) * size;
      last.degree = (last.degree - down) * 2 > size && down + size <= span ? down + size : down;
    }
  }
  std::vector<Note> out;
  for (auto& v : byBar) out.insert(out.end(), v.begin(), v.end());
  return out;
}

// The melody when its section comes back: some passing notes move a step, some long notes
// split with a step towards the next, and the last two bars are composed afresh.
std::vector<Note> varyMelody(const Song& s, const std::vector<Note>& theme, const std::vector<int>& progression,
                             int bars, int pass, uint32_t seed) {
  if (pass == 0) return theme;
  Rng rng(seed);
  int bar = s.stepsPerBar(), span = melodySpan(s);
  std::vector<Note> fresh = composeMelody(s, progression, bars, seed ^ 0x9E3779B9u);
  int cut = (bars - 2) * bar;
  std::vector<Note> out;
  for (size_t i = 0; i < theme.size(); ++i) {
    Note n = theme[i];
    if (n.step >= cut) continue;
    bool strong = n.step % (kStepsPerBeat * 2) == 0;
    if (!strong && rng.uniform() < kVaryNeighbour) n.degree = std::clamp(n.degree + (rng.below(2) ? 1 : -1), 0, span);
    if (n.length >= 4 && rng.uniform() < kVarySplit) {
      int next = i + 1 < theme.size() ? theme[i + 1].degree : n.degree;
      Note second = n;
      n.length /= 2;
      second.step += n.length;
      second.length -= n.length;
      second.degree = std::clamp(n.degree + (next > n.degree ? 1 : next < n.degree ? -1 : 1), 0, span);
      second.velocity *= 0.85f;
      out.push_back(n);
      out.push_back(second);
      continue;
    }
    out.push_back(n);
  }
  for (const Note& n : fresh)
    if (n.step >= cut) out.push_back(n);
  return out;
}

// A seventh chord voiced within the pad's range, each voice moving as little as it can from
// the chord before (the first chord sits round the middle of the range).
std::vector<int> voiceChord(const Song& s, const std::vector<int>& chord, const std::vector<int>& previous) {
  std::vector<std::vector<int>> options(chord.size());
  for (size_t k = 0; k < chord.size(); ++k)
    for (int p = s.root + kPadLow - 12; p <= s.root + kPadHigh; ++p)
      if (p >= s.root + kPadLow && mod12(p - s.root - chord[k]) == 0) options[k].push_back(p);
  std::vector<int> best, pick(chord.size());
  double bestCost = 1e9;
  auto cost = [&](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    double c = 0;
    for (size_t k = 0; k + 1 < v.size(); ++k)
      if (v[k + 1] - v[k] < 2) c += 6;  // no seconds squeezed together
    if (v.back() - v.front() > 14) c += 4;
    if (previous.size() == v.size())
      for (size_t k = 0; k < v.size(); ++k) c += std::abs(v[k] - previous[k]);
    else
      for (int p : v) c += 0.5 * std::abs(p - (s.root + kPadCentre));
    return c;
  };
  std::function<void(size_t)> search = [&](size_t k) {
    if (k == chord.size()) {
      double c = cost(pick);
      if (c < bestCost) bestCost = c, best = pick;
      return;
    }
    for (int p : options[k]) pick[k] = p, search(k + 1);
  };
  search(0);
  std::sort(best.begin(), best.end());
  return best;
}

// Bass steps for a bar: (step, length, tone), tone 0 root, 1 the chord's fifth, 2 octave,
// 3 a step leading to the next chord's root.
enum BassTone { kRoot, kFifth, kOctave, kApproach };
std::vector<std::array<int, 3>> bassPattern(const Song& s, const Role& role) {
  int bar = s.stepsPerBar();
  if (role.drums == Feel::Breakdown) return {{0, bar, kRoot}};
  if (s.beats == 3) {
    if (role.busyBass) return {{0, 4, kRoot}, {4, 4, kFifth}, {8, 2, kOctave}, {10, 2, kApproach}};
    return {{0, 4, kRoot}, {4, 4, kFifth}, {8, 4, kOctave}};
  }
  std::vector<std::array<int, 3>> p;
  if (s.bass == "sawbass") {
    for (int st = 0; st < bar; st += 2) p.push_back({st, 2, st >= bar - 4 ? (role.busyBass ? kApproach : kFifth) : kRoot});
    if (role.busyBass) p[size_t(bar / 4)][2] = kFifth;
    return p;
  }
  if (s.bass == "squarebass") {
    for (int st = 0; st < bar; st += 2) p.push_back({st, 2, (st / 2) % 2 ? kOctave : kRoot});
    if (role.busyBass) p.back()[2] = kApproach, p[size_t(p.size() / 2 + 1)][2] = kFifth;
    return p;
  }
  if (s.bass == "sinebass") {
    if (role.busyBass) return {{0, 6, kRoot}, {6, 2, kRoot}, {8, 6, kFifth}, {14, 2, kApproach}};
    return {{0, 6, kRoot}, {6, 2, kRoot}, {8, 8, kFifth}};
  }
  if (role.busyBass) return {{0, 3, kRoot}, {6, 2, kOctave}, {8, 4, kFifth}, {12, 2, kRoot}, {14, 2, kApproach}};
  return {{0, 3, kRoot}, {6, 2, kRoot}, {8, 4, kFifth}, {12, 2, kRoot}, {14, 2, kOctave}};
}

// Sixteen-step patterns: for each drum, a string with 'x' (accent), 'o' (normal), '.' (none).
using Pattern = std::vector<std::pair<Drum, std::string>>;
struct DrumStyle {
  Pattern main, alt, sparse;  // the A sections, the B and C sections, the breakdown
  Drum fill1, fill2;
};

const std::map<std::string, DrumStyle>& drumStyles() {
  static const std::map<std::string, DrumStyle> table = {
      {"rock",
       {{{Drum::Kick, "x.......x.o....."}, {Drum::Snare, "....x.......x..."}, {Drum::Hat, "o.o.o.o.o.o.o.o."}},
        {{Drum::Kick, "x.....o.x.o...o."}, {Drum::Snare, "....x.......x..o"}, {Drum::OpenHat, "o...o...o...o..."},
         {Drum::Hat, "..o...o...o...o."}},
        {{Drum::Kick, "x..............."}, {Drum::Hat, "....o.......o..."}},
        Drum::Snare, Drum::Tom}},
      {"disco",
       {{{Drum::Kick, "x...x...x...x..."}, {Drum::Clap, "....x.......x..."}, {Drum::OpenHat, "..o...o...o...o."},
         {Drum::Hat, "o...o...o...o..."}},
        {{Drum::Kick, "x...x...x...x..."}, {Drum::Clap, "....x.......x.o."}, {Drum::OpenHat, "..o...o...o...o."},
         {Drum::Hat, "oooooooooooooooo"}},
        {{Drum::Hat, "..o...o...o...o."}},
        Drum::Clap, Drum::Tom}},
      {"calypso",
       {{{Drum::Kick, "x.....o.x.....o."}, {Drum::Rim, "...o..o...o.o..."}, {Drum::Shaker, "oooooooooooooooo"}},
        {{Drum::Kick, "x.....o.x..o..o."}, {Drum::Rim, "...o..o.o.o.o..o"}, {Drum::Tom, "..............o."},
         {Drum::Shaker, "o.o.o.o.o.o.o.o."}},
        {{Drum::Shaker, "o...o...o...o..."}},
        Drum::Rim, Drum::Tom}},
      {"tabla",
       {{{Drum::Tom, "x..o..o...o....."}, {Drum::LowTom, "........x......."}, {Drum::Rim, "............o.o."},
         {Drum::Shaker, "..o...o...o...o."}},
        {{Drum::Tom, "x.oo..o.x.o..o.."}, {Drum::LowTom, "x.......x..x...."}, {Drum::Rim, "....o.......o.o."},
         {Drum::Shaker, "o.o.o.o.o.o.o.o."}},
        {{Drum::LowTom, "x..............."}, {Drum::Shaker, "........o......."}},
        Drum::Tom, Drum::Rim}},
      {"taiko",
       {{{Drum::LowTom, "x.......x......."}, {Drum::Tom, "......o.....o.o."}, {Drum::Rim, "....o.......o..."}},
        {{Drum::LowTom, "x..x....x.x....."}, {Drum::Tom, "....o.o.....o.oo"}, {Drum::Rim, "..o...o...o...o."}},
        {{Drum::LowTom, "x..............."}, {Drum::Rim, "........o......."}},
        Drum::Tom, Drum::LowTom}},
      {"march",
       {{{Drum::Kick, "x.......x......."}, {Drum::Snare, "....x.......x.oo"}, {Drum::Hat, "o...o...o...o..."}},
        {{Drum::Kick, "x.......x...x..."}, {Drum::Snare, "..o.x..o..o.x.oo"}, {Drum::Hat, "o.o.o.o.o.o.o.o."}},
        {{Drum::Snare, "............o.oo"}},
        Drum::Snare, Drum::Snare}},
      {"shuffle",
       {{{Drum::Kick, "x.......x.o....."}, {Drum::Snare, "....o.......o..."}, {Drum::Hat, "o.o.o.o.o.o.o.o."}},
        {{Drum::Kick, "x.....o.x.o....."}, {Drum::Snare, "....o.......o..o"}, {Drum::Rim, "..o.......o....."},
         {Drum::OpenHat, "o.......o......."}, {Drum::Hat, "..o.o.o...o.o.o."}},
        {{Drum::Hat, "o...o...o...o..."}},
        Drum::Snare, Drum::Tom}},
      {"soft",
       {{{Drum::Kick, "x..........."}, {Drum::Shaker, "....o...o..."}, {Drum::Rim, "........o..."}},
        {{Drum::Kick, "x.....o....."}, {Drum::Shaker, "..o.o.o.o.o."}, {Drum::Rim, "....o...o..."}},
        {{Drum::Shaker, "....o...o..."}},
        Drum::Rim, Drum::Shaker}},
      {"none", {{}, {}, {}, Drum::Rim, Drum::Rim}},
  };
  return table;
}

double stepTime(const Song& s, int step) {
  double t = step * s.stepSeconds();
  if (s.swing > 0 && step % 2 == 1) t += s.swing * s.stepSeconds();
  return t;
}

// The tune; in the last statement, doubled an octave up (or down, high in the range).
void playMelody(const Song& s, const std::vector<Note>& notes, double offset, int transpose, bool doubled, Mix& mix,
                Rng& rng) {
  for (const Note& n : notes) {
    double t = offset + stepTime(s, n.step);
    double len = n.length * s.stepSeconds() * 0.92;
    int pitch = melodyPitch(s, n.degree) + transpose;
    mix.add("lead", playNote(s.lead, midiToHz(pitch), len, n.velocity, rng), t, kLeadGain, kLeadPlace);
    mix.note("lead", t, len, pitch);
    if (!doubled) continue;
    int octave = pitch + 12 <= kHighestDouble ? pitch + 12 : pitch - 12;
    mix.add("double", playNote(s.lead, midiToHz(octave), len, n.velocity, rng), t, kDoubleGain, kDoublePlace);
    mix.note("double", t, len, octave);
  }
}

// The counter-melody: a slow line under the tune on the chords' thirds and sevenths, moving
// by small steps to the next chord while it drifts up and down an arch over eight bars.
void playCounter(const Song& s, const std::vector<int>& chord, int barIndex, double barStart, int* last, Mix& mix,
                 Rng& rng) {
  int halves = s.beats == 3 ? 1 : 2;
  int steps = s.stepsPerBar() / halves;
  for (int h = 0; h < halves; ++h) {
    double arch = s.root + (kCounterLow + kCounterHigh) / 2.0 +
                  (kCounterHigh - kCounterLow) / 2.0 * std::sin(2 * kPi * (barIndex + 0.5 * h) / kCounterArchBars);
    int best = *last;
    double bestCost = 1e9;
    for (int p = s.root + kCounterLow; p <= s.root + kCounterHigh; ++p) {
      int iv = mod12(p - s.root);
      bool guide = iv == mod12(chord[1]) || iv == mod12(chord[3]);
      bool tone = guide || iv == mod12(chord[2]) || iv == mod12(chord[0]);
      if (!tone) continue;
      double cost = std::abs(p - *last) + (guide ? 0 : 3) + (p == *last ? 2 : 0) + kCounterArchPull * std::fabs(p - arch);
      if (cost < bestCost) best = p, bestCost = cost;
    }
    *last = best;
    double t = barStart + stepTime(s, h * steps);
    double len = steps * s.stepSeconds() * 0.95;
    mix.add("counter", playNote(s.counter, midiToHz(best), len, 0.7f + 0.1f * float(rng.uniform()), rng), t,
            kCounterGain, kCounterPlace);
    mix.note("counter", t, len, best);
  }
}

void playPad(const Song& s, const std::vector<int>& voices, double barStart, float gain, Mix& mix, Rng& rng) {
  double barSeconds = s.barSeconds();
  auto panOf = [&](size_t k) { return voices.size() < 2 ? 0.0 : -kPadSpread + 2 * kPadSpread * double(k) / double(voices.size() - 1); };
  if (s.pad == "bell") {
    // Arpeggiated, one voice a beat, rising then falling.
    for (int k = 0; k < s.beats; ++k) {
      size_t v = size_t(k % int(voices.size()));
      if ((k / int(voices.size())) % 2) v = voices.size() - 1 - v;
      double t = barStart + k * kStepsPerBeat * s.stepSeconds();
      mix.add("pad", playNote("bell", midiToHz(voices[v] + 12), s.stepSeconds() * 2, 0.6f, rng), t, gain,
              {panOf(v), kPadSend});
      mix.note("pad", t, s.stepSeconds() * 2, voices[v] + 12);
    }
    return;
  }
  // Each voice and its detuned double, mirrored, at half the power each.
  float half = gain * float(std::sqrt(0.5));
  for (size_t k = 0; k < voices.size(); ++k) {
    mix.add("pad", playNote(s.pad, midiToHz(voices[k]), barSeconds * 0.98, 0.6f, rng), barStart, half, {panOf(k), kPadSend});
    mix.add("pad", playNote(s.pad, midiToHz(voices[k] + kPadDetune), barSeconds * 0.98, 0.6f, rng), barStart, half,
            {-panOf(k), kPadSend});
    mix.note("pad", barStart, barSeconds, voices[k]);
  }
}

int bassPitch(const Song& s, const std::vector<int>& chord, const std::vector<int>& next, int tone) {
  int root = s.root - 12 + chord[0];
  if (root > s.root - 5) root -= 12;
  switch (tone) {
    case kFifth: return root + (chord[2] - chord[0]);
    case kOctave: return root + 12;
    case kApproach: {
      // The scale note next to the coming root, from below or above, whichever is nearer.
      int target = s.root - 12 + next[0];
      if (target > s.root - 5) target -= 12;
      int below = target - 1, above = target + 1;
      while (!inScale(s.mode.melodyScale, below - s.root)) --below;
      while (!inScale(s.mode.melodyScale, above - s.root)) ++above;
      return std::abs(below - root) <= std::abs(above - root) ? below : above;
    }
    default: return root;
  }
}

void playBass(const Song& s, const Role& role, const std::vector<int>& chord, const std::vector<int>& next,
              double barStart, Mix& mix, Rng& rng) {
  for (auto [step, len, tone] : bassPattern(s, role)) {
    int pitch = bassPitch(s, chord, next, tone);
    double t = barStart + stepTime(s, step);
    mix.add("bass", playNote(s.bass, midiToHz(pitch), len * s.stepSeconds() * 0.9, 0.9f, rng), t, kBassGain, kBassPlace,
            false);
    mix.note("bass", t, len * s.stepSeconds(), pitch);
  }
}

// The kit spread out in front of the listener: the kick in the centre and dry, the snare by
// it, the cymbals and shaker either side, the toms apart, the clap's second slap across.
Place drumPlace(Drum d) {
  switch (d) {
    case Drum::Kick: return {0, 0, 0, 0, 0, true};
    case Drum::Snare: return {0.08, 0.35};
    case Drum::Clap: return {-0.2, 0.4, 0.012, 0.6, 0.45};
    case Drum::Hat: return {0.6, 0.2};
    case Drum::OpenHat: return {-0.6, 0.3};
    case Drum::Shaker: return {-0.6, 0.3};
    case Drum::Tom: return {-0.5, 0.3};
    case Drum::LowTom: return {0.4, 0.3};
    case Drum::Rim: return {-0.4, 0.3};
  }
  return {};
}

void hit(Drum d, float vel, double t, Mix& mix, Rng& rng) {
  mix.add(d == Drum::Kick ? "kick" : "drums", playDrum(d, vel, rng), t, kDrumGain, drumPlace(d), d != Drum::Kick);
  mix.note("drums", t, 0, int(d));
}

bool cymbal(Drum d) { return d == Drum::Hat || d == Drum::OpenHat || d == Drum::Shaker; }

// A section's pattern; in the last statement, with the other feel's cymbal lines it lacks.
Pattern patternOf(const DrumStyle& st, const Role& role, bool full) {
  Pattern p = role.drums == Feel::Main ? st.main : role.drums == Feel::Alt ? st.alt : st.sparse;
  if (!full || role.drums == Feel::Breakdown) return p;
  const Pattern& other = role.drums == Feel::Main ? st.alt : st.main;
  for (const auto& line : other)
    if (cymbal(line.first) && std::none_of(p.begin(), p.end(), [&](const auto& l) { return l.first == line.first; }))
      p.push_back(line);
  return p;
}

// Where a bar stands in a breakdown's build: `left` bars of it to go, this one included, of
// `bars` (none when `bars` is 0).
struct Build {
  int left = 0, bars = 0;
};

// A bar of drums; the last bar of a section ends in a fill. Over a breakdown's build the fill
// drums come in and quicken, louder as they go: a hit a beat, then every eighth in the last
// bar, every sixteenth in its second half.
void playDrums(const Song& s, const Role& role, bool fill, Build build, bool full, double barStart, Mix& mix, Rng& rng) {
  auto style = drumStyles().find(s.drums);
  if (style == drumStyles().end()) return;
  const DrumStyle& st = style->second;
  const Pattern pattern = patternOf(st, role, full);
  if (pattern.empty()) return;
  int bar = s.stepsPerBar();
  for (int step = 0; step < bar; ++step) {
    double t = barStart + stepTime(s, step);
    Drum fillDrum = (step / 2) % 2 ? st.fill2 : st.fill1;
    if (build.bars > 0) {
      int every = build.left > 1 ? kStepsPerBeat : step < bar / 2 ? 2 : 1;
      float rise = (float(build.bars - build.left) + float(step) / float(bar)) / float(build.bars);
      if (step % every == 0) {
        hit(fillDrum, 0.35f + 0.6f * rise, t, mix, rng);
        if (every < kStepsPerBeat) continue;
      }
    } else if (fill && step >= bar - kStepsPerBeat) {
      float rise = float(step - (bar - kStepsPerBeat)) / float(kStepsPerBeat);
      if (step % 2 == 0 || step == bar - 1) hit(fillDrum, 0.45f + 0.5f * rise, t, mix, rng);
      continue;
    }
    for (const auto& [drum, line] : pattern) {
      char c = line[size_t(step) % line.size()];
      if (c == '.') continue;
      hit(drum, c == 'x' ? 1.0f : 0.6f, t, mix, rng);
    }
  }
}

}  // namespace

std::vector<Section> formOf(const nlohmann::json& recipe) {
  Song s = readSong(recipe);
  std::vector<Section> out;
  double at = 0;
  for (char c : s.form) {
    if (!s.sections.count(c)) continue;
    double len = s.barsOf(c) * s.barSeconds();
    out.push_back({c, at, len});
    at += len;
  }
  return out;
}

bool renderMusic(const nlohmann::json& recipe, double seconds, Stereo* out, std::string* error, Score* score) {
  Song s = readSong(recipe);
  double barSeconds = s.barSeconds();
  int bars = s.bars();
  if (bars <= 0 || std::fabs(bars * barSeconds - seconds) > kLengthTolerance) {
    *error = "length " + std::to_string(seconds) + " s is not the form's " + std::to_string(bars) + " bars (" +
             std::to_string(bars * barSeconds) + " s)";
    return false;
  }
  size_t total = size_t(std::lround(seconds * kRate));
  Mix mix(total + size_t(kTail * kRate), score);
  if (score) score->root = s.root, score->scale = s.mode.melodyScale, score->barSeconds = barSeconds, score->notes.clear();
  Rng rng(s.seed);
  std::map<char, std::vector<Note>> themes;
  uint32_t salt = 0;
  for (const auto& [letter, prog] : s.sections)
    themes[letter] = composeMelody(s, prog, s.barsOf(letter), s.seed * 7919u + (++salt) * 104729u);

  // The last statement: every section after the last breakdown.
  size_t lastBreakdown = s.form.rfind('X');
  std::vector<SectionLevel> plan;
  std::map<char, int> passes;
  std::vector<int> voices;
  int counterLast = s.root + (kCounterLow + kCounterHigh) / 2;
  int bar = 0;
  for (size_t f = 0; f < s.form.size(); ++f) {
    char letter = s.form[f];
    if (!s.sections.count(letter)) continue;
    const auto& prog = s.sections[letter];
    Role role = roleOf(letter);
    int pass = passes[letter]++;
    int sectionBars = s.barsOf(letter);
    double start = bar * barSeconds;
    bool last = lastBreakdown != std::string::npos && f > lastBreakdown;
    bool breakdown = role.drums == Feel::Breakdown;
    int buildBars = breakdown ? std::max(1, sectionBars / kBuildShare) : 0;
    plan.push_back({start, sectionBars * barSeconds, role.level + (last ? kReturnLift : 0), letter == 'A', breakdown,
                    buildBars * barSeconds});
    if (breakdown)
      mix.addSweep({start, start + (sectionBars - buildBars) * barSeconds, start + sectionBars * barSeconds, kBreakdownHz});
    if (role.lead) {
      uint32_t seed = s.seed * 31337u + uint32_t(letter) * 7u + uint32_t(pass) * 104723u;
      std::vector<Note> melody = varyMelody(s, themes[letter], prog, sectionBars, pass, seed);
      // The last return of a theme climbs an octave for lift, where the range allows.
      bool lastReturn = pass > 0 && s.form.find(letter, f + 1) == std::string::npos;
      int transpose = lastReturn && letter == 'A' && melodyLow(s) + 12 <= kHighestLift + 12 && s.root + 12 <= kHighestLift ? 12 : 0;
      playMelody(s, melody, start, transpose, last, mix, rng);
    }
    // Without a pad the counter-melody carries the harmony throughout.
    bool counter = !s.counter.empty() && (role.counterAlways || pass > 0 || last || s.pad == "none");
    char nextLetter = s.form[(f + 1) % s.form.size()];
    for (int b = 0; b < sectionBars; ++b) {
      double t = (bar + b) * barSeconds;
      const std::vector<int> chord = chordOf(s, prog[size_t(b) % prog.size()]);
      int nextDegree = b + 1 < sectionBars ? prog[size_t(b + 1) % prog.size()]
                                           : (s.sections.count(nextLetter) ? s.sections[nextLetter][0] : prog[0]);
      voices = voiceChord(s, chord, voices);
      if (s.pad != "none") playPad(s, voices, t, role.drums == Feel::Breakdown ? kPadGain * kBreakdownPadBoost : kPadGain, mix, rng);
      playBass(s, role, chord, chordOf(s, nextDegree), t, mix, rng);
      if (counter) playCounter(s, chord, bar + b, t, &counterLast, mix, rng);
      int left = sectionBars - b;
      Build build = left <= buildBars ? Build{left, buildBars} : Build{};
      playDrums(s, role, left == 1 && !breakdown, build, last, t, mix, rng);
    }
    bar += sectionBars;
  }

  Stereo result = mix.finish(total);
  shapeSections(result, plan);
  *out = std::move(result);
  return true;
}

}  // namespace synth
