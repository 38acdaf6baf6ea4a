// Reals that "reach" a value, the seeded random source, colours.
#include <gtest/gtest.h>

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
