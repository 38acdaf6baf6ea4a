/*
 * Turns amounts into digit text, either grouped in full or cut to a figure and a unit letter.
 * Digits are made without a sign and the callers put the minus in front. The short forms take the
 * first rung of kLadder that the value reaches, so the ladder must stay sorted from the largest
 * unit down.
 */
#include "game/core/format.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace mv::game {

namespace {

constexpr double kThousand = 1000;
constexpr double kMillion = 1e6;

// A whole real in plain decimal digits (no grouping, no sign).
std::string digitsOf(double whole) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(whole));
  return buf;
}

struct Rung {
  double unit;
  const char* letter;
};
constexpr std::array<Rung, 4> kLadder = {{{1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}}};

}  // namespace

std::string script_comas(double value, std::string_view separator, int group) {
  double whole = std::round(value);
  std::string digits = digitsOf(whole);
  std::string out;
  int c = 0;
  for (size_t i = digits.size(); i > 0; --i) {
    out.insert(out.begin(), digits[i - 1]);
    // The i > 1 test keeps a separator from standing before the first digit: 123456 in threes
    // gives 123.456, not .123.456.
    if (group > 0 && c == group - 1 && i > 1) {
      c = 0;
      out.insert(0, separator);
    } else {
      ++c;
    }
  }
  if (whole < 0) out.insert(out.begin(), '-');
  return out;
}

std::string shortAmount(double value, bool onlyK) {
  if (onlyK) {
    if (value >= kMillion) return "";
    if (value >= kThousand) return digitsOf(std::floor(value / kThousand)) + "K";
    return (value < 0 ? "-" : "") + digitsOf(std::trunc(value));
  }
  for (const Rung& r : kLadder)
    if (value >= r.unit) return digitsOf(std::floor(value / r.unit)) + r.letter;
  return (value < 0 ? "-" : "") + digitsOf(std::trunc(value));
}

double shortFigure(double value) {
  for (const Rung& r : kLadder)
    if (value >= r.unit) return std::floor(value / r.unit);
  double whole = std::trunc(value);
  // Cutting -0.5 leaves negative zero, which this turns into plain 0.
  return whole == 0 ? 0 : whole;
}

std::string_view shortLetter(double value) {
  for (const Rung& r : kLadder)
    if (value >= r.unit) return r.letter;
  return "";
}

}  // namespace mv::game
