/*
 * Packs colours from red, green and blue or from hue, saturation and value, with red in the low
 * byte; parts out of range are clamped, except hue, which wraps at 256.
 */
#include "engine/types.h"

namespace mv {

Color makeRgb(int r, int g, int b) {
  auto clamp = [](int v) { return Color(std::clamp(v, 0, 255)); };
  return clamp(r) | (clamp(g) << 8) | (clamp(b) << 16);
}

Color makeHsv(double h, double s, double v) {
  double hh = std::fmod(h, 256.0);
  if (hh < 0) hh += 256.0;
  double hue = hh / 256.0 * 6.0;
  double sat = std::clamp(s, 0.0, 255.0) / 255.0;
  double val = std::clamp(v, 0.0, 255.0) / 255.0;
  // Hue 128 with full saturation and value gives sector 3 and f 0, so r 0, g 1, b 1: 0xFFFF00.
  int sector = int(hue) % 6;
  double f = hue - std::floor(hue);
  double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = val; g = t; b = p; break;
    case 1: r = q; g = val; b = p; break;
    case 2: r = p; g = val; b = t; break;
    case 3: r = p; g = q; b = val; break;
    case 4: r = t; g = p; b = val; break;
    default: r = val; g = p; b = q; break;
  }
  return makeRgb(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)));
}

}  // namespace mv
