// Prints the figures of every built sound: level, loudness, DC, the join at the loop point, the
// share of notes in the track's scale, the distinct four-bar patterns, the aliasing of a test
// note per instrument, music and effects mixed as the game plays them, and the closest effects.
//   soundcheck MANIFEST SOUND_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>

#include "analysis.h"
#include "compose.h"

namespace {

constexpr double kTestNote = 81;          // A5, high in the leads' range
constexpr double kTestSeconds = 0.6;
constexpr double kTestSkip = 0.01;        // past the first click, before any vibrato
constexpr double kLoudSecond = 0.05;      // a first sample above this is heard as a pop
constexpr int kMixPlays = 64;             // starts of each effect over each track
constexpr int kPatternBars = 4;
constexpr double kSharedForRepeat = 0.5;  // share of notes two windows hold in common to be one pattern
constexpr int kClosestPairs = 6;
// Effects of one character, printed whatever their rank.
constexpr const char* kWatchedPairs[][2] = {{"snd_zombie_voz", "snd_zombie_muerte"},
                                            {"snd_gato_ataque", "snd_ninja_ataque"}};

double db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

struct Built {
  std::string id;
  bool music = false;
  double length = 0;
  nlohmann::json recipe;
  soundcheck::Pcm pcm;
  double loudness = 0;
  std::string parts;  // a track's parts: share of the energy, correlation, mono sum against stereo
};

// Each part of a track on its own: its share of the track's energy, the correlation of its
// sides and what its mono sum loses.
std::string partFigures(const synth::Score& score) {
  std::map<std::string, double> energy;
  double total = 0;
  for (const auto& [name, stem] : score.parts) {
    for (const auto& c : stem)
      for (float v : c) energy[name] += double(v) * v;
    total += energy[name];
  }
  std::string out;
  for (const auto& [name, stem] : score.parts) {
    soundcheck::Pcm p{synth::kRate, 2, {stem[0], stem[1]}};
    soundcheck::Image im = soundcheck::stereoImage(p);
    char text[96];
    std::snprintf(text, sizeof text, " %s %.0f%% %.2f %+.1f", name.c_str(), 100 * energy[name] / std::max(total, 1e-30),
                  im.correlation, im.monoLoss);
    out += text;
  }
  return out;
}

std::string pathOf(const std::string& dir, const std::string& id) {
  std::string ogg = dir + "/" + id + ".ogg";
  return std::filesystem::exists(ogg) ? ogg : dir + "/" + id + ".wav";
}

// Share of the pitched notes whose pitch class lies in the track's scale.
double inScale(const synth::Score& score) {
  std::set<int> scale(score.scale.begin(), score.scale.end());
  int pitched = 0, in = 0;
  for (const auto& n : score.notes) {
    if (n.part == "drums") continue;
    ++pitched;
    if (scale.count(((n.pitch - score.root) % 12 + 12) % 12)) ++in;
  }
  return pitched ? double(in) / pitched : 0;
}

// The track cut into four-bar windows of its pitched parts: how many differ, and a form in which a window that shares
// most of its notes with an earlier one takes its letter in lower case (a varied repeat).
using Window = std::multiset<std::tuple<std::string, long, int>>;

double shared(const Window& a, const Window& b) {
  std::vector<std::tuple<std::string, long, int>> both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
  size_t most = std::max(a.size(), b.size());
  return most ? double(both.size()) / double(most) : 1;
}

std::string patterns(const synth::Score& score, double length, int* distinct) {
  double window = score.barSeconds * kPatternBars;
  int windows = int(std::floor(length / window + 1e-6));
  std::vector<Window> sig(static_cast<size_t>(std::max(0, windows)));
  for (const auto& n : score.notes) {
    int w = int(std::floor(n.time / window + 1e-9));
    if (w < 0 || w >= windows || n.part == "drums" || n.part == "double") continue;  // the tune and its harmony
    long at = std::lround((n.time - w * window) / score.barSeconds * 48);  // to a 48th of a bar
    sig[size_t(w)].insert({n.part, at, n.pitch});
  }
  std::vector<std::pair<const Window*, char>> named;  // the first window of each letter
  std::set<Window> exact;
  std::string form;
  for (const Window& w : sig) {
    exact.insert(w);
    char letter = 0;
    bool same = false;
    for (const auto& [first, l] : named) {
      double s = shared(*first, w);
      if (s >= kSharedForRepeat) letter = l, same = s >= 1;
      if (letter) break;
    }
    if (!letter) {
      letter = char('A' + std::min<size_t>(named.size(), 25));
      named.push_back({&w, letter});
      same = true;
    }
    form += same ? letter : char(std::tolower(letter));
  }
  *distinct = int(exact.size());
  return form;
}

void printInstruments() {
  std::printf("\nTest note A5 per instrument: energy off the harmonics, dB under the note\n");
  for (const std::string& name : synth::instrumentNames()) {
    synth::Rng rng(1);
    synth::Buffer note = synth::playNote(name, synth::midiToHz(kTestNote), kTestSeconds, 0.8f, rng);
    std::printf("  %-11s %6.1f dB\n", name.c_str(),
                soundcheck::nonHarmonic(note, synth::kRate, synth::midiToHz(kTestNote), kTestSkip));
  }
  for (const char* wave : {"square", "pulse", "saw", "triangle"}) {
    nlohmann::json recipe = {{"layers", {{{"wave", wave}, {"from", synth::midiToHz(kTestNote)}, {"dur", kTestSeconds}}}}};
    synth::Buffer note = synth::renderEffect(recipe, kTestSeconds);
    std::printf("  fx %-8s %6.1f dB\n", wave,
                soundcheck::nonHarmonic(note, synth::kRate, synth::midiToHz(kTestNote), kTestSkip));
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Stretches of a track's form played by one letter.
std::vector<std::pair<double, double>> stretchesOf(const std::vector<synth::Section>& form, char letter) {
  std::vector<std::pair<double, double>> out;
  for (const auto& s : form)
    if (s.letter == letter) out.push_back({s.start, s.start + s.seconds});
  return out;
}

// Width and shape of every track: its stereo image, its loudness range and its sections'
// loudness, the breakdown against the main section.
void printShape(const std::vector<Built>& sounds) {
  std::printf("\nMusic's width and shape: L/R correlation, side/mid dB, mono sum against stereo dB, loudness range LU, "
              "breakdown under the main section dB, each section's loudness dB;\n  then each part alone: share of the energy, "
              "correlation, mono sum against stereo dB\n");
  std::vector<double> ranges;
  for (const Built& b : sounds) {
    if (!b.music) continue;
    soundcheck::Image im = soundcheck::stereoImage(b.pcm);
    double range = soundcheck::loudnessRange(b.pcm);
    ranges.push_back(range);
    std::vector<synth::Section> form = synth::formOf(b.recipe);
    std::string sections;
    for (const auto& s : form) {
      char text[32];
      std::snprintf(text, sizeof text, " %c%.1f", s.letter, soundcheck::loudnessOver(b.pcm, {{s.start, s.start + s.seconds}}));
      sections += text;
    }
    auto breakdown = stretchesOf(form, 'X'), main = stretchesOf(form, 'A');
    double under = breakdown.empty() || main.empty() ? 0
                                                    : soundcheck::loudnessOver(b.pcm, main) - soundcheck::loudnessOver(b.pcm, breakdown);
    std::printf("  %-26s %.3f %6.1f %+5.1f %5.1f %5.1f %s\n", b.id.c_str(), im.correlation, im.sideOverMid, im.monoLoss,
                range, under, sections.c_str());
    std::printf("  %26s%s\n", "", b.parts.c_str());
  }
  std::printf("  median loudness range %.1f LU\n", median(ranges));
}

// Each effect's nearest other effect by the mean log-mel spectrum.
void printNearest(const std::vector<Built>& sounds) {
  std::printf("\nNearest other effect by the mean log-mel spectrum, rms difference dB\n");
  std::vector<std::pair<const Built*, std::vector<double>>> mels;
  for (const Built& b : sounds)
    if (!b.music) mels.push_back({&b, soundcheck::meanLogMel(b.pcm)});
  std::vector<double> nearest;
  for (const auto& [b, mel] : mels) {
    const Built* best = nullptr;
    double distance = 1e9;
    for (const auto& [other, otherMel] : mels) {
      if (other == b) continue;
      double d = soundcheck::melDistance(mel, otherMel);
      if (d < distance) distance = d, best = other;
    }
    if (!best) continue;
    nearest.push_back(distance);
    std::printf("  %-26s %-26s %5.1f\n", b->id.c_str(), best->id.c_str(), distance);
  }
  std::printf("  median %.1f dB\n", median(nearest));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soundcheck MANIFEST SOUND_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json root = nlohmann::json::parse(ss.str(), nullptr, false);
  if (root.is_discarded() || !root.contains("sounds")) {
    std::fprintf(stderr, "soundcheck: cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<Built> sounds;
  for (auto it = root["sounds"].begin(); it != root["sounds"].end(); ++it) {
    Built b{it.key(), it.value().value("type", std::string()) == "music", it.value().value("length", 1.0),
            it.value().value("recipe", nlohmann::json::object()), {}, 0};
    if (!soundcheck::readSound(pathOf(argv[2], b.id), &b.pcm)) {
      std::fprintf(stderr, "soundcheck: cannot read %s\n", pathOf(argv[2], b.id).c_str());
      return 1;
    }
    b.loudness = soundcheck::loudness(b.pcm);
    sounds.push_back(std::move(b));
  }

  std::printf("Music: rate/ch, length, peak dBFS, loudness dB, DC, join dip dB, join step (typical), "
              "whole seconds starting loud, notes in scale, distinct 4-bar windows and the form (lower case: a varied repeat)\n");
  std::vector<double> musicLoud, effectLoud;
  for (Built& b : sounds) {
    if (!b.music) continue;
    synth::Score score;
    score.keepParts = true;
    synth::Stereo unused;
    std::string error;
    if (!synth::renderMusic(b.recipe, b.length, &unused, &error, &score))
      std::fprintf(stderr, "soundcheck: %s: %s\n", b.id.c_str(), error.c_str());
    int distinct = 0;
    std::string form = patterns(score, b.length, &distinct);
    soundcheck::Join j = soundcheck::joinAtLoop(b.pcm, score.barSeconds);
    std::printf("  %-26s %d/%d %6.1fs %6.1f %6.1f %+.4f %6.1f %.3f (%.3f) %3.0f%% %3.0f%% %2d %s\n", b.id.c_str(),
                b.pcm.rate, b.pcm.channels, b.pcm.seconds(), db(soundcheck::peak(b.pcm)), b.loudness,
                soundcheck::dc(b.pcm), j.dip, j.step, j.typicalStep,
                100 * soundcheck::loudWholeSeconds(b.pcm, kLoudSecond), 100 * inScale(score), distinct, form.c_str());
    musicLoud.push_back(b.loudness);
    b.parts = partFigures(score);
  }

  printShape(sounds);
  double musicMean = 0;
  for (double l : musicLoud) musicMean += l;
  musicMean /= std::max<size_t>(1, musicLoud.size());

  std::printf("\nEffects: length, peak dBFS, loudness dB, over the music's mean dB, DC, "
              "plays past full scale over every track, worst sum\n");
  int plays = 0, clipped = 0;
  for (const Built& b : sounds) {
    if (b.music) continue;
    soundcheck::MixFigures all;
    for (const Built& m : sounds) {
      if (!m.music) continue;
      soundcheck::MixFigures f = soundcheck::mixWith(m.pcm, b.pcm, kMixPlays);
      all.plays += f.plays, all.clipped += f.clipped, all.worstPeak = std::max(all.worstPeak, f.worstPeak);
    }
    plays += all.plays, clipped += all.clipped;
    std::printf("  %-26s %5.2fs %6.1f %6.1f %+5.1f %+.4f %3.0f%% %.2f\n", b.id.c_str(), b.pcm.seconds(),
                db(soundcheck::peak(b.pcm)), b.loudness, b.loudness - musicMean, soundcheck::dc(b.pcm),
                100.0 * all.clipped / std::max(1, all.plays), all.worstPeak);
    effectLoud.push_back(b.loudness);
  }

  printInstruments();
  printNearest(sounds);

  std::printf("\nClosest pairs of effects: spectrum (dB rms over bands), envelope (mean difference), length ratio\n");
  std::vector<std::pair<const Built*, soundcheck::Print>> prints;
  for (const Built& b : sounds)
    if (!b.music) prints.push_back({&b, soundcheck::printOf(b.pcm)});
  std::vector<std::tuple<double, std::string, soundcheck::Difference>> pairs;
  for (size_t i = 0; i < prints.size(); ++i)
    for (size_t k = i + 1; k < prints.size(); ++k) {
      soundcheck::Difference d = soundcheck::difference(prints[i].second, prints[k].second);
      // One number to sort by: each kind of difference scaled to about 1 where it is plainly heard.
      double score = d.spectrum / 4 + d.envelope / 0.45 + std::log2(d.lengthRatio) / std::log2(1.5);
      pairs.push_back({score, prints[i].first->id + " / " + prints[k].first->id, d});
    }
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  for (size_t i = 0; i < pairs.size() && i < size_t(kClosestPairs); ++i) {
    const auto& [score, names, d] = pairs[i];
    std::printf("  %-50s %5.1f %5.2f %5.2f\n", names.c_str(), d.spectrum, d.envelope, d.lengthRatio);
  }
  std::printf("  pairs that belong together and must still differ:\n");
  for (const auto& [score, names, d] : pairs)
    if (std::any_of(std::begin(kWatchedPairs), std::end(kWatchedPairs), [&](const auto& w) {
          return names == std::string(w[0]) + " / " + w[1] || names == std::string(w[1]) + " / " + w[0];
        }))
      std::printf("  %-50s %5.1f %5.2f %5.2f\n", names.c_str(), d.spectrum, d.envelope, d.lengthRatio);

  auto spread = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  std::vector<double> sortedFx = effectLoud;
  std::sort(sortedFx.begin(), sortedFx.end());
  double fxMedian = sortedFx.empty() ? 0 : sortedFx[sortedFx.size() / 2];
  std::printf("\nSummary: music loudness spread %.1f dB (mean %.1f); effects spread %.1f dB (median %.1f); "
              "effects over music %.1f dB; music with an effect past full scale in %.0f%% of plays\n",
              spread(musicLoud), musicMean, spread(effectLoud), fxMedian, fxMedian - musicMean,
              100.0 * clipped / std::max(1, plays));
  return 0;
}
