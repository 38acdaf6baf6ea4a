// Numbers that come from outside the program (saved games, data files, room geometry).
//
// Converting a real to an integer is undefined when the real is out of the integer's range;
// values read from a file can be anything, so such conversions saturate instead.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace mv {

// v truncated toward zero, as a cast would, but NaN gives 0 and values past the type's
// range give its smallest or largest value.
template <class Int>
constexpr Int saturate(double v) {
  using L = std::numeric_limits<Int>;
  if (v != v) return 0;  // NaN
  if (v <= double(L::min())) return L::min();
  if (v >= double(L::max())) return L::max();  // double(max) rounds up for 64 bits: still past it
  return Int(v);
}
constexpr int toInt(double v) { return saturate<int>(v); }
constexpr int64_t toInt64(double v) { return saturate<int64_t>(v); }

}  // namespace mv
