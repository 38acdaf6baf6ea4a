/*
 * Draws a page button's picture, smaller while armed if asked, plays its click sound, and turns
 * numbers into short text.
 */
#include "game/character/button.h"

#include <cmath>
#include <cstdio>

#include "game/core/state.h"

namespace mv::game {

void PageButton::drawPicture(int spr, bool shrink) const {
  double s = (shrink && pulsado == 1) ? kArmedScale : 1.0;
  world().renderer().sprite(spr, frame, x, y, s, s, 0, kWhite, 1);
}

void PageButton::click() const { playSound(world(), "snd_boton_normal"); }

std::string plainNumber(double v) {
  char buf[64];
  // Whole numbers below 1e15 print in full, where %g would turn 1234567 into 1.23457e+06.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
  else std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace mv::game
