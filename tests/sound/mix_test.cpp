// The built sounds as the player hears them: nothing clips, even with a track and an effect
// summed by the mixer; no DC; tracks that join without a dip; one loudness per kind, the music
// under the effects; and no two effects that sound alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "analysis.h"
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

double barSecondsOf(const std::string& name) {
  // The tracks' bars, from their tempo and metre in the manifest.
  static const std::map<std::string, double> bars = [] {
    std::map<std::string, double> out;
    std::ifstream in(mv::assets().sourceDir + "/sounds.json");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    for (auto it = j["sounds"].begin(); it != j["sounds"].end(); ++it)
      if (it.value().value("type", std::string()) == "music") {
        const auto& r = it.value()["recipe"];
        out[it.key()] = 60.0 / r.value("tempo", 110.0) * r.value("beats", 4);
      }
    return out;
  }();
  return bars.at(name);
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

}  // namespace
