// The built sounds as the player hears them: nothing clips, even with a track and an effect
// summed by the mixer; no DC; tracks that join without a dip; one loudness per kind, the music
// under the effects; tracks with width that still hold up in mono, and sections that rise and
// fall; and no two effects that sound alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "analysis.h"
#include "compose.h"
#include "engine/assets.h"

namespace {

constexpr double kMaxDc = 0.002;
constexpr double kDeepestJoinDip = -10;  // dB against an ordinary bar line of the same track
constexpr double kLoudnessWindow = 1;    // dB either side of the kind's mean
constexpr double kMusicUnderEffects = 6, kMusicUnderTolerance = 1.5;
constexpr int kMixPlays = 48;
// Two effects are told apart when one of these differs at least this much: the balance of
// their spectrum, their envelopes over the shorter one's length (a different attack or release
// alone does not tell two bursts of hiss apart: half the time one loud and the other silent
// does), or their lengths.
constexpr double kDistinctSpectrum = 4, kDistinctEnvelope = 0.45, kDistinctLength = 1.5;
// A track's width: the correlation of its channels and its side over its mid (dB), wide enough
// to fill the room but not so wide that the sides come apart; its mono sum loses at most this.
constexpr double kLeastCorrelation = 0.70, kMostCorrelation = 0.88;
constexpr double kNarrowestSide = -12, kWidestSide = -6;
constexpr double kMostMonoLoss = 3;
// Its shape: the loudness range (LU) of the median track and of every track, and the breakdown
// under the main section (dB).
constexpr double kMedianRange = 4, kLeastRange = 3;
constexpr double kBreakdownLeast = 4, kBreakdownMost = 6;
// Two effects' timbres (the mean log-mel spectrum, rms difference in dB), whatever their envelopes.
constexpr double kDistinctTimbre = 4;

struct Built {
  std::string name;
  bool music;
  soundcheck::Pcm pcm;
};

const std::vector<Built>& built() {
  static const std::vector<Built> sounds = [] {
    std::vector<Built> out;
    const auto& bank = mv::assets().sounds;
    for (int id = 0; id < bank.count(); ++id) {
      const mv::SoundInfo& s = bank.info(id);
      std::string base = mv::assets().buildDir + "/sounds/" + s.name;
      Built b{s.name, s.music, {}};
      std::string path = std::filesystem::exists(base + ".ogg") ? base + ".ogg" : base + ".wav";
      if (soundcheck::readSound(path, &b.pcm)) out.push_back(std::move(b));
      else ADD_FAILURE() << "cannot read " << path;
    }
    return out;
  }();
  return sounds;
}

// The tracks' recipes in the manifest.
const nlohmann::json& recipeOf(const std::string& name) {
  static const std::map<std::string, nlohmann::json> recipes = [] {
    std::map<std::string, nlohmann::json> out;
    std::ifstream in(mv::assets().sourceDir + "/sounds.json");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    for (auto it = j["sounds"].begin(); it != j["sounds"].end(); ++it)
      if (it.value().value("type", std::string()) == "music") out[it.key()] = it.value()["recipe"];
    return out;
  }();
  return recipes.at(name);
}

// The tracks' bars, from their tempo and metre.
double barSecondsOf(const std::string& name) {
  const nlohmann::json& r = recipeOf(name);
  return 60.0 / r.value("tempo", 110.0) * r.value("beats", 4);
}

std::vector<std::pair<double, double>> stretchesOf(const std::string& track, char letter) {
  std::vector<std::pair<double, double>> out;
  for (const synth::Section& s : synth::formOf(recipeOf(track)))
    if (s.letter == letter) out.push_back({s.start, s.start + s.seconds});
  return out;
}

TEST(BuiltSoundLevels, NoClippingNoDcAndTracksJoinWithoutADip) {
  ASSERT_FALSE(built().empty());
  for (const Built& b : built()) {
    EXPECT_LT(soundcheck::peak(b.pcm), 1.0) << b.name;
    EXPECT_LT(std::fabs(soundcheck::dc(b.pcm)), kMaxDc) << b.name;
    if (!b.music) continue;
    EXPECT_EQ(b.pcm.channels, 2) << b.name;
    soundcheck::Join j = soundcheck::joinAtLoop(b.pcm, barSecondsOf(b.name));
    EXPECT_GT(j.dip, kDeepestJoinDip) << b.name << ": the track fades or falls silent at its end";
    EXPECT_LE(j.step, j.typicalStep) << b.name << ": the last sample does not lead into the first";
  }
}

TEST(BuiltSoundLevels, OneLoudnessPerKindWithTheMusicUnderTheEffects) {
  std::vector<std::pair<std::string, double>> music, effects;
  for (const Built& b : built()) (b.music ? music : effects).push_back({b.name, soundcheck::loudness(b.pcm)});
  ASSERT_FALSE(music.empty());
  ASSERT_FALSE(effects.empty());
  auto mean = [](const auto& v) {
    double sum = 0;
    for (const auto& [name, l] : v) sum += l;
    return sum / double(v.size());
  };
  for (const auto* kind : {&music, &effects}) {
    double m = mean(*kind);
    for (const auto& [name, l] : *kind) EXPECT_NEAR(l, m, kLoudnessWindow) << name;
  }
  EXPECT_NEAR(mean(effects) - mean(music), kMusicUnderEffects, kMusicUnderTolerance);
}

TEST(BuiltSoundLevels, AnEffectOverAnyTrackStaysUnderFullScale) {
  for (const Built& m : built()) {
    if (!m.music) continue;
    for (const Built& e : built()) {
      if (e.music) continue;
      soundcheck::MixFigures f = soundcheck::mixWith(m.pcm, e.pcm, kMixPlays);
      EXPECT_EQ(f.clipped, 0) << e.name << " over " << m.name << " reaches " << f.worstPeak;
    }
  }
}

TEST(BuiltSoundLevels, EveryPairOfEffectsDiffersInSpectrumEnvelopeOrLength) {
  std::vector<std::pair<std::string, soundcheck::Print>> prints;
  for (const Built& b : built())
    if (!b.music) prints.push_back({b.name, soundcheck::printOf(b.pcm)});
  for (size_t i = 0; i < prints.size(); ++i)
    for (size_t k = i + 1; k < prints.size(); ++k) {
      soundcheck::Difference d = soundcheck::difference(prints[i].second, prints[k].second);
      EXPECT_TRUE(d.spectrum >= kDistinctSpectrum || d.envelope >= kDistinctEnvelope ||
                  d.lengthRatio >= kDistinctLength)
          << prints[i].first << " and " << prints[k].first << " sound alike: spectrum " << d.spectrum << " dB, envelope "
          << d.envelope << ", length ratio " << d.lengthRatio;
    }
}

TEST(BuiltMusicShape, EveryTrackIsWideYetHoldsUpInMono) {
  for (const Built& b : built()) {
    if (!b.music) continue;
    soundcheck::Image im = soundcheck::stereoImage(b.pcm);
    EXPECT_GE(im.correlation, kLeastCorrelation) << b.name << ": the sides come apart";
    EXPECT_LE(im.correlation, kMostCorrelation) << b.name << ": nearly mono";
    EXPECT_GE(im.sideOverMid, kNarrowestSide) << b.name;
    EXPECT_LE(im.sideOverMid, kWidestSide) << b.name;
    EXPECT_GE(im.monoLoss, -kMostMonoLoss) << b.name << ": parts cancel in the mono sum";
  }
}

TEST(BuiltMusicShape, TracksRiseAndFallWithTheBreakdownUnderTheMainSection) {
  std::vector<double> ranges;
  for (const Built& b : built()) {
    if (!b.music) continue;
    double range = soundcheck::loudnessRange(b.pcm);
    ranges.push_back(range);
    EXPECT_GE(range, kLeastRange) << b.name << ": flat from start to end";
    auto breakdown = stretchesOf(b.name, 'X'), main = stretchesOf(b.name, 'A');
    if (breakdown.empty() || main.empty()) continue;
    double under = soundcheck::loudnessOver(b.pcm, main) - soundcheck::loudnessOver(b.pcm, breakdown);
    EXPECT_GE(under, kBreakdownLeast) << b.name << ": the breakdown barely drops";
    EXPECT_LE(under, kBreakdownMost) << b.name << ": the breakdown falls away";
  }
  ASSERT_FALSE(ranges.empty());
  std::sort(ranges.begin(), ranges.end());
  EXPECT_GE(ranges[ranges.size() / 2], kMedianRange);
}

// Each part of every track on its own, played through two bars of breakdown into two of the
// last statement (so that every part sounds, the tune's double among them): none loses more in
// the mono sum than the track may.
TEST(BuiltMusicShape, EveryPartOfEveryTrackHoldsUpInMono) {
  for (const Built& b : built()) {
    if (!b.music) continue;
    nlohmann::json recipe = recipeOf(b.name);
    for (const char* letter : {"X", "A"}) {
      std::vector<int> chords = recipe["sections"][letter];
      recipe["sections"][letter] = std::vector<int>(chords.begin(), chords.begin() + 2);
    }
    recipe["form"] = "XA";
    recipe["repeats"] = {{"X", 1}, {"A", 1}};
    double seconds = 0;
    for (const synth::Section& s : synth::formOf(recipe)) seconds += s.seconds;
    synth::Score score;
    score.keepParts = true;
    synth::Stereo track;
    std::string error;
    ASSERT_TRUE(synth::renderMusic(recipe, seconds, &track, &error, &score)) << b.name << ": " << error;
    EXPECT_TRUE(score.parts.count("double") && score.parts.count("reverb")) << b.name;
    for (const auto& [part, stem] : score.parts) {
      soundcheck::Pcm p{synth::kRate, 2, {stem[0], stem[1]}};
      EXPECT_GE(soundcheck::stereoImage(p).monoLoss, -kMostMonoLoss) << b.name << ": the " << part << " thins out in mono";
    }
  }
}

TEST(BuiltSoundLevels, EveryEffectDiffersInTimbreFromItsNearestOther) {
  std::vector<std::pair<std::string, std::vector<double>>> mels;
  for (const Built& b : built())
    if (!b.music) mels.push_back({b.name, soundcheck::meanLogMel(b.pcm)});
  for (size_t i = 0; i < mels.size(); ++i)
    for (size_t k = i + 1; k < mels.size(); ++k) {
      double d = soundcheck::melDistance(mels[i].second, mels[k].second);
      EXPECT_GE(d, kDistinctTimbre) << mels[i].first << " and " << mels[k].first << " share a timbre: " << d << " dB";
    }
}

}  // namespace
