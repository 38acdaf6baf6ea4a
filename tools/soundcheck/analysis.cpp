/*
 * Decodes WAV or Ogg Vorbis into one float vector per channel and derives figures from it: gated
 * loudness, loop joins, peaks in a mix, spectra and stereo balance. Loudness runs along two paths.
 * blockLoudness filters the channels and gives dB per block, while weightedPower keeps the
 * filtered power of single frames, which LoopPower turns into running sums so that many windows
 * can be read cheaply. The spectral figures share one in-place transform, so their frame sizes
 * must stay powers of two. The measuring functions work on sounds with at least one frame, which
 * readSound requires before it reports success.
 */
#include "analysis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace soundcheck {

namespace {

constexpr double kPi = 3.14159265358979323846;
// With an overlap of 4, a block at 48000 Hz is 4800 frames and the next starts 1200 frames, or 25
// ms, later. joinAtLoop converts seconds to block numbers by the same two constants.
constexpr double kBlockSeconds = 0.1;
constexpr int kBlockOverlap = 4;         // a block starts every quarter block
constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;
// Stands in for the logarithm of zero. It lies below kAbsoluteGate, so a silent block never passes
// a gate.
constexpr double kSilence = -120;
// One sample-to-sample step in a thousand is larger than the one taken as typical.
constexpr double kStepPercentile = 0.999;
constexpr double kJoinReach = 0.5;       // seconds either side of the loop point
constexpr int kFftSize = 4096;
constexpr double kEnvelopeFrame = 0.02;
constexpr int kBands = 24;
constexpr double kLowestBand = 50, kHighestBand = 16000;
constexpr size_t kBandFrame = 1024;
constexpr int kHarmonicBins = 3;          // bins either side of a harmonic that count as on it
constexpr double kHarmonicSpread = 0.015;  // and a share of its frequency (vibrato, detuning)
constexpr double kShortTermSeconds = 3;    // the short-term loudness window
constexpr double kShortTermHop = 0.1;
constexpr double kRangeGate = -20;         // the loudness range's relative gate, LU
constexpr double kRangeLow = 0.10, kRangeHigh = 0.95;
constexpr size_t kMelFrame = 512, kMelHop = 128;
constexpr int kMelBands = 40;
constexpr double kMelLowest = 40, kMelHighest = 16000;

// Walks the chunks until it has read the samples. Only 16-bit data is accepted, and the numbers
// are copied as they lie in the file, which needs a little-endian host.
bool readWav(const std::string& path, Pcm* out) {
  std::ifstream in(path, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;
  int bits = 0;
  for (;;) {
    char head[8];
    if (!in.read(head, 8)) return false;
    uint32_t size;
    std::memcpy(&size, head + 4, 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      std::vector<char> fmt(size);
      if (!in.read(fmt.data(), size) || size < 16) return false;
      uint16_t channels, bitsPer;
      uint32_t rate;
      std::memcpy(&channels, fmt.data() + 2, 2);
      std::memcpy(&rate, fmt.data() + 4, 4);
      std::memcpy(&bitsPer, fmt.data() + 14, 2);
      out->channels = channels;
      out->rate = int(rate);
      bits = bitsPer;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // bits stays 0 until a format chunk has been read, so a data chunk that comes first is
      // refused as well.
      if (bits != 16 || out->channels < 1) return false;
      std::vector<int16_t> pcm(size / 2);
      in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * 2));
      // Whole frames only: an odd sample left at the end is dropped by the division.
      size_t frames = pcm.size() / size_t(out->channels);
      out->ch.assign(size_t(out->channels), std::vector<float>(frames));
      for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < out->channels; ++c) out->ch[size_t(c)][i] = pcm[i * size_t(out->channels) + size_t(c)] / 32768.0f;
      return true;
    } else {
      // Chunks are padded to an even length that their size leaves out: a chunk of 7 bytes is
      // skipped as 8.
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
}

// Once the file is open, both ways out of the loop must go through ov_clear. A negative count,
// which includes a gap in the data, fails the whole file rather than being skipped.
bool readOgg(const std::string& path, Pcm* out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  out->rate = int(info->rate);
  out->channels = info->channels;
  out->ch.assign(size_t(out->channels), {});
  int section = 0;
  for (;;) {
    float** pcm;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    // The decoder owns the buffers behind pcm and reuses them on the next read, so the samples are
    // copied at once.
    for (int c = 0; c < out->channels; ++c) out->ch[size_t(c)].insert(out->ch[size_t(c)].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&vf);
  return true;
}

// A second-order filter whose coefficients are already divided by a0. It remembers the last two
// inputs and outputs, so every channel needs fresh instances, fed in sample order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values move first: swapping these assignments would lose x1 and y1 before they are
    // kept.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// The two stages of the K weighting, designed for the sound's rate.
std::vector<float> kWeighted(const std::vector<float>& in, int rate) {
  // First stage, a high shelf. The tangent corrects the corner frequency for the bilinear
  // transform. Its gain is 1 at zero frequency and vh, about 1.58 or 4 dB, at the top of the band.
  double k = std::tan(kPi * 1681.974450955533 / rate), q = 0.7071752369554196;
  double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  // Second stage, a high pass, reusing k, q and a0. Its numerator 1, -2, 1 sums to zero, so a
  // constant offset dies away and adds nothing to the loudness once the filter has settled.
  k = std::tan(kPi * 38.13547087602444 / rate), q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  Biquad high{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  std::vector<float> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = float(high.run(shelf.run(in[i])));
  return out;
}

// Takes a mean power summed over the channels. Only zero or less gives kSilence; a tiny positive
// power can come out lower still, 1e-13 as about -130.7.
double toDb(double power) { return power > 0 ? -0.691 + 10 * std::log10(power) : kSilence; }

// Forward radix-2 transform in place, unscaled. The length must be a power of two, or the
// reordering and the butterflies would index wrongly.
void fft(std::vector<std::complex<double>>& a) {
  size_t n = a.size();
  // Reorders by reversed index bits, with j counting up from the top bit: for 8 values, i = 1, 2,
  // 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> w(std::cos(2 * kPi / double(len)), -std::sin(2 * kPi / double(len)));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1);
      for (size_t j = 0; j < len / 2; ++j) {
        // Both inputs are read before either slot is overwritten.
        auto u = a[i + j], v = a[i + j + len / 2] * wk;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

// Averages powers, not decibels, in two passes. Blocks at -20, -20 and -40 first average to about
// -21.7, which puts the gate at -31.7; the -40 block falls out and the result is -20.
double gatedLoudness(const std::vector<double>& powers) {
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double w : powers)
      if (toDb(w) > gate) sum += w, ++count;
    return count ? toDb(sum / count) : kSilence;
  };
  double ungated = gatedMean(kAbsoluteGate);
  // When nothing passes the first gate, ungated is -120, and the maximum keeps the gate at -70
  // instead of letting it sink to -130.
  return gatedMean(std::max(kAbsoluteGate, ungated + kRelativeGate));
}

// The spectrum of `n` samples from `start` under a Hann window (zeros past the end).
std::vector<std::complex<double>> frameSpectrum(const std::vector<float>& x, size_t start, size_t n) {
  std::vector<std::complex<double>> a(n);
  for (size_t k = 0; k < n && start + k < x.size(); ++k)
    a[k] = x[start + k] * (0.5 - 0.5 * std::cos(2 * kPi * double(k) / (n - 1)));
  fft(a);
  return a;
}

double melOf(double hz) { return 2595 * std::log10(1 + hz / 700); }

}  // namespace

// The ending is compared case-sensitively, and any name without it is read as WAV. On failure out
// may hold part of a sound, so only a true result makes it usable.
bool readSound(const std::string& path, Pcm* out) {
  *out = {};
  bool ok = path.size() > 4 && path.substr(path.size() - 4) == ".ogg" ? readOgg(path, out) : readWav(path, out);
  return ok && out->frames() > 0;
}

// Interpolates linearly between neighbouring frames: from 22050 to 44100 Hz, output frame 3 is
// read at 1.5, halfway between input frames 1 and 2. A sound already at the rate is returned as a
// copy.
Pcm resampled(const Pcm& in, int rate) {
  if (in.rate == rate || in.rate <= 0) return in;
  Pcm out{rate, in.channels, {}};
  size_t frames = size_t(double(in.frames()) * rate / in.rate);
  for (const auto& c : in.ch) {
    std::vector<float> v(frames);
    for (size_t i = 0; i < frames; ++i) {
      double x = double(i) * in.rate / rate;
      size_t j = size_t(x);
      double f = x - double(j);
      // The last output frames can fall beyond the last input frame when the rate goes up; they
      // hold its value.
      float a = c[std::min(j, c.size() - 1)], b = c[std::min(j + 1, c.size() - 1)];
      v[i] = float(a + (b - a) * f);
    }
    out.ch.push_back(std::move(v));
  }
  return out;
}

double peak(const Pcm& p) {
  double m = 0;
  for (const auto& c : p.ch)
    for (float v : c) m = std::max(m, double(std::fabs(v)));
  return m;
}

// The mean furthest from zero among the channels, sign kept: 0.01 and -0.03 give -0.03.
double dc(const Pcm& p) {
  double worst = 0;
  for (const auto& c : p.ch) {
    double sum = 0;
    for (float v : c) sum += v;
    double mean = c.empty() ? 0 : sum / double(c.size());
    if (std::fabs(mean) > std::fabs(worst)) worst = mean;
  }
  return worst;
}

// Channel powers are added before the conversion to dB. For 10000 frames at 48000 Hz, blocks start
// at 0 to 4800 without wrap, 5 in all, and at 0 to 9600 with it, 9 in all.
std::vector<double> blockLoudness(const Pcm& p, bool wrap) {
  size_t n = p.frames();
  // A sound shorter than a block becomes one block of its own length. This also keeps n - block
  // from going below zero.
  size_t block = std::max<size_t>(1, std::min(n, size_t(kBlockSeconds * p.rate)));
  size_t hop = std::max<size_t>(1, block / kBlockOverlap);
  std::vector<std::vector<float>> weighted;
  for (const auto& c : p.ch) {
    if (!wrap) {
      weighted.push_back(kWeighted(c, p.rate));
      continue;
    }
    // Run the filters over the loop twice so that the start hears the end.
    std::vector<float> twice(c);
    twice.insert(twice.end(), c.begin(), c.end());
    std::vector<float> w = kWeighted(twice, p.rate);
    // Only the second pass is kept, in which the filters have already heard the sound once.
    weighted.emplace_back(w.begin() + long(n), w.end());
  }
  std::vector<double> out;
  size_t last = wrap ? n : n - block;
  for (size_t start = 0; start <= last; start += hop) {
    double power = 0;
    for (const auto& w : weighted)
      for (size_t i = 0; i < block; ++i) {
        double v = w[(start + i) % n];
        power += v * v;
      }
    out.push_back(toDb(power / double(block)));
    // Ends before a start at or past n, which would measure the beginning of the loop again.
    if (wrap && start + hop >= n) break;
  }
  return out;
}

double loudness(const Pcm& p) {
  std::vector<double> blocks = blockLoudness(p, false);
  // The same gating as gatedLoudness, but from levels in dB: each is turned back into power,
  // undoing toDb's offset, before it is averaged.
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double b : blocks)
      if (b > gate) sum += std::pow(10.0, (b + 0.691) / 10), ++count;
    return count ? toDb(sum / count) : kSilence;
  };
  double ungated = gatedMean(kAbsoluteGate);
  return gatedMean(std::max(kAbsoluteGate, ungated + kRelativeGate));
}

// dip compares the quietest moment around the loop point with the median of the same figure over
// the bars, so a negative value means a hole at the join. step is the largest jump from last
// sample to first, to be held against typicalStep. barSeconds must be above zero, or the walk over
// the bars would not end.
Join joinAtLoop(const Pcm& p, double barSeconds) {
  Join j;
  size_t n = p.frames();
  if (n < 4) return j;
  std::vector<double> blocks = blockLoudness(p, true);
  if (blocks.empty()) return j;
  // Blocks start every quarter block from the start; the quietest of those starting within
  // half a second either side of a point (round the end into the start).
  double hop = kBlockSeconds / kBlockOverlap;
  long count = long(blocks.size());
  int reach = int(std::lround(kJoinReach / hop));
  auto quietestNear = [&](long centre) {
    double q = 1e9;
    // The double remainder brings negative numbers round too: with 400 blocks, k = -3 reads block
    // 397. The reach is 20 blocks, so 41 are looked at.
    for (long k = centre - reach; k <= centre + reach; ++k) q = std::min(q, blocks[size_t((k % count + count) % count)]);
    return q;
  };
  std::vector<double> atBars;
  // The small margin keeps rounding from adding a bar at the very end, which is the loop point
  // again: 8 seconds in bars of 2 gives 0, 2, 4 and 6.
  for (double t = 0; t < p.seconds() - 1e-6; t += barSeconds) atBars.push_back(quietestNear(std::lround(t / hop)));
  std::nth_element(atBars.begin(), atBars.begin() + long(atBars.size() / 2), atBars.end());
  j.dip = quietestNear(0) - atBars[atBars.size() / 2];
  std::vector<float> steps;
  for (const auto& c : p.ch) {
    j.step = std::max(j.step, double(std::fabs(c[n - 1] - c[0])));
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(c[i] - c[i - 1]));
  }
  // At least 4 frames were required above, so steps is not empty and its size less one cannot
  // wrap.
  size_t k = std::min(steps.size() - 1, size_t(double(steps.size()) * kStepPercentile));
  std::nth_element(steps.begin(), steps.begin() + long(k), steps.end());
  j.typicalStep = steps[k];
  return j;
}

// Looks at the single frame on each whole second, not at the second's peak, and gives the share of
// them above the threshold. A sound of 10.7 seconds is probed at 0 to 9.
double loudWholeSeconds(const Pcm& p, double threshold) {
  int seconds = int(p.seconds()), loud = 0;
  for (int s = 0; s < seconds; ++s) {
    double m = 0;
    for (const auto& c : p.ch) m = std::max(m, double(std::fabs(c[size_t(s) * size_t(p.rate)])));
    if (m > threshold) ++loud;
  }
  return seconds ? double(loud) / seconds : 0;
}

MixFigures mixWith(const Pcm& music, const Pcm& effectIn, int plays) {
  MixFigures f;
  Pcm effect = resampled(effectIn, music.rate);
  size_t n = music.frames(), len = effect.frames();
  if (n <= len) return f;
  for (int k = 0; k < plays; ++k) {
    // Starts are spread evenly and the effect always fits before the end: with 1000 frames to
    // spare and 4 plays they are 0, 250, 500 and 750.
    size_t at = size_t(double(n - len) * k / plays);
    double worst = 0;
    for (size_t c = 0; c < music.ch.size(); ++c) {
      // A mono effect sounds in every channel of the music. clipped counts plays whose sum exceeds
      // full scale, not samples.
      const auto& e = effect.ch[std::min(c, effect.ch.size() - 1)];
      for (size_t i = 0; i < len; ++i) worst = std::max(worst, double(std::fabs(music.ch[c][at + i] + e[i])));
    }
    ++f.plays;
    if (worst > 1.0) ++f.clipped;
    f.worstPeak = std::max(f.worstPeak, worst);
  }
  return f;
}

// Reads the first channel only. The envelope is scaled to its own maximum and the bands to their
// total, so two prints compare shape and not level. The rate must give at least one sample per
// envelope frame.
Print printOf(const Pcm& p) {
  Print out;
  out.seconds = p.seconds();
  const auto& x = p.ch[0];
  size_t frame = size_t(kEnvelopeFrame * p.rate);
  double top = 0;
  for (size_t i = 0; i + frame <= x.size(); i += frame) {
    double s = 0;
    for (size_t k = 0; k < frame; ++k) s += x[i + k] * x[i + k];
    out.envelope.push_back(std::sqrt(s / double(frame)));
    top = std::max(top, out.envelope.back());
  }
  for (double& e : out.envelope) e = top > 0 ? e / top : 0;
  // Energy per band from the spectra of successive frames.
  out.bands.assign(kBands, 1e-12);
  const double lo = kLowestBand, hi = std::min(kHighestBand, p.rate / 2.0);
  const size_t n = kBandFrame;
  for (size_t start = 0; start < x.size(); start += n) {
    std::vector<std::complex<double>> a = frameSpectrum(x, start, n);
    for (size_t k = 1; k < n / 2; ++k) {
      double f = double(k) * p.rate / double(n);
      if (f < lo || f >= hi) continue;
      // Bands are equally wide in octaves: with hi at 16000, 900 Hz falls in band 12 of 0 to 23.
      // The minimum guards the top edge against rounding.
      int b = std::min(kBands - 1, int(kBands * std::log(f / lo) / std::log(hi / lo)));
      out.bands[size_t(b)] += std::norm(a[k]);
    }
  }
  double total = 0;
  for (double v : out.bands) total += v;
  for (double& v : out.bands) v = 10 * std::log10(v / total);
  return out;
}

// Band levels differ by root mean square in dB, envelopes by mean absolute difference over the
// frames both have. The longer one's tail shows only in lengthRatio.
Difference difference(const Print& a, const Print& b) {
  Difference d;
  d.lengthRatio = std::max(a.seconds, b.seconds) / std::max(1e-6, std::min(a.seconds, b.seconds));
  for (size_t i = 0; i < a.bands.size() && i < b.bands.size(); ++i) d.spectrum += std::pow(a.bands[i] - b.bands[i], 2);
  d.spectrum = std::sqrt(d.spectrum / double(std::max<size_t>(1, a.bands.size())));
  size_t n = std::min(a.envelope.size(), b.envelope.size());
  for (size_t i = 0; i < n; ++i) d.envelope += std::fabs(a.envelope[i] - b.envelope[i]);
  d.envelope /= double(std::max<size_t>(1, n));
  return d;
}

Image stereoImage(const Pcm& p) {
  Image im;
  if (p.channels < 2) return im;
  const auto &l = p.ch[0], &r = p.ch[1];
  double ll = 0, rr = 0, lr = 0;
  for (size_t i = 0; i < l.size(); ++i) ll += double(l[i]) * l[i], rr += double(r[i]) * r[i], lr += double(l[i]) * r[i];
  im.correlation = ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
  // The sums of (l + r) squared and (l - r) squared, expanded; the factor of four cancels in the
  // ratio.
  double mid = ll + rr + 2 * lr, side = ll + rr - 2 * lr;  // four times the mid's and the side's energy
  im.sideOverMid = side > 0 && mid > 0 ? 10 * std::log10(side / mid) : kSilence;
  // The mono mix is kept as two equal channels because loudness adds channel powers; one channel
  // alone would read 3 dB low. Equal channels lose nothing, uncorrelated ones of equal power about
  // 3 dB.
  Pcm mono{p.rate, 2, {std::vector<float>(l.size()), {}}};
  for (size_t i = 0; i < l.size(); ++i) mono.ch[0][i] = 0.5f * (l[i] + r[i]);
  mono.ch[1] = mono.ch[0];
  im.monoLoss = loudness(mono) - loudness(p);
  return im;
}

// Power per frame, summed over the channels, from a second pass of the filters as in blockLoudness
// with wrap. This is what LoopPower is built from.
std::vector<double> weightedPower(const Pcm& p) {
  size_t n = p.frames();
  std::vector<double> power(n);
  for (const auto& c : p.ch) {
    std::vector<float> twice(c);
    twice.insert(twice.end(), c.begin(), c.end());
    std::vector<float> w = kWeighted(twice, p.rate);
    for (size_t i = 0; i < n; ++i) power[i] += double(w[n + i]) * w[n + i];
  }
  return power;
}

// prefix_[i] is the sum of the first i powers, so it has one entry more than there are frames.
// Powers 1, 2, 3 give 0, 1, 3, 6, and the last two sum to 6 - 1 = 5.
LoopPower::LoopPower(const std::vector<double>& power, int rate) : rate_(rate), prefix_(power.size() + 1) {
  for (size_t i = 0; i < power.size(); ++i) prefix_[i + 1] = prefix_[i] + power[i];
}

// Mean power of the windows that lie wholly between from and to. A to beyond the last frame lets
// windows run round the loop.
std::vector<double> LoopPower::windows(size_t window, size_t hop, size_t from, size_t to) const {
  size_t n = prefix_.size() - 1;
  std::vector<double> out;
  if (n == 0 || window == 0 || hop == 0) return out;
  auto sum = [&](size_t a, size_t len) {  // frames a .. a + len, round the loop
    double s = 0;
    a %= n;
    // Taken in pieces up to the loop's end: in 10 frames, 5 from frame 8 are 8 and 9, then 0 to 2.
    while (len > 0) {
      size_t take = std::min(len, n - a);
      s += prefix_[a + take] - prefix_[a];
      len -= take, a = 0;
    }
    return s;
  };
  for (size_t start = from; start + window <= to; start += hop) out.push_back(sum(start, window) / double(window));
  return out;
}

// Stretches are in seconds and are cut to the sound. A stretch shorter than a block adds nothing,
// and the blocks of all stretches are gated together.
double LoopPower::loudnessOver(const std::vector<std::pair<double, double>>& stretches) const {
  size_t n = prefix_.size() - 1;
  if (n == 0) return kSilence;
  size_t block = size_t(kBlockSeconds * rate_);
  std::vector<double> blocks;
  for (auto [from, to] : stretches) {
    size_t a = std::min(n - 1, size_t(std::max(0.0, from) * rate_)), b = std::min(n, size_t(std::max(0.0, to) * rate_));
    std::vector<double> w = windows(block, block / kBlockOverlap, a, b);
    blocks.insert(blocks.end(), w.begin(), w.end());
  }
  return gatedLoudness(blocks);
}

double loudnessRange(const Pcm& p) {
  size_t n = p.frames();
  size_t window = size_t(kShortTermSeconds * p.rate), hop = size_t(kShortTermHop * p.rate);
  if (n < window || hop == 0) return 0;
  // This end lets windows start up to the last frame, so the final ones run on into the start of
  // the loop.
  std::vector<double> powers = LoopPower(weightedPower(p), p.rate).windows(window, hop, 0, n + window - 1);
  std::vector<double> kept;
  double sum = 0;
  for (double w : powers)
    if (toDb(w) > kAbsoluteGate) kept.push_back(w), sum += w;
  if (kept.empty()) return 0;
  double gate = toDb(sum / double(kept.size())) + kRangeGate;
  std::vector<double> levels;
  for (double w : kept)
    if (toDb(w) > gate) levels.push_back(toDb(w));
  std::sort(levels.begin(), levels.end());
  // Nearest rank in the sorted levels: of 101, numbers 10 and 95. The loudest kept window is above
  // a gate 20 below the mean, so levels is not empty.
  auto at = [&](double q) { return levels[std::min(levels.size() - 1, size_t(std::lround(q * double(levels.size() - 1))))]; };
  return at(kRangeHigh) - at(kRangeLow);
}

// Filters the whole sound on each call; for several queries on one sound, build a LoopPower once.
double loudnessOver(const Pcm& p, const std::vector<std::pair<double, double>>& stretches) {
  return LoopPower(weightedPower(p), p.rate).loudnessOver(stretches);
}

std::vector<double> meanLogMel(const Pcm& p) {
  const auto& x = p.ch[0];
  const size_t n = kMelFrame;
  // Triangular bands evenly spaced on the mel scale.
  std::vector<double> edges(kMelBands + 2);
  double lo = melOf(kMelLowest), hi = melOf(std::min(kMelHighest, p.rate / 2.0));
  // Band b rises from edge b to its centre at b + 1 and falls to b + 2, hence two edges more than
  // bands.
  for (size_t k = 0; k < edges.size(); ++k) edges[k] = lo + (hi - lo) * double(k) / double(edges.size() - 1);
  std::vector<double> bands(kMelBands, 1e-30);
  for (size_t start = 0; start < x.size(); start += kMelHop) {
    std::vector<std::complex<double>> a = frameSpectrum(x, start, n);
    for (size_t k = 1; k < n / 2; ++k) {
      double m = melOf(double(k) * p.rate / double(n));
      for (int b = 0; b < kMelBands; ++b) {
        double l = edges[size_t(b)], c = edges[size_t(b) + 1], r = edges[size_t(b) + 2];
        if (m <= l || m >= r) continue;
        // Frames are summed, not averaged: their number adds the same dB to the bands, and taking
        // out the mean removes it.
        bands[size_t(b)] += std::norm(a[k]) * (m < c ? (m - l) / (c - l) : (r - m) / (r - c));
      }
    }
  }
  // In dB, the mean over the bands taken out: the balance of the spectrum, not its level.
  double mean = 0;
  for (double& v : bands) v = 10 * std::log10(v), mean += v / kMelBands;
  for (double& v : bands) v -= mean;
  return bands;
}

double melDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return n ? std::sqrt(sum / double(n)) : 0;
}

// Energy off the harmonics against energy on them, in dB, from one frame starting skip seconds in.
// Higher means noisier. hz must be positive.
double nonHarmonic(const std::vector<float>& note, int rate, double hz, double skip) {
  size_t from = size_t(skip * rate);
  std::vector<std::complex<double>> a(kFftSize);
  for (size_t i = 0; i < size_t(kFftSize); ++i) {
    double w = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / (kFftSize - 1));
    a[i] = from + i < note.size() ? note[from + i] * w : 0;
  }
  fft(a);
  size_t bins = kFftSize / 2;
  std::vector<double> power(bins);
  for (size_t i = 0; i < bins; ++i) power[i] = std::norm(a[i]);
  double binHz = double(rate) / kFftSize;
  // The fundamental: the strongest bin within a semitone of the asked pitch.
  size_t lo = size_t(hz * 0.94 / binHz), hi = size_t(hz * 1.06 / binHz) + 1, best = lo;
  for (size_t i = lo; i <= hi && i < bins; ++i)
    if (power[i] > power[best]) best = i;
  double f0 = double(best) * binHz;
  if (best > 0 && best + 1 < bins) {
    // Parabolic interpolation of the peak.
    double l = std::log(power[best - 1] + 1e-30), c = std::log(power[best] + 1e-30), r = std::log(power[best + 1] + 1e-30);
    double d = l - 2 * c + r;
    // Only a true peak curves downwards. The shift goes towards the stronger neighbour and refines
    // f0 below the bin width, which matters because an error grows with the harmonic's number.
    if (d < 0) f0 = (double(best) + 0.5 * (l - r) / d) * binHz;
  }
  double on = 0, off = 0;
  size_t start = size_t(f0 * 0.5 / binHz);  // below half the note: rumble, not counted
  for (size_t i = start; i < bins; ++i) {
    double f = double(i) * binHz;
    // At least 1, so bins between half the note and the note are held against the fundamental.
    double h = std::max(1.0, std::round(f / f0));
    // At 44100 Hz a 440 Hz note allows about 39 Hz at the first harmonic and 98 Hz at the tenth.
    // From the 29th the allowance exceeds half the spacing, and every bin counts as on.
    double tolerance = kHarmonicBins * binHz + kHarmonicSpread * h * f0;
    (std::fabs(f - h * f0) <= tolerance ? on : off) += power[i];
  }
  return on > 0 ? 10 * std::log10(std::max(off, 1e-30) / on) : 0;
}

}  // namespace soundcheck
