// Reals that "reach" a value, the seeded random source, colours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/types.h"

namespace {

TEST(Reals, StepsThatAddUpReachTheirTarget) {
  double fade = 0, third = 0, down = 1;
  for (int i = 0; i < 10; ++i) fade += 0.1;
  for (int i = 0; i < 30; ++i) third += 1.0 / 30;
  for (int i = 0; i < 10; ++i) down -= 0.1;
  EXPECT_NE(fade, 1.0);  // plain comparison would miss it
  EXPECT_TRUE(mv::approxGe(fade, 1));
  EXPECT_TRUE(mv::approxEq(fade, 1));
  EXPECT_TRUE(mv::approxGe(third, 1));
  EXPECT_TRUE(mv::approxLe(down, 0));
  EXPECT_FALSE(mv::approxGt(fade, 1));
  // Far below any step the game adds: nine steps do not reach.
  EXPECT_FALSE(mv::approxGe(0.9, 1));
  EXPECT_TRUE(mv::approxLt(0.9, 1));
  // Relative to large amounts.
  EXPECT_TRUE(mv::approxEq(1e12 + 1e-4, 1e12));
  EXPECT_FALSE(mv::approxEq(1e12 + 1e4, 1e12));
}

TEST(Random, SeededRealsWithinTheirBounds) {
  mv::Random a(42), b(42), c(43);
  bool differs = false;
  double lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    double x = a.below(5);
    EXPECT_EQ(x, b.below(5));
    differs |= x != c.below(5);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 5);
    lo = std::min(lo, x / 5);
    hi = std::max(hi, x / 5);
    double r = a.range(-3, 7);
    b.range(-3, 7);
    c.range(-3, 7);
    EXPECT_GE(r, -3);
    EXPECT_LT(r, 7);
    int w = a.wholeBelow(3);
    b.wholeBelow(3);
    c.wholeBelow(3);
    EXPECT_TRUE(w >= 0 && w < 3);
  }
  EXPECT_TRUE(differs);
  EXPECT_LT(lo, 0.01);
  EXPECT_GT(hi, 0.99);
  EXPECT_EQ(a.wholeBelow(0), 0);
}

TEST(Colours, BlueInTheHighByte) {
  EXPECT_EQ(mv::makeRgb(255, 0, 0), mv::kRed);
  EXPECT_EQ(mv::makeRgb(0, 0, 255), mv::kBlue);
  EXPECT_EQ(mv::makeRgb(0, 128, 0), mv::kDarkGreen);
  EXPECT_EQ(mv::makeHsv(0, 255, 255), mv::kRed);
  EXPECT_EQ(mv::makeHsv(0, 0, 255), mv::kWhite);
  EXPECT_EQ(mv::makeHsv(170.0 + 2.0 / 3.0, 255, 255), mv::kBlue);
  EXPECT_EQ(mv::colorB(mv::kCyan), 255);
  EXPECT_EQ(mv::colorR(mv::kYellow), 255);
}

}  // namespace

namespace {

// Reals to integers: truncated toward zero like a cast inside the range, the nearest limit
// past it, 0 for NaN, so no value read from a file reaches an undefined conversion.
TEST(Values, ConversionsToIntegersSaturate) {
  struct Case {
    double v;
    int asInt;
    int64_t asInt64;
  };
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max(), kMin64 = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {0, 0, 0},
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {2147483647.5, kMax, 2147483647},
      {-2147483648.5, kMin, -2147483648},
      {3e9, kMax, 3000000000},
      {-3e9, kMin, -3000000000},
      {9223372036854775807.0, kMax, kMax64},  // 2^63, just past the largest int64
      {-9223372036854775808.0, kMin, kMin64},
      {1e308, kMax, kMax64},
      {-1e308, kMin, kMin64},
      {std::numeric_limits<double>::infinity(), kMax, kMax64},
      {-std::numeric_limits<double>::infinity(), kMin, kMin64},
      {std::nan(""), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(mv::toInt(c.v), c.asInt);
    EXPECT_EQ(mv::toInt64(c.v), c.asInt64);
  }
}

}  // namespace
