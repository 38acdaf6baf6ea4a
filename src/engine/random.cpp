/*
 * Spreads one 64-bit seed over four state words and advances them on each draw; the real and
 * whole-number draws all come from next(), so one added or dropped draw shifts the later results.
 */
#include "engine/random.h"

#include <cmath>

namespace mv {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  uint64_t x = seed;
  for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::next() {
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

double Random::below(double bound) {
  // The 53 bits kept fit a double exactly, so the unit never rounds up to 1.
  double unit = double(next() >> 11) * 0x1.0p-53;  // [0, 1)
  return unit * bound;
}

double Random::range(double lo, double hi) { return lo + below(hi - lo); }

int Random::wholeBelow(int n) {
  if (n <= 0) return 0;
  int v = int(std::floor(below(double(n))));
  return v >= n ? n - 1 : v;
}

}  // namespace mv
