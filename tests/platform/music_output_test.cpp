// The music as the player hears it: the mixer's real output, written to a file by SDL's disk
// audio driver, against the tracks decoded here. A track that starts, one that takes the
// stream over and one that stops rise and fall sample by sample (or in short steps), never
// in a few large steps; a track started again at its end runs on without a seam.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "analysis.h"
#include "engine/assets.h"
#include "platform/sdl/sdl_audio.h"
#include "support/fixtures.h"

namespace {

constexpr int kWindow = 64;              // frames per measured gain: the longest step allowed
constexpr double kMaxStep = 0.08;        // gain change between neighbouring windows (a 20 ms ramp in 64-frame steps: 0.073)
constexpr double kShortestRamp = 0.018;  // seconds from 5 % to 95 % gain: 90 % of a 20 ms ramp
constexpr double kAlignAt = 0.1;         // seconds into a track's full-gain stretch that places it in the output
constexpr double kAlignSpan = 0.02;
constexpr int kFrameMs = 16;

struct Output {
  int rate = 0, channels = 0;
  std::vector<float> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
  float at(size_t frame, int c) const { return samples[frame * size_t(channels) + size_t(c)]; }
};

// A track's samples placed in the output: output frame f holds the track's frame f - offset.
struct Placed {
  const soundcheck::Pcm* pcm = nullptr;
  long offset = 0;
  float at(size_t frame, int c) const {
    long k = long(frame) - offset;
    return k >= 0 && size_t(k) < pcm->frames() ? pcm->ch[size_t(c)][size_t(k)] : 0.0f;
  }
};

// The sound device from now on: a file of what the mixer outputs, which `readOutput` reads
// once the device is closed.
std::string outputToAFile() {
  std::string file = mvtest::tempDir() + "/mixer.raw";
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  return file;
}

void readOutput(const std::string& file, Output* out) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  out->samples.resize(bytes.size() / 2);
  for (size_t i = 0; i < out->samples.size(); ++i) {
    Sint16 v;
    std::memcpy(&v, &bytes[2 * i], 2);
    out->samples[i] = float(v) / 32768.0f;
  }
}

class MusicOutput : public testing::Test {
 protected:
  void SetUp() override {
    file = outputToAFile();
    audio = std::make_unique<mv::sdl::MixerAudio>();
    ASSERT_TRUE(audio->open()) << SDL_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
    out.rate = rate;
    out.channels = channels;
  }
  void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Lets the game's frames run for a while: the audio ticks once a frame, and `frame` (the
  // music rule's part) is called before each tick.
  void runFor(int ms, const std::function<void()>& frame = {}) {
    for (int t = 0; t < ms; t += kFrameMs) {
      if (frame) frame();
      audio->tick();
      SDL_Delay(kFrameMs);
    }
  }
  // Closes the device and reads what it wrote.
  void finish() {
    audio.reset();
    readOutput(file, &out);
  }

  static const soundcheck::Pcm& track(const std::string& name) {
    static std::map<std::string, soundcheck::Pcm> decoded;
    soundcheck::Pcm& p = decoded[name];
    if (p.frames() == 0) soundcheck::readSound(mv::assets().buildDir + "/sounds/" + name + ".ogg", &p);
    return p;
  }

  // Where a track plays at full gain in the output, found by a short stretch `from` seconds in:
  // the offset whose samples match it best, searched from output frame `after` on.
  Placed place(const soundcheck::Pcm& pcm, double from, size_t after) const {
    size_t start = size_t(from * pcm.rate), span = size_t(kAlignSpan * pcm.rate);
    double best = std::numeric_limits<double>::max();
    long bestOffset = 0;
    for (size_t f = after; f + span < out.frames(); ++f) {
      double err = 0;
      for (size_t i = 0; i < span && err < best; i += 2)
        for (int c = 0; c < out.channels; ++c) {
          double d = out.at(f + i, c) - pcm.ch[size_t(c)][start + i];
          err += d * d;
        }
      if (err < best) {
        best = err;
        bestOffset = long(f) - long(start);
      }
    }
    EXPECT_LT(std::sqrt(best / double(span)), 1e-3) << "the track is not in the output at full gain";
    return {&pcm, bestOffset};
  }

  // The gain of each placed track at the middle of each window of the output, fitted by least
  // squares with a gain that may rise or fall straight across the window (NaN where a track is
  // too quiet in a window to tell).
  std::vector<std::vector<double>> gains(const std::vector<Placed>& tracks) const {
    size_t n = 2 * tracks.size();  // per track: its gain at the middle, and its slope
    std::vector<std::vector<double>> g(tracks.size());
    std::vector<double> basis(n);
    for (size_t w = 0; (w + 1) * kWindow <= out.frames(); ++w) {
      std::vector<double> a(n * (n + 1), 0);  // the normal equations, right-hand side last
      for (size_t f = w * kWindow; f < (w + 1) * kWindow; ++f) {
        double u = (double(f - w * kWindow) + 0.5) / kWindow - 0.5;
        for (int c = 0; c < out.channels; ++c) {
          for (size_t i = 0; i < tracks.size(); ++i) {
            basis[2 * i] = tracks[i].at(f, c);
            basis[2 * i + 1] = u * basis[2 * i];
          }
          for (size_t r = 0; r < n; ++r) {
            for (size_t k = 0; k < n; ++k) a[r * (n + 1) + k] += basis[r] * basis[k];
            a[r * (n + 1) + n] += basis[r] * out.at(f, c);
          }
        }
      }
      std::vector<double> x = solve(a, n);
      for (size_t i = 0; i < tracks.size(); ++i) g[i].push_back(x[2 * i]);
    }
    return g;
  }

  // Gaussian elimination with partial pivoting of an n x (n + 1) system; NaNs when singular.
  static std::vector<double> solve(std::vector<double> a, size_t n) {
    size_t m = n + 1;
    double scale = 0;
    for (size_t r = 0; r < n; ++r) scale = std::max(scale, std::fabs(a[r * m + r]));
    std::vector<double> x(n, std::nan(""));
    if (scale < 1e-6) return x;
    for (size_t col = 0; col < n; ++col) {
      size_t pivot = col;
      for (size_t r = col + 1; r < n; ++r)
        if (std::fabs(a[r * m + col]) > std::fabs(a[pivot * m + col])) pivot = r;
      if (std::fabs(a[pivot * m + col]) < 1e-9 * scale) return x;
      for (size_t k = 0; k < m; ++k) std::swap(a[col * m + k], a[pivot * m + k]);
      for (size_t r = 0; r < n; ++r) {
        if (r == col) continue;
        double f = a[r * m + col] / a[col * m + col];
        for (size_t k = col; k < m; ++k) a[r * m + k] -= f * a[col * m + k];
      }
    }
    for (size_t r = 0; r < n; ++r) x[r] = a[r * m + n] / a[r * m + r];
    return x;
  }

  std::string file;
  std::unique_ptr<mv::sdl::MixerAudio> audio;
  Output out;
};

// What a track's gain does over the output: the largest change between neighbouring windows,
// and each rise from silence to full gain and each fall back, in seconds from 5 % to 95 %.
struct Envelope {
  double worstStep = 0, top = 0;
  std::vector<double> rises, falls;
};

Envelope envelopeOf(const std::vector<double>& g, int rate) {
  Envelope e;
  double last = std::nan("");
  long lowAt = -1, highAt = -1;
  bool high = false;
  for (size_t w = 0; w < g.size(); ++w) {
    if (std::isnan(g[w])) continue;
    if (!std::isnan(last)) e.worstStep = std::max(e.worstStep, std::fabs(g[w] - last));
    last = g[w];
    e.top = std::max(e.top, g[w]);
    if (!high && g[w] <= 0.05) lowAt = long(w);
    if (high && g[w] >= 0.95) highAt = long(w);
    if (!high && g[w] >= 0.95 && lowAt >= 0) {
      e.rises.push_back(double(long(w) - lowAt - 1) * kWindow / rate);
      high = true;
      highAt = long(w);
    } else if (high && g[w] <= 0.05) {
      e.falls.push_back(double(long(w) - highAt - 1) * kWindow / rate);
      high = false;
      lowAt = long(w);
    }
  }
  return e;
}

void expectSmooth(const Envelope& e, const std::string& what, size_t rises, size_t falls) {
  EXPECT_LE(e.worstStep, kMaxStep) << what << " steps in or out";
  EXPECT_NEAR(e.top, 1.0, 0.02) << what << " never reaches full gain";
  ASSERT_EQ(e.rises.size(), rises) << what;
  ASSERT_EQ(e.falls.size(), falls) << what;
  for (double s : e.rises) EXPECT_GE(s, kShortestRamp) << what << " rises in " << s * 1000 << " ms";
  for (double s : e.falls) EXPECT_GE(s, kShortestRamp) << what << " falls in " << s * 1000 << " ms";
}

TEST_F(MusicOutput, AStartATakeOverAndAStopRiseAndFallSmoothly) {
  int map = mv::soundId("snd_musica_mapa"), city = mv::soundId("snd_musica_ciudad");
  runFor(100);
  audio->playFrom(map, 10);  // a track entered at a whole second, as the music rule does
  runFor(300);
  audio->playFrom(city, 20);  // the next room's track takes the stream over
  runFor(300);
  audio->stop(city);
  runFor(200);
  finish();
  ASSERT_GT(out.frames(), size_t(out.rate / 2));

  Placed first = place(track("snd_musica_mapa"), 10 + kAlignAt, 0);
  Placed second = place(track("snd_musica_ciudad"), 20 + kAlignAt, size_t(first.offset + 10 * out.rate));
  ASSERT_GT(second.offset + 20 * out.rate, first.offset + 10 * out.rate);
  auto g = gains({first, second});
  expectSmooth(envelopeOf(g[0], out.rate), "the first track", 1, 1);
  expectSmooth(envelopeOf(g[1], out.rate), "the second track", 1, 1);
}

TEST_F(MusicOutput, ATrackStartedAgainAtItsEndRunsOnWithoutASeam) {
  int city = mv::soundId("snd_musica_ciudad");
  const soundcheck::Pcm& pcm = track("snd_musica_ciudad");
  double second = std::floor(pcm.seconds()) - 1;
  audio->playFrom(city, second);
  int restarts = 0;
  // The music rule: the current track, once it reports its end, is started from its beginning.
  runFor(int((pcm.seconds() - second) * 1000) + 400, [&] {
    if (!audio->playing(city)) {
      audio->playFrom(city, 0);
      ++restarts;
    }
  });
  finish();
  EXPECT_EQ(restarts, 1);

  Placed before = place(pcm, second + kAlignAt, 0);
  Placed after = place(pcm, kAlignAt, size_t(before.offset + long(pcm.frames())));
  EXPECT_EQ(after.offset, before.offset + long(pcm.frames())) << "a gap or an overlap at the join";
  // Across the join the output is the end of the track and then its start, at full gain.
  size_t join = size_t(after.offset);
  double worst = 0;
  for (size_t f = join - size_t(out.rate / 10); f < join + size_t(out.rate / 10); ++f)
    for (int c = 0; c < out.channels; ++c)
      worst = std::max(worst, double(std::fabs(out.at(f, c) - (before.at(f, c) + after.at(f, c)))));
  EXPECT_LT(worst, 2e-3);
}

// A replacement track need not be the built kind: a mono WAV at half the rate is heard at its
// own pitch on both sides, and loops without a dip.
TEST(MusicFile, OfAnotherRateAndLayoutPlaysAtItsPitchAndLoops) {
  constexpr int kRate = 22050, kHz = 441, kAmplitude = 12000;
  constexpr double kSeconds = 1;
  std::string wav = mvtest::tempDir() + "/track.wav";
  {
    std::vector<Sint16> pcm(size_t(kRate * kSeconds));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = Sint16(kAmplitude * std::sin(2 * M_PI * kHz * double(i) / kRate));
    Uint32 bytes = Uint32(pcm.size() * 2), rate = kRate, byteRate = kRate * 2, fmtSize = 16, riffSize = 36 + bytes;
    Uint16 pcmFormat = 1, mono = 1, align = 2, bits = 16;
    std::ofstream f(wav, std::ios::binary);
    auto put = [&f](const auto& v) { f.write(reinterpret_cast<const char*>(&v), sizeof v); };
    f.write("RIFF", 4), put(riffSize), f.write("WAVEfmt ", 8), put(fmtSize), put(pcmFormat), put(mono);
    put(rate), put(byteRate), put(align), put(bits), f.write("data", 4), put(bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
  }
  std::string file = outputToAFile();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0);
  Output out;
  Uint16 format = 0;
  Mix_QuerySpec(&out.rate, &format, &out.channels);
  int passes = 0;
  {
    mv::sdl::MusicStream stream;
    ASSERT_TRUE(stream.open(out.rate, out.channels));
    ASSERT_TRUE(stream.start(wav, 0.5, 30, 40));
    SDL_Delay(1000);  // past its end, half a second in
    passes = stream.passes();
    stream.stop(40);
    SDL_Delay(100);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  readOutput(file, &out);
  EXPECT_EQ(passes, 1);

  // From its rise to its fall, every 50 ms holds the sine's level and pitch, on both sides.
  size_t first = 0, last = out.frames();
  while (first < last && out.at(first, 0) == 0) ++first;
  while (last > first && out.at(last - 1, 0) == 0) --last;
  size_t block = size_t(out.rate / 20), blocks = 0;
  for (size_t f = first + block; f + 2 * block < last; f += block, ++blocks) {
    double power = 0, sides = 0;
    int crossings = 0;
    for (size_t i = f; i < f + block; ++i) {
      power += double(out.at(i, 0)) * out.at(i, 0);
      sides = std::max(sides, double(std::fabs(out.at(i, 0) - out.at(i, 1))));
      if ((out.at(i, 0) >= 0) != (out.at(i - 1, 0) >= 0)) ++crossings;
    }
    EXPECT_NEAR(std::sqrt(power / double(block)), kAmplitude / 32768.0 / std::sqrt(2.0), 0.01) << f;
    EXPECT_NEAR(crossings, 2 * kHz / 20, 1) << f;
    EXPECT_EQ(sides, 0) << f;
  }
  EXPECT_GE(blocks, size_t(15));
}

}  // namespace
#endif
