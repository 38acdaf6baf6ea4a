// The objective banner keeps its line inside its frame whatever the font's width.
#include <gtest/gtest.h>

#include "game/level/dialog.h"
#include "support/fixtures.h"
#include "support/headless_game.h"

namespace {

using Op = mv::RecordingRenderer::Op;

// A recording renderer whose font is as wide as asked.
struct WideRenderer : mv::RecordingRenderer {
  // The width is charged per byte, not per letter. The test's line is plain ASCII, so the two
  // agree there; an accented letter would count twice.
  double perChar = 10;
  double textWidth(int, std::string_view utf8) override { return double(utf8.size()) * perChar; }
};

TEST(BannerFit, ALineWiderThanTheFrameIsDrawnSmallerToFitIt) {
  constexpr double kInnerLeft = 370, kInnerRight = 910;  // the innermost ring
  WideRenderer r;
  mv::SilentAudio audio;
  mv::LocalServices services;
  mv::World w(mv::Platform{&r, &audio, &services}, mvtest::tempDir());
  const std::string line = "Rescata a todos los conos. 20/20";
  // The line is 32 bytes long, so it measures 320, 544 and 960 against an inner width of 540: one
  // fits easily, one is over by only 4, and one is far too wide.
  for (double perChar : {10.0, 17.0, 30.0}) {
    SCOPED_TRACE(perChar);
    r.perChar = perChar;
    r.beginFrame(mv::kBlack);
    r.beginGui();
    mv::game::drawObjectiveBanner(w, line);
    r.endFrame();
    const mv::RecordingRenderer::Call* text = nullptr;
    for (const auto& c : r.calls())
      if (c.op == Op::Text) text = &c;
    ASSERT_NE(text, nullptr);
    double width = line.size() * perChar * text->xscale;
    EXPECT_LT(width, kInnerRight - kInnerLeft) << "inside the frame";
    // Under 520 the scale has to stay 1. Otherwise the drawn width must land between 520 and 540,
    // so the 960 case needs a scale between about 0.542 and 0.5625.
    if (line.size() * perChar < kInnerRight - kInnerLeft - 20) {
      EXPECT_EQ(text->xscale, 1) << "a line that fits keeps its size";
    } else {
      EXPECT_GT(width, kInnerRight - kInnerLeft - 20) << "shrunk no more than needed";
    }
  }
}

}  // namespace
