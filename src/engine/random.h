// The world's seeded random source (xoshiro256**, the same sequence on every machine).
#pragma once

#include <cstdint>

namespace mv {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next();
  // A real in [0, bound).
  double below(double bound);
  // A real in [lo, hi).
  double range(double lo, double hi);
  // A whole number in [0, n) (0 when n <= 0).
  int wholeBelow(int n);

 private:
  uint64_t s_[4] = {};
};

}  // namespace mv
