/*
 * Records what the objective banner and the conversation panel draw, then checks positions,
 * colours, sprites and text. The tests pass their drawing call to the fixture's draw(), which
 * wraps it in one frame with a GUI pass and returns the recorded calls. only() then picks out one
 * kind of call in drawing order, so an index stands for a place in that order, such as the
 * outermost ring or the first line. Conversations are drawn on behalf of an instance, so the
 * fixture first starts an empty room and creates a bare one in it.
 */
#include "game/level/dialog.h"

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "support/headless_game.h"

namespace {

using mv::RecordingRenderer;
using Op = RecordingRenderer::Op;

// Adds nothing of its own: the conversation uses only what an Instance has, such as frame, which
// picks the face's image, and frameSpeed, which the drawing sets.
struct Drawer : mv::Instance {};
// SetUp creates the drawer by this name, so the two strings must stay the same.
MV_REGISTER([](mv::KindRegistry& r) { r.add<Drawer>({.name = "test_dialog_drawer"}); });

struct DialogTest : ::testing::Test {
  mvtest::HeadlessGame g;
  Drawer* drawer = nullptr;
  void SetUp() override {
    mv::RoomData room;
    room.name = "room_test_dialog";
    g.w().startRoom(room);
    drawer = dynamic_cast<Drawer*>(g.w().create("test_dialog_drawer", 0, 0));
    ASSERT_NE(drawer, nullptr);
  }
  // Returns a copy of the calls, so a result stays usable after a later draw() begins a new frame.
  template <class Fn>
  std::vector<RecordingRenderer::Call> draw(Fn&& fn) {
    g.renderer.beginFrame(mv::kBlack);
    g.renderer.beginGui();
    fn();
    g.renderer.endFrame();
    return g.renderer.calls();
  }
};

// Keeps the calls in the order they were made, which the index-based checks rely on.
std::vector<RecordingRenderer::Call> only(const std::vector<RecordingRenderer::Call>& calls, Op op) {
  std::vector<RecordingRenderer::Call> out;
  for (auto& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

TEST_F(DialogTest, BannerIsFourNestedRingsAndCentredText) {
  auto calls = draw([&] { mv::game::drawObjectiveBanner(g.w(), "Recoge todo el oro. 3/7"); });
  auto frames = only(calls, Op::RoundRect);
  ASSERT_EQ(frames.size(), 4u);
  // Each ring lies 2 pixels inside the one before it. All share the centre (640, 675), which is
  // where the text is expected: (364 + 916) / 2 = 640 and (644 + 706) / 2 = 675.
  const double expect[4][4] = {{364, 644, 916, 706}, {366, 646, 914, 704}, {368, 648, 912, 702}, {370, 650, 910, 700}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frames[i].x, expect[i][0]);
    EXPECT_EQ(frames[i].y, expect[i][1]);
    EXPECT_EQ(frames[i].x2, expect[i][2]);
    EXPECT_EQ(frames[i].y2, expect[i][3]);
    EXPECT_EQ(frames[i].color, i % 2 == 0 ? mv::kBlack : mv::kWhite);
  }
  auto texts = only(calls, Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Recoge todo el oro. 3/7");
  EXPECT_EQ(texts[0].x, 640);
  EXPECT_EQ(texts[0].y, 675);
  EXPECT_EQ(texts[0].color, mv::kBlack);
  EXPECT_EQ(texts[0].id, mv::fontId("font_intro"));
  EXPECT_EQ(calls.back().op, Op::Text);  // the text comes after the frames
}

// The speaker decides the side. With the face at 120 the text panel starts at 222; with the face
// at 800, or with no face for the unseen speaker, it starts at 22. Each line begins 12 pixels
// inside its panel.
TEST_F(DialogTest, LayoutsFollowTheSpeaker) {
  struct Case {
    mv::game::Speaker speaker;
    double panelX1, faceX, lineX;
    int faceSprites;
  };
  using S = mv::game::Speaker;
  const Case cases[] = {
      {S::RescuedCone, 222, 120, 234, 2}, {S::MissingCones, 222, 120, 234, 2}, {S::CitizenCone, 222, 120, 234, 2},
      {S::Heroine, 222, 120, 234, 1},     {S::GuideCone, 22, 800, 34, 2},      {S::Unseen, 22, 800, 34, 0},
  };
  for (const Case& c : cases) {
    auto calls = draw([&] { mv::game::drawConversation(*drawer, c.speaker, "uno", "dos"); });
    auto frames = only(calls, Op::RoundRect);
    // The first four are the rings of the outer frame, and the last two are the text panel's
    // border and its inside.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0].x, 14);
    EXPECT_EQ(frames[0].y, 494);
    EXPECT_EQ(frames[0].x2, 906);
    EXPECT_EQ(frames[0].y2, 706);
    EXPECT_EQ(frames[3].x, 20);
    EXPECT_EQ(frames[3].color, mv::kWhite);
    EXPECT_EQ(frames[4].x, c.panelX1);
    EXPECT_EQ(frames[4].x2, c.panelX1 + 676);
    EXPECT_EQ(frames[4].color, mv::kBlack);
    EXPECT_EQ(frames[5].x, c.panelX1 + 2);
    EXPECT_EQ(frames[5].y2, 696);
    auto faces = only(calls, Op::Sprite);
    // Two sprites are a face and its eyes, one is the heroine's single face, and none is the
    // unseen speaker.
    ASSERT_EQ(int(faces.size()), c.faceSprites);
    for (auto& f : faces) {
      EXPECT_EQ(f.x, c.faceX);
      EXPECT_EQ(f.y, 600);
    }
    auto texts = only(calls, Op::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, c.lineX);
    EXPECT_EQ(texts[0].y, 505);
    EXPECT_EQ(texts[1].x, c.lineX);
    EXPECT_EQ(texts[1].y, 557);  // the next line of the paragraph
    EXPECT_EQ(texts[1].text, "dos");
  }
}

TEST_F(DialogTest, RescuedConeFaceIsTintedAndItsEyesAreNot) {
  const mv::Color c = mv::makeRgb(10, 200, 30);
  g.state().set("conocolor", c);
  // Any frame but 0 would do: it shows that both sprites follow the drawer's frame instead of a
  // default.
  drawer->frame = 2;
  auto tinted = only(draw([&] { mv::game::drawConversation(*drawer, mv::game::Speaker::RescuedCone, "¡Gracias!"); }),
                     Op::Sprite);
  ASSERT_EQ(tinted.size(), 2u);
  EXPECT_EQ(tinted[0].id, mv::spriteId("spr_cono_rostro"));
  EXPECT_EQ(tinted[0].color, c);
  EXPECT_EQ(tinted[1].id, mv::spriteId("spr_cono_rostro_ojos"));
  EXPECT_EQ(tinted[1].color, mv::kWhite);
  EXPECT_EQ(tinted[0].frame, 2);
  EXPECT_EQ(tinted[1].frame, 2);
  EXPECT_DOUBLE_EQ(drawer->frameSpeed, 0.3);

  auto plain = only(draw([&] {
                      mv::game::drawConversation(*drawer, mv::game::Speaker::MissingCones, "Aún quedan conos por",
                                                 "salvar.");
                    }),
                    Op::Sprite);
  ASSERT_EQ(plain.size(), 2u);
  // conocolor is still set from above, so a white face here shows that the tint depends on the
  // speaker and not just on the stored colour.
  EXPECT_EQ(plain[0].color, mv::kWhite);
}

// The missing second line gives no text call at all, not an empty one, and the first line does not
// move.
TEST_F(DialogTest, OneLineStepLeavesTheSecondPositionEmpty) {
  auto texts = only(draw([&] { mv::game::drawConversation(*drawer, mv::game::Speaker::Heroine, "Hola"); }), Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].y, 505);
}

// The two lines of a step read as one paragraph: the second follows the first by about a line
// (not at the panel's middle, far below it), and every line, however long, ends inside the
// text panel.
TEST_F(DialogTest, TwoLinesReadAsOneParagraphInsideThePanel) {
  // panelInnerRight is the right edge of the panel's inside: 222 + 676 - 2 = 896 for the
  // right-hand panel and 22 + 676 - 2 = 696 for the left-hand one.
  struct Case {
    mv::game::Speaker speaker;
    const char* line1;
    const char* line2;
    double panelInnerRight;
  };
  using S = mv::game::Speaker;
  const Case cases[] = {
      {S::GuideCone, "He venido desde muy lejos", "para pedirte ayuda.", 696},
      {S::GuideCone, "Pero antes tienes que rescatar", "Por favor, ayuda a mis amigos.", 696},
      {S::Heroine, "¡Pero qué demonios! ¡Eres un cono!", "¡Pero qué demonios! ¡Eres un cono, de verdad!", 896},
      {S::CitizenCone, "Gracias a ti tenemos", "un hogar de nuevo.", 896},
  };
  const double size = mv::assets().fonts.info(mv::fontId("font_conversaciones")).size;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    auto texts = only(draw([&] { mv::game::drawConversation(*drawer, c.speaker, c.line1, c.line2); }), Op::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The gap has to be at least the height of the text as drawn, yet at most one and a half times
    // the font's full size. A shrunken line lowers only the first limit.
    double pitch = texts[1].y - texts[0].y;
    EXPECT_GE(pitch, size * texts[0].yscale) << "the lines must not overlap";
    EXPECT_LE(pitch, 1.5 * size) << "a blank line's gap between them";
    for (auto& t : texts) {
      // The measured width is for full size, so it is multiplied by the scale drawn with. With 8
      // pixels kept free, a line has 654 to fill on either side: 688 - 34 or 888 - 234.
      double right = t.x + g.renderer.textWidth(t.id, t.text) * t.xscale;
      EXPECT_LE(right, c.panelInnerRight - 8) << t.text;
    }
  }
}

}  // namespace
