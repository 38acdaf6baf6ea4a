// The drawing interface. Room drawing goes through the view (setOffset); interface
// drawing is on the fixed 1280 x 720 layer (offset 0, 0).
#pragma once

#include <string_view>

#include "engine/types.h"

namespace mv {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame(Color clear) = 0;
  virtual void endFrame() = 0;
  // Room coordinates minus (dx, dy) give screen coordinates.
  virtual void setOffset(double dx, double dy) = 0;
  // The room is drawn; what follows is the interface layer (offset 0, 0).
  virtual void beginGui() { setOffset(0, 0); }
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
