#include "game/level/dialog.h"

#include "engine/assets.h"

namespace mv::game {

namespace {

constexpr double kCornerRadius = 8;  // one rounding for every frame
constexpr double kRing = 2;          // each shape is inset this much from the one before
constexpr double kFaceAnimationSpeed = 0.3;
constexpr int kFrameRings = 4;  // the banner and the box
constexpr int kPanelRings = 2;  // the text panel inside the box

// Objective banner.
constexpr double kBannerX1 = 364, kBannerY1 = 644, kBannerX2 = 916, kBannerY2 = 706;
constexpr double kBannerTextX = 640, kBannerTextY = 675;
constexpr double kBannerTextMargin = 6;  // between the text and the innermost ring

// Conversation box.
constexpr double kBoxX1 = 14, kBoxY1 = 494, kBoxX2 = 906, kBoxY2 = 706;
constexpr double kPanelLeftX1 = 222, kPanelRightX1 = 22;  // outer ring of the text panel
constexpr double kPanelY1 = 502, kPanelY2 = 698;
constexpr double kPanelWidth = 676;
constexpr double kFaceLeftX = 120, kFaceRightX = 800, kFaceY = 600;
constexpr double kLineLeftX = 234, kLineRightX = 34;
constexpr double kLine1Y = 505;
// The second line follows the first as the next line of one paragraph, a line's height and a
// little lower, rather than at the panel's middle where it stood apart from the first.
constexpr double kLinePitch = 52;
constexpr double kLine2Y = kLine1Y + kLinePitch;
constexpr double kLineMargin = 12;  // between a line's end and the panel's inner ring

// Draws `rings` nested rounded rectangles, black then white, each inset by kRing.
void nestedFrames(Renderer& r, double x1, double y1, double x2, double y2, int rings) {
  for (int i = 0; i < rings; ++i) {
    double d = kRing * i;
    r.roundRect(x1 + d, y1 + d, x2 - d, y2 - d, kCornerRadius, i % 2 == 0 ? kBlack : kWhite);
  }
}

void drawFace(Instance& drawer, Speaker speaker, double fx) {
  static const int face = spriteId("spr_cono_rostro");
  static const int eyes = spriteId("spr_cono_rostro_ojos");
  static const int heroine = spriteId("spr_miravela_rostro");
  Renderer& r = drawer.world().renderer();
  double f = drawer.frame;
  switch (speaker) {
    case Speaker::Unseen:
      return;
    case Speaker::Heroine:
      r.sprite(heroine, f, fx, kFaceY);
      return;
    case Speaker::RescuedCone:
    case Speaker::CitizenCone: {
      Color c = Color(drawer.world().state.get("conocolor"));
      r.sprite(face, f, fx, kFaceY, 1, 1, 0, c);
      r.sprite(eyes, f, fx, kFaceY);
      return;
    }
    case Speaker::MissingCones:
    case Speaker::GuideCone:
      r.sprite(face, f, fx, kFaceY);
      r.sprite(eyes, f, fx, kFaceY);
      return;
  }
}

// A line too long for the panel is drawn narrower so that it ends inside it.
void drawLine(Renderer& r, int font, std::string_view text, double x, double y, double room) {
  double width = r.textWidth(font, text);
  double scale = width > room ? room / width : 1;
  r.text(font, text, x, y, HAlign::Left, VAlign::Top, kBlack, 1, scale);
}

}  // namespace

bool speakerOnLeft(Speaker s) { return s != Speaker::GuideCone && s != Speaker::Unseen; }

void drawObjectiveBanner(World& w, std::string_view text) {
  static const int font = fontId("font_intro");
  Renderer& r = w.renderer();
  nestedFrames(r, kBannerX1, kBannerY1, kBannerX2, kBannerY2, kFrameRings);
  // A line wider than the innermost ring (two-digit counts in a wide font) is drawn smaller
  // so that it stays inside the frame.
  constexpr double kRoom = kBannerX2 - kBannerX1 - 2 * (kRing * (kFrameRings - 1) + kBannerTextMargin);
  double width = r.textWidth(font, text);
  double scale = width > kRoom ? kRoom / width : 1;
  r.text(font, text, kBannerTextX, kBannerTextY, HAlign::Center, VAlign::Middle, kBlack, 1, scale);
}

void drawConversation(Instance& drawer, Speaker speaker, std::string_view line1, std::string_view line2) {
  static const int font = fontId("font_conversaciones");
  Renderer& r = drawer.world().renderer();
  bool left = speakerOnLeft(speaker);
  nestedFrames(r, kBoxX1, kBoxY1, kBoxX2, kBoxY2, kFrameRings);
  double px1 = left ? kPanelLeftX1 : kPanelRightX1;
  nestedFrames(r, px1, kPanelY1, px1 + kPanelWidth, kPanelY2, kPanelRings);
  drawer.frameSpeed = kFaceAnimationSpeed;
  drawFace(drawer, speaker, left ? kFaceLeftX : kFaceRightX);
  double lx = left ? kLineLeftX : kLineRightX;
  double room = px1 + kPanelWidth - kRing * kPanelRings - kLineMargin - lx;
  drawLine(r, font, line1, lx, kLine1Y, room);
  if (!line2.empty()) drawLine(r, font, line2, lx, kLine2Y, room);
}

bool conversationOverBanner(const GameState& s) {
  return s.get("mensajesalvado") == 1 || s.get("mensajefaltanconos") == 1;
}

}  // namespace mv::game
