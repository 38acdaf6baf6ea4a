// Basic types shared by the whole runtime: colours, key codes, tolerant comparisons.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/numbers.h"

namespace mv {

// Colours are 24-bit numbers with blue in the high byte (0xBBGGRR).
using Color = uint32_t;
constexpr Color kWhite = 16777215;
constexpr Color kBlack = 0;
constexpr Color kRed = 255;
constexpr Color kGreen = 65280;
constexpr Color kBlue = 16711680;
constexpr Color kYellow = 65535;
constexpr Color kCyan = 16776960;
constexpr Color kDarkGreen = 32768;

// r, g, b in 0..255.
Color makeRgb(int r, int g, int b);
// h, s, v in 0..255 (hue wraps around at 256).
Color makeHsv(double h, double s, double v);
inline int colorR(Color c) { return int(c & 0xFF); }
inline int colorG(Color c) { return int((c >> 8) & 0xFF); }
inline int colorB(Color c) { return int((c >> 16) & 0xFF); }

// The game runs at a fixed 30 logic frames per second.
constexpr int kFramesPerSecond = 30;

// The fixed interface layer.
constexpr double kGuiWidth = 1280;
constexpr double kGuiHeight = 720;

// The game's own key codes.
namespace key {
constexpr int A = 65, D = 68, E = 69, J = 74, K = 75, P = 80, S = 83, W = 87, X = 88, Z = 90;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int Count = 256;
}  // namespace key

// Comparisons of game reals that "reach" a value: a small tolerance, 1e-9 relative to 1,
// far below any step the game adds (ten steps of 0.1 reach 1).
constexpr double kTolerance = 1e-9;
inline double tolerance(double a, double b) {
  return kTolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}
inline bool approxEq(double a, double b) { return std::fabs(a - b) <= tolerance(a, b); }
inline bool approxGe(double a, double b) { return a >= b - tolerance(a, b); }
inline bool approxLe(double a, double b) { return a <= b + tolerance(a, b); }
inline bool approxGt(double a, double b) { return a > b + tolerance(a, b); }
inline bool approxLt(double a, double b) { return a < b - tolerance(a, b); }

// An axis-aligned box, [x1, x2) x [y1, y2).
struct Box {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  bool contains(double px, double py) const { return px >= x1 && px < x2 && py >= y1 && py < y2; }
};

}  // namespace mv
