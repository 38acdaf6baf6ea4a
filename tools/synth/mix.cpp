#include "mix.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The room: four combs into two all-passes on each side, their lengths in samples at 22.05 kHz
// (scaled to the rate), all different so that the two sides ring apart; each side takes a
// little of the other so that the room does not thin out in mono.
constexpr int kCombs[2][4] = {{557, 601, 641, 683}, {577, 619, 661, 709}};
constexpr int kPasses[2][2] = {{227, 173}, {241, 163}};
constexpr double kCombFeedback = 0.8, kCombDamp = 0.3, kCombOut = 0.25, kPassFeedback = 0.5;
constexpr double kPreDelay = 0.012;  // seconds before the room answers
constexpr double kReverbWet = 0.3;
constexpr double kReverbBlend = 0.3;
constexpr double kReverbSideLow = 200;  // Hz: under this the room is the same on both sides
constexpr double kLowShare = 0.4;   // most of the mix's energy the bass and the kick carry
constexpr double kOpenHz = 18000;    // a sweep ends here, and the filter leaves the sound alone

// One side of the room, run round the loop twice so that its start carries the end's tail.
Buffer room(const Buffer& in, int side) {
  double scale = kRate / 22050.0;
  size_t n = in.size();
  Buffer out(n);
  for (int d : kCombs[side]) {
    std::vector<float> line(static_cast<size_t>(std::lround(d * scale)));
    size_t k = 0;
    float lp = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < n; ++i) {
        float y = line[k];
        lp = float(1 - kCombDamp) * y + float(kCombDamp) * lp;
        line[k] = in[i] + float(kCombFeedback) * lp;
        if (pass == 1) out[i] += y * float(kCombOut);
        k = (k + 1) % line.size();
      }
  }
  for (int d : kPasses[side]) {
    std::vector<float> line(static_cast<size_t>(std::lround(d * scale)));
    size_t k = 0;
    Buffer result(n);
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < n; ++i) {
        float buf = line[k];
        float y = -out[i] + buf;
        line[k] = out[i] + buf * float(kPassFeedback);
        if (pass == 1) result[i] = y;
        k = (k + 1) % line.size();
      }
    out = std::move(result);
  }
  return out;
}

// The room's two sides from one send, the pre-delay taken round the loop.
Stereo reverb(const Buffer& send) {
  size_t n = send.size();
  size_t delay = size_t(kPreDelay * kRate) % std::max<size_t>(1, n);
  Buffer late(n);
  for (size_t i = 0; i < n; ++i) late[(i + delay) % n] = send[i];
  Stereo wet{room(late, 0), room(late, 1)};
  // The difference of the sides loses its lows (run round the loop so that the start settles).
  Buffer side(n);
  for (size_t i = 0; i < n; ++i) side[i] = 0.5f * (wet[0][i] - wet[1][i]);
  Buffer twice = side;
  twice.insert(twice.end(), side.begin(), side.end());
  highpass(twice, kReverbSideLow);
  Stereo out{Buffer(n), Buffer(n)};
  for (size_t i = 0; i < n; ++i) {
    float mid = 0.5f * (wet[0][i] + wet[1][i]), s = twice[n + i];
    float l = mid + s, r = mid - s;
    out[0][i] = float(kReverbWet) * (l + float(kReverbBlend) * r);
    out[1][i] = float(kReverbWet) * (r + float(kReverbBlend) * l);
  }
  return out;
}

// Adds what lies past the loop point onto the start, and cuts the buffer there.
void wrapTail(Buffer& b, size_t total) {
  for (size_t i = total; i < b.size(); ++i) b[(i - total) % total] += b[i];
  b.resize(total);
}

// Equal-power gains of a pan, 1 on each side at the centre.
std::pair<float, float> panGains(double pan) {
  double a = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
  return {float(std::cos(a) * std::sqrt(2.0)), float(std::sin(a) * std::sqrt(2.0))};
}

}  // namespace

Mix::Mix(size_t frames, Score* score)
    : dry_{Buffer(frames), Buffer(frames)}, low_(frames), send_(frames), score_(score) {}

// The note through the breakdowns' low pass (two one-pole stages), where it sounds within one.
Buffer Mix::swept(const Buffer& note, int64_t at) const {
  int64_t end = at + int64_t(note.size());
  for (const Sweep& s : sweeps_) {
    int64_t from = int64_t(s.start * kRate), rise = int64_t(s.rise * kRate), to = int64_t(s.end * kRate);
    if (end <= from || at >= to) continue;
    Buffer out = note;
    double y1 = 0, y2 = 0;
    bool entered = false;
    for (size_t i = 0; i < out.size(); ++i) {
      int64_t j = at + int64_t(i);
      if (j < from || j >= to) {
        entered = false;
        continue;
      }
      double x = note[i];
      if (!entered) y1 = y2 = x, entered = true;  // the filter joins the sound where it stands
      double opened = j < rise ? 0 : double(j - rise) / double(std::max<int64_t>(1, to - rise));
      double hz = s.fromHz * std::pow(kOpenHz / s.fromHz, opened);
      double a = 1 - std::exp(-2 * kPi * hz / kRate);
      y1 += a * (x - y1);
      y2 += a * (y1 - y2);
      out[i] = float(y2);
    }
    return out;
  }
  return note;
}

void Mix::add(const char* part, const Buffer& note, double t, float gain, const Place& place, bool sweep) {
  int64_t at = int64_t(std::lround(t * kRate));
  const Buffer& sound = sweep && !sweeps_.empty() ? swept(note, at) : note;
  Stereo* stem = nullptr;
  if (score_ && score_->keepParts) {
    stem = &score_->parts[part];
    for (auto& c : *stem)
      if (c.empty()) c.resize(send_.size());
  }
  auto put = [&](double pan, int64_t start, float g) {
    auto [l, r] = panGains(pan);
    if (stem) mixInto((*stem)[0], sound, start, g * l), mixInto((*stem)[1], sound, start, g * r);
    if (place.low) return lowParts_.insert(part), mixInto(low_, sound, start, g);
    mixInto(dry_[0], sound, start, g * l);
    mixInto(dry_[1], sound, start, g * r);
  };
  put(place.low ? 0 : place.pan, at, gain);
  if (place.echoGain > 0) put(place.echoPan, at + int64_t(std::lround(place.echoDelay * kRate)), gain * float(place.echoGain));
  if (place.send > 0) mixInto(send_, sound, at, gain * float(place.send));
}

void Mix::note(const char* part, double t, double len, int pitch) {
  if (score_) score_->notes.push_back({part, t, len, pitch});
}

Stereo Mix::finish(size_t total) {
  for (auto& c : dry_) wrapTail(c, total);
  wrapTail(low_, total);
  wrapTail(send_, total);
  Stereo wet = reverb(send_);
  Stereo out = dry_;
  double rest = 0, low = 0;
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < total; ++i) {
      out[size_t(c)][i] += wet[size_t(c)][i];
      rest += double(out[size_t(c)][i]) * out[size_t(c)][i];
    }
  for (float v : low_) low += 2.0 * v * v;
  float lowGain = low * (1 - kLowShare) > rest * kLowShare ? float(std::sqrt(rest * kLowShare / (low * (1 - kLowShare)))) : 1;
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < total; ++i) out[size_t(c)][i] += lowGain * low_[i];
  if (score_ && score_->keepParts) {
    for (auto& [name, stem] : score_->parts)
      for (auto& c : stem) {
        wrapTail(c, total);
        if (lowParts_.count(name))
          for (auto& v : c) v *= lowGain;
      }
    score_->parts["reverb"] = wet;
  }
  return out;
}

}  // namespace synth
