// The drawing interface. Room drawing goes through the view (setOffset); interface
// drawing is on the fixed 1280 x 720 layer (offset 0, 0).
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "engine/types.h"

namespace mv {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

constexpr double kRimWidth = 2;  // the rim of a rimmed text, in pixels

// The contrast ratio of two colours (1 to 21) from their relative luminance.
inline double contrastRatio(Color a, Color b) {
  auto lum = [](Color c) {
    auto lin = [](int v) {
      double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(colorR(c)) + 0.7152 * lin(colorG(c)) + 0.0722 * lin(colorB(c));
  };
  double la = lum(a) + 0.05, lb = lum(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

// Black or white, whichever stands out more against a text colour: the rim for that text.
inline Color rimFor(Color text) { return contrastRatio(text, kBlack) >= contrastRatio(text, kWhite) ? kBlack : kWhite; }

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame(Color clear) = 0;
  virtual void endFrame() = 0;
  // Room coordinates minus (dx, dy) give screen coordinates.
  virtual void setOffset(double dx, double dy) = 0;
  // The room is drawn; what follows is the interface layer (offset 0, 0).
  virtual void beginGui() { setOffset(0, 0); }
  // How far things moved since the last frame, in room units, for a renderer that also shows
  // moments between two frames (each thing that much further back): the view, told after the
  // room's setOffset, and what is drawn from here on (an instance, a backdrop layer, repeated
  // along the axes that `tiled` names by its picture's size). Drawing ignores them.
  struct Motion {
    double dx = 0, dy = 0;
    bool tiledX = false, tiledY = false;
  };
  virtual void viewMoved(double /*dx*/, double /*dy*/) {}
  virtual void drawingMoved(const Motion& /*motion*/) {}
  // A sprite frame drawn with its origin at (x, y), scaled (negative mirrors), rotated
  // counter-clockwise by `rotation` degrees about the origin, tinted and faded.
  virtual void sprite(int spr, double frame, double x, double y, double xscale = 1, double yscale = 1,
                      double rotation = 0, Color tint = kWhite, double alpha = 1) = 0;
  virtual void text(int font, std::string_view utf8, double x, double y, HAlign h = HAlign::Left,
                    VAlign v = VAlign::Top, Color color = kBlack, double alpha = 1, double scale = 1) = 0;
  virtual void rect(double x1, double y1, double x2, double y2, Color color, double alpha = 1,
                    bool outline = false) = 0;
  virtual void roundRect(double x1, double y1, double x2, double y2, double radius, Color color,
                         double alpha = 1, bool outline = false) = 0;
  virtual double textWidth(int font, std::string_view utf8) = 0;
  // A text ringed by a rim `width` px wide in the colour `rim`, so that it reads on any ground.
  // By default the text is drawn eight times shifted in the rim colour, then once over them.
  virtual void rimmedText(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                          Color rim, double width = kRimWidth, double alpha = 1, double scale = 1) {
    constexpr double kDiagonal = 0.7071;
    const std::array<std::array<double, 2>, 8> around{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {kDiagonal, kDiagonal},
                                                       {-kDiagonal, kDiagonal}, {kDiagonal, -kDiagonal},
                                                       {-kDiagonal, -kDiagonal}}};
    for (const auto& d : around) text(font, utf8, x + d[0] * width, y + d[1] * width, h, v, rim, alpha, scale);
    text(font, utf8, x, y, h, v, color, alpha, scale);
  }
};

// Draws nothing (benchmarks, bare tests).
class NullRenderer : public Renderer {
 public:
  void beginFrame(Color) override {}
  void endFrame() override {}
  void setOffset(double, double) override {}
  void sprite(int, double, double, double, double, double, double, Color, double) override {}
  void text(int, std::string_view, double, double, HAlign, VAlign, Color, double, double) override {}
  void rect(double, double, double, double, Color, double, bool) override {}
  void roundRect(double, double, double, double, double, Color, double, bool) override {}
  double textWidth(int, std::string_view s) override { return double(s.size()) * 12; }
};

}  // namespace mv
