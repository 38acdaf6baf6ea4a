// Numbers of the data files (manifests and rooms), each checked against the range it can take.
#pragma once

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace mv {

struct NumberRange {
  double lo, hi;
  bool whole = false;  // a count or a size in pixels
};

// A number out of its range; the message names the entry, the field and the range.
struct OutOfRange : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// `v` (a JSON number: anything else throws the library's type error) within `r`.
inline double checkedNumber(const nlohmann::json& v, NumberRange r, const std::string& entry, const char* field) {
  double d = v.get<double>();
  if (!(d >= r.lo && d <= r.hi) || (r.whole && d != std::floor(d)))
    throw OutOfRange(entry + ": " + field + " " + numberText(d) + " is out of range (" + (r.whole ? "a whole number " : "") +
                     "from " + numberText(r.lo) + " to " + numberText(r.hi) + ")");
  return d;
}

// j[key] within `r` when it is a number; `fallback` when it is absent or not a number.
inline double checkedNumber(const nlohmann::json& j, const char* key, double fallback, NumberRange r,
                            const std::string& entry) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? checkedNumber(*it, r, entry, key) : fallback;
}

}  // namespace mv
