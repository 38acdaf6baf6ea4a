/*
 * Checks two number-to-text helpers against tables of values and expected text, one grouping
 * digits with a separator and the other shortening an amount to a whole number and a letter.
 */
#include "game/core/format.h"

#include <gtest/gtest.h>

namespace {

using mv::game::script_comas;
using mv::game::shortAmount;

// Fractions round to the nearest whole number first, so -0.4 gives "0" without a sign. A group
// size of zero or less turns grouping off, and -123456 gets no separator right after its minus.
TEST(ScriptComas, GroupsDigitsFromTheRight) {
  struct Case {
    double value;
    const char* sep;
    int group;
    const char* expect;
  };
  const Case cases[] = {
      {0, ".", 3, "0"},
      {7, ".", 3, "7"},
      {999, ".", 3, "999"},
      {1000, ".", 3, "1.000"},
      {1234567, ".", 3, "1.234.567"},
      {100000, ".", 3, "100.000"},
      {1000000, ".", 3, "1.000.000"},
      {12.6, ".", 3, "13"},
      {12.4, ".", 3, "12"},
      {-1234, ".", 3, "-1.234"},
      {-123456, ".", 3, "-123.456"},
      {-999, ".", 3, "-999"},
      {-0.4, ".", 3, "0"},
      {1234, ".", 1, "1.2.3.4"},
      {1234567, ".", 0, "1234567"},
      {1234567, ".", -2, "1234567"},
      {1234567, " , ", 3, "1 , 234 , 567"},
      {1e15, ".", 3, "1.000.000.000.000.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(script_comas(c.value, c.sep, c.group), c.expect) << c.value;
}

// Amounts are cut, not rounded: 999999 is "999K". T is the last step, hence "2500T", and with
// onlyK a million gives empty text.
TEST(ShortAmount, MoneyAndConeLadders) {
  struct Case {
    double value;
    bool onlyK;
    const char* expect;
  };
  const Case cases[] = {
      {0, false, "0"},          {999, false, "999"},      {1000, false, "1K"},
      {999999, false, "999K"},  {1000000, false, "1M"},   {2500000000, false, "2B"},
      {1e12, false, "1T"},      {2.5e15, false, "2500T"}, {20, true, "20"},
      {1500, true, "1K"},       {999999, true, "999K"},   {1000000, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shortAmount(c.value, c.onlyK), c.expect) << c.value;
}

}  // namespace
