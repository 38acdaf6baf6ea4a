// A small deterministic random source for the level layouts: the same seed gives the same
// rooms on every machine and compiler (no library distributions involved).
#pragma once

#include <cstdint>

namespace levelgen {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi].
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo + 1));
  }
  // True with the given chance in percent.
  bool chance(int percent) { return range(0, 99) < percent; }

 private:
  uint64_t state_;
};

}  // namespace levelgen
