// Drawing through SDL's software renderer offscreen: sprites mirrored and turned about their
// origin, text, shapes, and the replay driver's screenshots.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <SDL_image.h>

#include <filesystem>
#include <set>

#include "engine/assets.h"
#include "game/level/dialog.h"
#include "platform/platform_fixture.h"
#include "platform/screenshot.h"
#include "platform/sdl/sdl_offscreen.h"
#include "support/fixtures.h"
#include "support/headless_game.h"

namespace {

constexpr Uint32 kClear = 0x000000;

struct LineDrawer : mv::Instance {};
MV_REGISTER([](mv::KindRegistry& r) { r.add<LineDrawer>({.name = "test_offscreen_line_drawer"}); });

class Offscreen : public mvtest::OffscreenSuite {
 protected:
  mv::sdl::SdlRenderer& r() { return screen->renderer(); }
  Uint32 at(int x, int y) { return mvtest::pixelAt(screen->surface(), x, y); }
  void begin() { r().beginFrame(mv::kBlack); }
  void end() {
    r().endFrame();
    SDL_RenderPresent(r().sdl());
  }
};

TEST_F(Offscreen, SpritesMirrorAndTurnAboutTheirOrigin) {
  // spr_test_block: 32 x 32, origin at its top-left, drawn as a placeholder box.
  int block = mv::spriteId("spr_test_block");
  struct Case {
    double xscale, rotation;
    int insideX, insideY, outsideX, outsideY;
  } cases[] = {
      {1, 0, 116, 116, 84, 116},    // right of and below the origin
      {-1, 0, 84, 116, 116, 116},   // mirrored: to the left of the origin
      {1, 90, 116, 84, 116, 116},   // turned a quarter counter-clockwise: above the origin
      {2, 0, 160, 116, 170, 116},   // stretched twice as wide
  };
  for (const Case& c : cases) {
    begin();
    r().sprite(block, 0, 100, 100, c.xscale, 1, c.rotation, mv::kWhite, 1);
    end();
    EXPECT_NE(at(c.insideX, c.insideY), kClear) << c.xscale << " " << c.rotation;
    EXPECT_EQ(at(c.outsideX, c.outsideY), kClear) << c.xscale << " " << c.rotation;
  }
}

// Mirrored pictures take the direct path, plain ones SDL's blits: both blend alike.
TEST_F(Offscreen, MirroredAndPlainPicturesBlendAlike) {
  int block = mv::spriteId("spr_test_block");
  struct Case {
    mv::Color clear, tint;
    double alpha;
  } cases[] = {{mv::kBlack, mv::kWhite, 1}, {mv::kBlue, mv::kWhite, 1}, {mv::kBlack, mv::kYellow, 1},
               {mv::kYellow, mv::makeRgb(128, 64, 200), 1}, {mv::kWhite, mv::kWhite, 0.5}, {mv::kRed, mv::kCyan, 0.3}};
  auto channelsNear = [](Uint32 a, Uint32 b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
    return true;
  };
  for (const Case& c : cases) {
    r().beginFrame(c.clear);
    r().sprite(block, 0, 100, 100, 1, 1, 0, c.tint, c.alpha);   // covers 100..132
    r().sprite(block, 0, 300, 100, -1, 1, 0, c.tint, c.alpha);  // covers 268..300
    end();
    Uint32 plain = at(116, 116), mirrored = at(284, 116);
    EXPECT_TRUE(channelsNear(plain, mirrored)) << std::hex << plain << " " << mirrored << " tint " << c.tint;
    // The solid border: the first column of the picture, on the far side when mirrored.
    Uint32 plainEdge = at(100, 116), mirroredEdge = at(299, 116);
    EXPECT_TRUE(channelsNear(plainEdge, mirroredEdge)) << std::hex << plainEdge << " " << mirroredEdge;
    EXPECT_NE(plain, mvtest::pixelAt(screen->surface(), 200, 200)) << "drawn over the clear colour";
  }
}

// A flat backdrop is kept as runs of one colour: mirrored, it is the same picture read from
// the other side; faded, it is darker over black.
TEST_F(Offscreen, PicturesKeptAsRunsMirrorAndFade) {
  int back = mv::spriteId("spr_back01");
  const mv::sdl::Picture* p = r().atlas().picture(back);
  ASSERT_NE(p, nullptr);
  if (!p->runs) GTEST_SKIP() << "spr_back01 is not kept as runs";
  const mv::SpriteInfo* info = mv::spriteInfo(back);
  auto grab = [&](double xscale, double alpha) {
    begin();
    r().sprite(back, 0, info->originX + (xscale < 0 ? info->width - 2 * info->originX : 0), info->originY, xscale, 1,
               0, mv::kWhite, alpha);
    end();
    std::vector<Uint32> row;
    for (int x = 0; x < 1280; x += 7) row.push_back(at(x, 500));
    return row;
  };
  std::vector<Uint32> plain = grab(1, 1), faded = grab(1, 0.5);
  begin();
  r().sprite(back, 0, info->originX + info->width - 2 * info->originX, info->originY, -1, 1, 0, mv::kWhite, 1);
  end();
  for (int i = 0, x = 0; x < 1280; x += 7, ++i) {
    EXPECT_EQ(at(1279 - x, 500), plain[size_t(i)]) << x;
    for (int shift : {0, 8, 16}) {
      int full = int((plain[size_t(i)] >> shift) & 0xFF), half = int((faded[size_t(i)] >> shift) & 0xFF);
      EXPECT_NEAR(half, full / 2, 2) << x;
    }
  }
}

// Pictures and runs drawn straight onto the canvas, stretched, shrunk or mirrored, look as
// SDL's own software drawing of them does.
TEST_F(Offscreen, DirectDrawingMatchesSdlsOwn) {
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sw = SDL_CreateSoftwareRenderer(other);
  ASSERT_NE(sw, nullptr);
  {
    mv::sdl::SdlRenderer sdlOnly(sw);  // no target surface: SDL draws everything
    std::string error;
    ASSERT_TRUE(sdlOnly.load(&error)) << error;
    struct Case {
      const char* picture;
      double xscale, yscale, alpha;
      mv::Color tint;
    } cases[] = {{"spr_miravela01_idle", 1, 1, 1, mv::kWhite},    {"spr_miravela01_idle", -1, 1, 1, mv::kWhite},
                 {"spr_miravela01_idle", 2, 1.5, 1, mv::kWhite},  {"spr_miravela01_idle", -1.5, 2, 0.6, mv::kWhite},
                 {"spr_miravela01_idle", 0.5, 0.5, 1, mv::kWhite}, {"spr_zombie01_run", 1, 1, 1, mv::kYellow},
                 {"spr_back01", 1, 1, 0.5, mv::kWhite},            {"spr_suelo", 20, 1, 1, mv::kWhite},
                 {"spr_suelo", -3, 2, 0.7, mv::kCyan}};
    for (const Case& c : cases) {
      int spr = mv::spriteId(c.picture);
      if (spr < 0) continue;
      for (mv::sdl::SdlRenderer* each : {&r(), &sdlOnly}) {
        each->beginFrame(mv::kBlue);
        each->sprite(spr, 2, 400, 300, c.xscale, c.yscale, 0, c.tint, c.alpha);
        each->endFrame();
        SDL_RenderPresent(each->sdl());
      }
      // The same silhouette, and on it the same colours on the whole (the two may pick
      // neighbouring picture pixels when they stretch, shrink or mirror).
      int onlyOne = 0, drawn = 0;
      double sumA[3] = {}, sumB[3] = {};
      for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
          Uint32 a = at(x, y), b = mvtest::pixelAt(other, x, y);
          bool inA = a != 0x0000FF, inB = b != 0x0000FF;
          drawn += inB;
          onlyOne += inA != inB;
          for (int ch = 0; ch < 3; ++ch) {
            sumA[ch] += (a >> (8 * ch)) & 0xFF;
            sumB[ch] += (b >> (8 * ch)) & 0xFF;
          }
        }
      ASSERT_GT(drawn, 0) << c.picture;
      EXPECT_LT(onlyOne, drawn / 20 + 200) << c.picture << " " << c.xscale << "x" << c.yscale;
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(sumA[ch] / drawn, sumB[ch] / drawn, 4) << c.picture << " " << c.xscale << "x" << c.yscale;
    }
  }
  SDL_DestroyRenderer(sw);
  SDL_FreeSurface(other);
}

TEST_F(Offscreen, TheViewOffsetMovesTheRoomButNotTheInterface) {
  int block = mv::spriteId("spr_test_block");
  begin();
  r().setOffset(1000, 0);
  r().sprite(block, 0, 1100, 300, 1, 1, 0, mv::kWhite, 1);  // room point 1100 is screen 100
  r().beginGui();
  r().sprite(block, 0, 500, 300, 1, 1, 0, mv::kWhite, 1);
  end();
  EXPECT_NE(at(116, 316), kClear);
  EXPECT_NE(at(516, 316), kClear);
  EXPECT_EQ(at(1116 % 1280, 600), kClear);
}

TEST_F(Offscreen, TextAndShapesDrawInTheirColours) {
  int font = mv::fontId("font_intro");
  begin();
  r().rect(10, 10, 110, 60, mv::kRed, 1, false);
  r().roundRect(200, 10, 400, 110, 20, mv::kBlue, 1, false);
  r().rect(500, 10, 600, 60, mv::kGreen, 1, true);
  r().text(font, "¡Señal!", 640, 400, mv::HAlign::Center, mv::VAlign::Middle, mv::kWhite, 1, 1);
  end();
  EXPECT_EQ(at(60, 35), 0xFF0000u);
  EXPECT_EQ(at(300, 60), 0x0000FFu);
  EXPECT_EQ(at(201, 11), kClear);  // the rounded corner leaves the very corner empty
  EXPECT_EQ(at(500, 35), 0x00FF00u);
  EXPECT_EQ(at(550, 35), kClear);  // an outline is hollow
  double w = r().textWidth(font, "¡Señal!");
  EXPECT_GT(w, 60);
  int lit = 0;
  for (int x = int(640 - w / 2); x < int(640 + w / 2); ++x)
    for (int y = 385; y < 415; ++y) lit += at(x, y) != kClear;
  EXPECT_GT(lit, 100);
  EXPECT_EQ(at(int(640 - w / 2) - 10, 400), kClear);
}

// The portrait badge stands over busy map scenery: inside its ring the frame picture is an
// opaque plate at every frame, so nothing behind shows through the face drawn on it.
TEST_F(Offscreen, ThePortraitBadgeHidesWhatIsBehindIt) {
  constexpr double kPlateRadius = 64;  // just inside the ring
  int badge = mv::spriteId("spr_miravela_marco01");
  const mv::SpriteInfo* info = mv::spriteInfo(badge);
  ASSERT_NE(info, nullptr);
  constexpr int kX = 300, kY = 300;  // where its centre is drawn
  auto drawOver = [&](mv::Color behind, int frame) {
    r().beginFrame(behind);
    r().sprite(badge, frame, kX, kY, 1, 1, 0, mv::kWhite, 1);
    end();
    std::vector<Uint32> px;
    for (int dy = -kPlateRadius; dy <= kPlateRadius; dy += 8)
      for (int dx = -kPlateRadius; dx <= kPlateRadius; dx += 8)
        if (dx * dx + dy * dy <= kPlateRadius * kPlateRadius) px.push_back(at(kX + dx, kY + dy));
    return px;
  };
  for (int frame = 0; frame < info->frames; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(drawOver(mv::kBlack, frame), drawOver(mv::kWhite, frame)) << "the backdrop shows through";
  }
}

// Sea strips stand 3 px less than their width apart, each at a frame of its own: where two
// overlap, both must show the same pixels at any pair of frames, or a seam shows in the waves.
TEST_F(Offscreen, SeaStripsMeetWithoutASeamAtAnyFrames) {
  constexpr int kOverlap = 3, kTop = 100, kRows = 96;
  int sea = mv::spriteId("spr_agua");
  const mv::SpriteInfo* info = mv::spriteInfo(sea);
  ASSERT_NE(info, nullptr);
  auto columns = [&](int frame, int from) {
    begin();
    r().sprite(sea, frame, info->originX, kTop + info->originY, 1, 1, 0, mv::kWhite, 1);  // left edge at x 0
    end();
    std::vector<Uint32> px;
    for (int y = kTop; y < kTop + kRows; ++y)
      for (int x = from; x < from + kOverlap; ++x) px.push_back(at(x, y));
    return px;
  };
  auto near = [](Uint32 a, Uint32 b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) return false;
    return true;
  };
  for (int left = 0; left < info->frames; ++left)
    for (int right = 0; right < info->frames; ++right) {
      SCOPED_TRACE("frames " + std::to_string(left) + " and " + std::to_string(right));
      std::vector<Uint32> end = columns(left, info->width - kOverlap), start = columns(right, 0);
      int differing = 0;
      for (size_t i = 0; i < end.size(); ++i) differing += !near(end[i], start[i]);
      EXPECT_EQ(differing, 0);
    }
}

TEST_F(Offscreen, AScreenshotOfATestRoomIsNotBlank) {
  mvtest::HeadlessGame g;
  ASSERT_TRUE(g.w().startRoom("room_prueba_sdl"));
  g.run(2);
  std::string path = mvtest::tempDir() + "/frame.png";
  ASSERT_TRUE(mv::writeScreenshot(g.w(), path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  // The floor along the bottom is drawn over the room's backdrop.
  std::set<Uint32> colours;
  for (int y = 0; y < 720; y += 8)
    for (int x = 0; x < 1280; x += 8) colours.insert(mvtest::pixelAt(shot, x, y));
  EXPECT_GT(colours.size(), 4u);
  EXPECT_NE(mvtest::pixelAt(shot, 640, 690), mvtest::pixelAt(shot, 640, 100));
  SDL_FreeSurface(shot);
}

// Screenshots fit their texts as the game does: the recorder measures with the fonts they are
// drawn in, so a conversation line is squeezed only as far as its panel needs, accents or not.
TEST_F(Offscreen, ScreenshotsFitTextsWithTheFontsTheyDrawThemIn) {
  mvtest::HeadlessGame g;
  ASSERT_TRUE(mv::measureTextAsScreenshots(g.renderer));
  const int font = mv::fontId("font_conversaciones");
  const char* lines[] = {"Hola", "¡Pero qué demonios! ¡Eres un cono!", "Estamos bastante cerca de la capital."};
  for (const char* line : lines) EXPECT_DOUBLE_EQ(g.renderer.textWidth(font, line), r().textWidth(font, line)) << line;

  constexpr double kPanelEnd = 896 - 8;  // the heroine's text panel, inside its ring
  mv::RoomData room;
  room.name = "room_test_offscreen_line";
  ASSERT_TRUE(g.w().startRoom(room));
  mv::Instance* drawer = g.w().create("test_offscreen_line_drawer", 0, 0);
  for (const char* line : lines) {
    g.renderer.beginFrame(mv::kBlack);
    g.renderer.beginGui();
    mv::game::drawConversation(*drawer, mv::game::Speaker::Heroine, line);
    g.renderer.endFrame();
    for (const auto& c : g.renderer.calls()) {
      if (c.op != mv::RecordingRenderer::Op::Text) continue;
      double end = c.x + r().textWidth(font, c.text) * c.xscale;
      EXPECT_LE(end, kPanelEnd + 0.5) << line;
      EXPECT_TRUE(c.xscale == 1 || end > kPanelEnd - 20) << line << ": squeezed to " << c.xscale << " though it ends at " << end;
    }
  }
}

}  // namespace
#endif
