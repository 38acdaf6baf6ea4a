#include "shape.h"

#include <cmath>

#include "analysis.h"

namespace synth {

namespace {

constexpr int kPasses = 4;            // measure, set the gains, measure again
constexpr double kStepSeconds = 0.03;  // a change of level between sections is a short ramp

std::vector<std::pair<double, double>> stretchOf(const SectionLevel& s) { return {{s.start, s.start + s.seconds}}; }

// The gain of every frame: each section's own, a short ramp where one meets the next, and a
// climb over a build; the last section runs on into the first.
std::vector<float> gainCurve(const std::vector<SectionLevel>& plan, const std::vector<double>& db, size_t n) {
  std::vector<float> curve(n);
  for (size_t k = 0; k < plan.size(); ++k) {
    const SectionLevel& s = plan[k];
    double next = db[(k + 1) % plan.size()], previous = db[(k + plan.size() - 1) % plan.size()];
    bool climbedInto = plan[(k + plan.size() - 1) % plan.size()].build > 0;
    size_t from = size_t(std::lround(s.start * kRate)), to = size_t(std::lround((s.start + s.seconds) * kRate));
    double buildFrom = s.seconds - s.build;
    for (size_t i = from; i < to && i < n; ++i) {
      double t = double(i - from) / kRate, level = db[k];
      if (!climbedInto && t < kStepSeconds) level = previous + (db[k] - previous) * t / kStepSeconds;
      if (s.build > 0 && t >= buildFrom) level = db[k] + (next - db[k]) * (t - buildFrom) / s.build;
      curve[i] = float(std::pow(10.0, level / 20));
    }
  }
  return curve;
}

}  // namespace

void shapeSections(Stereo& track, const std::vector<SectionLevel>& plan) {
  if (plan.empty()) return;
  size_t n = track[0].size();
  soundcheck::Pcm pcm{kRate, 2, {track[0], track[1]}};
  const std::vector<double> power = soundcheck::weightedPower(pcm);
  std::vector<std::pair<double, double>> mains;
  for (const SectionLevel& s : plan)
    if (s.main) mains.push_back({s.start, s.start + s.seconds});
  std::vector<double> db(plan.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    std::vector<float> curve = gainCurve(plan, db, n);
    std::vector<double> levelled(n);
    for (size_t i = 0; i < n; ++i) levelled[i] = power[i] * double(curve[i]) * curve[i];
    soundcheck::LoopPower meter(levelled, kRate);
    double reference = -120, main = meter.loudnessOver(mains);
    for (const SectionLevel& s : plan)
      if (s.main) {
        reference = meter.loudnessOver(stretchOf(s));
        break;
      }
    if (reference < -100) return;  // no main section, or a silent one: leave the track as it is
    for (size_t k = 0; k < plan.size(); ++k) {
      double want = plan[k].breakdown ? main - plan[k].db : reference + plan[k].db;
      double now = meter.loudnessOver(stretchOf(plan[k]));
      if (now > -100) db[k] += want - now;
    }
  }
  std::vector<float> curve = gainCurve(plan, db, n);
  for (auto& c : track)
    for (size_t i = 0; i < n; ++i) c[i] *= curve[i];
}

}  // namespace synth
