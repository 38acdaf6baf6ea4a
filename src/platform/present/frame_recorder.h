// The drawing of the last logic frame, kept to be shown again: every presented frame draws it
// onto the real renderer as it stood a part of the way from the frame before, each thing (the
// view, an instance, a backdrop layer) that much back along what it moved in that frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/renderer.h"

namespace mv::present {

// A move longer than this in one frame is a jump (a room start, a respawn, a teleport): the
// thing is shown where it landed, never swept there. The fastest steps of the game stay under
// it: the map pointer's diagonal (71 px), the heroine's run and fall (at most about 36).
constexpr double kLongestStep = 100;  // px

class FrameRecorder : public Renderer {
 public:
  // Texts are measured by `measure` (the renderer the frames are shown on).
  explicit FrameRecorder(Renderer& measure) : measure_(measure) {}

  // --- recording (the world draws each logic frame here) ---
  void beginFrame(Color clear) override;
  void endFrame() override;
  void setOffset(double dx, double dy) override;
  void beginGui() override;
  void viewMoved(double dx, double dy) override;
  void drawingMoved(const Motion& motion) override;
  void sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation, Color tint,
              double alpha) override;
  void text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color, double alpha,
            double scale) override;
  void rimmedText(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color, Color rim,
                  double width, double alpha, double scale) override;
  void rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) override;
  void roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                 bool outline) override;
  double textWidth(int font, std::string_view utf8) override { return measure_.textWidth(font, utf8); }

  // --- showing ---
  // Whether a whole frame has been recorded.
  bool hasFrame() const { return finished_; }
  // Draws the last whole frame onto `target`, beginFrame to endFrame, at `t` of the way from
  // the frame before it (0) to it (1).
  void show(Renderer& target, double t) const;

 private:
  enum class Op : uint8_t { Offset, Gui, Sprite, Text, RimmedText, Rect, RoundRect };
  struct Call {
    Op op;
    int id = -1;  // picture or font
    int group = 0;
    double x = 0, y = 0, x2 = 0, y2 = 0, frame = 0, xscale = 1, yscale = 1, rotation = 0, alpha = 1;
    double radius = 0, rimWidth = 0;
    Color color = kWhite, rim = kBlack;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool outline = false;
    std::string text;
  };
  // What a group of calls (one instance's or one layer's drawing) moved in the frame.
  struct Group {
    Motion motion;
    size_t first = 0, end = 0;  // its calls
  };
  Call& add(Op op);
  void drawCall(Renderer& target, const Call& c) const;
  void drawRepeats(Renderer& target, const Group& g) const;

  Renderer& measure_;
  // Calls are kept between frames and overwritten, so their texts keep their storage.
  std::vector<Call> calls_;
  size_t used_ = 0;
  std::vector<Group> groups_;
  Color clear_ = kBlack;
  double viewDx_ = 0, viewDy_ = 0;
  bool recording_ = false, finished_ = false;
};

}  // namespace mv::present
