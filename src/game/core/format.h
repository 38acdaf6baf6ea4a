// Number formatting for the game's texts.
#pragma once

#include <string>
#include <string_view>

namespace mv::game {

// The value rounded to a whole number, with `separator` before every block of `group`
// digits counted from the right ("." and 3: 1000000 -> "1.000.000"). A negative value
// groups its digits and puts the sign in front.
std::string script_comas(double value, std::string_view separator, int group);

// The counters' short form: the whole part of the amount over 1000, 10^6, 10^9 or 10^12
// followed by "K", "M", "B" or "T"; smaller amounts in full. With `onlyK` (the cone
// counters) only "K" is used, and from 1,000,000 on there is no text at all.
std::string shortAmount(double value, bool onlyK = false);

// The two halves of that short form (all letters): the figure, a whole number, and the letter
// of its unit ("" below 1000). The city's money counter takes them at different moments.
double shortFigure(double value);
std::string_view shortLetter(double value);

}  // namespace mv::game
