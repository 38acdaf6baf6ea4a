// Measurements of built sounds: reading them back (16-bit WAV, Ogg Vorbis), level, loudness,
// DC, the join at the loop point, and music and effects mixed as the game's mixer does.
#pragma once

#include <string>
#include <vector>

namespace soundcheck {

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<std::vector<float>> ch;  // one vector per channel
  size_t frames() const { return ch.empty() ? 0 : ch[0].size(); }
  double seconds() const { return rate > 0 ? double(frames()) / rate : 0; }
};

// Reads a .wav (16-bit PCM) or an .ogg (Vorbis). False when unreadable.
bool readSound(const std::string& path, Pcm* out);

// The same sound at another rate (linear interpolation), for mixing files of different rates.
Pcm resampled(const Pcm& in, int rate);

// Highest sample magnitude, 1 = full scale.
double peak(const Pcm& p);
// Mean of each channel; the one farthest from 0.
double dc(const Pcm& p);

// Loudness in dB on the K-weighted scale: the power of 100 ms blocks (75% overlap), gated at
// -70 and then 10 dB under their mean, as for programme loudness but with short blocks so that
// short effects are measured the same way as music.
double loudness(const Pcm& p);
// Loudness of each 100 ms block (75% overlap), in time order, treating the sound as a loop
// when `wrap` (the last blocks run on into the start).
std::vector<double> blockLoudness(const Pcm& p, bool wrap);

struct Join {
  // The quietest 100 ms within half a second of the loop point, against the same taken at every
  // bar line of the track (median), in dB: a fade or a gap at the join shows as a deep dip.
  double dip = 0;
  double step = 0;       // |last sample - first sample|, worst channel
  double typicalStep = 0;  // the 99.9th percentile of sample-to-sample steps inside the track
};
Join joinAtLoop(const Pcm& p, double barSeconds);

// Share of the whole seconds of a track whose first sample is louder than `threshold`.
double loudWholeSeconds(const Pcm& p, double threshold);

struct MixFigures {
  int plays = 0;
  int clipped = 0;     // plays whose sum goes past full scale
  double worstPeak = 0;
};
// The effect started at `plays` evenly spaced points of the track, both at full volume and
// summed per channel (a mono effect is heard the same on both sides), as the mixer does.
MixFigures mixWith(const Pcm& music, const Pcm& effect, int plays);

// What tells two effects apart: the balance of their spectrum, their envelope, their length.
struct Print {
  std::vector<double> bands;     // energy per log-spaced band, dB of the total
  std::vector<double> envelope;  // level per 20 ms, 1 at the loudest
  double seconds = 0;
};
Print printOf(const Pcm& p);
struct Difference {
  double spectrum = 0;     // rms difference of the bands, dB
  double envelope = 0;     // mean difference of the envelopes over the shorter sound
  double lengthRatio = 1;  // longer over shorter
};
Difference difference(const Print& a, const Print& b);

// The width of a stereo sound: the correlation of its two channels (1 mono, 0 unrelated), the
// energy of the side (L - R) over the mid (L + R) in dB, and how much louder (positive) or
// quieter the mono sum, played on both sides, is than the stereo sound.
struct Image {
  double correlation = 1;
  double sideOverMid = -120;
  double monoLoss = 0;
};
Image stereoImage(const Pcm& p);

// The loudness range of a track in LU: the spread between the 10th and the 95th percentile of
// its short-term (3 s) loudness, gated at -70 and 20 dB under their mean, as EBU R128 gives it
// (the track taken as a loop, a window every 0.1 s).
double loudnessRange(const Pcm& p);
// The loudness (as `loudness`) of stretches of a loop, (from, to) in seconds, taken together;
// the filters run on from before each.
double loudnessOver(const Pcm& p, const std::vector<std::pair<double, double>>& stretches);

// The K-weighted power of each frame of a loop, the channels summed (the filters run round the
// loop twice so that its start hears its end).
std::vector<double> weightedPower(const Pcm& p);
// That power, summed for windows of it.
class LoopPower {
 public:
  LoopPower(const std::vector<double>& power, int rate);
  // Mean power of the windows of `window` frames, one every `hop` frames, that lie between
  // `from` and `to` (`to` may pass the end: a window runs round the loop into its start).
  std::vector<double> windows(size_t window, size_t hop, size_t from, size_t to) const;
  // As the free function above.
  double loudnessOver(const std::vector<std::pair<double, double>>& stretches) const;

 private:
  int rate_;
  std::vector<double> prefix_;
};

// A sound's mel spectrum in dB (40 bands from 40 Hz to 16 kHz, the power of its short frames
// averaged), its mean over the bands taken out; and the rms difference of two of those in dB:
// how far apart two sounds are in timbre, whatever their level and envelope.
std::vector<double> meanLogMel(const Pcm& p);
double melDistance(const std::vector<double>& a, const std::vector<double>& b);

// Energy of a note outside its harmonics relative to the energy on them, in dB (negative: below),
// measured after `skip` seconds. The fundamental is looked for near `hz`.
double nonHarmonic(const std::vector<float>& note, int rate, double hz, double skip);

}  // namespace soundcheck
