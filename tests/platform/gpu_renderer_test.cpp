// The GPU renderer draws the picture the software one draws: screens of the game recorded
// headless (the menu, a level with its HUD, the map with a site's panel, a character page, the
// city) are drawn by both and compared pixel by pixel, the GPU one on whatever OpenGL the
// system has (Mesa's software rasteriser on the offscreen driver here and in CI). At 2560 x 1440
// it draws from the 2x pictures and text rendered at twice the size: shrunk back it is the same
// picture, and it is sharper than the software frame stretched to that size.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "platform/platform_fixture.h"
#include "platform/screenshot.h"
#include "platform/sdl/sdl_gpu_renderer.h"
#include "platform/sdl/sdl_platform.h"
#include "support/headless_game.h"

namespace {

// SDL unloads the OpenGL library with the last window that used it, and what the driver
// allocated for its contexts is then lost without being freed (the leak check reports it): the
// library stays loaded for the whole test program.
void keepOpenGlLoaded() {
  static bool kept = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)kept;
}

using Calls = std::vector<mv::RecordingRenderer::Call>;

// How near the two renderers come at 1280 x 720, per screen. They differ by rounding in their
// blends (the software one divides by 256, OpenGL by 255: a level or two on any pixel), in the
// picture pixel a stretched picture takes (one column or row over on a floor drawn twenty times
// its width), and along the edges of turned pictures and rounded boxes, which each rasterises in
// its own way: measured, a mean of 0.5 at most and under 0.1 % of pixels off by more than
// kNear. Pictures one pixel out of place give a mean of 1.6 and 2.6 % or more.
constexpr double kMeanGap = 1.0;       // levels of 255, over every channel of every pixel
constexpr int kNear = 24;              // a pixel off by more than this in a channel is "off"
constexpr double kOffShare = 0.005;    // share of off pixels allowed
// At 2560 x 1440 shrunk to 1280 x 720: the 2x pictures are rasterised anew from the vector art,
// so their edges differ by up to a pixel of the 2x picture; the insides still match. Pictures
// one interface pixel out of place double the mean and take the off share past 1.5 %.
constexpr double kSharpMeanGap = 1.2;
constexpr int kSharpNear = 48;
constexpr double kSharpOffShare = 0.008;
// Text is rendered at twice the size and hinted at it, so its glyphs differ in shape and a
// short string may come out a pixel or two narrower; each text's ink covers the same box within
// this many interface pixels on every side. Text drawn at the wrong size or alignment is off
// by far more.
constexpr double kInkSlack = 2.5;
constexpr size_t kRoomTexts = 12;  // of a room's texts (the map's plates), so many checked, spread out
constexpr int kInk = 64;  // a channel this far from the ground is ink
const mv::Color kTextGround = mv::makeRgb(128, 128, 128);  // black and white texts both show on it
// Edges: the GPU frame's mean squared step between neighbouring pixels over the stretched
// software frame's. A sharp edge crosses in one pixel where the stretched one takes two or more
// (the steps' squares then halve): measured, 2.4 to 3 times. The 1x pictures or text drawn
// stretched instead score 1.7 at most.
constexpr double kSharperBy = 2.0;

struct ScreenCase {
  const char* name;
  const char* room;
  int frames;
  std::vector<std::pair<const char*, double>> state;
};

const ScreenCase kScreens[] = {
    {"menu", "room_menu_principal", 130, {}},
    {"level", "room_nivel001", 90, {{"conosporsalvar", 3}, {"maxsalud", 100}, {"saludactual", 70},
                                     {"maxescudo", 50}, {"escudoactual", 20}}},
    {"map panel", "room_mapa", 30, {{"mapaseleccionado", 57}, {"nivel056", 1}}},
    {"character page", "room_perfil", 30, {{"nivel", 12}, {"puntosdehabilidad", 35}}},
    {"city", "room_ciudad", 60, {{"tutorialacabado", 1}, {"conostotales", 300}}},
};

// The calls of the last frame of a screen, with the texts measured by the real fonts.
std::pair<Calls, mv::Color> record(const ScreenCase& c) {
  mvtest::HeadlessGame g;
  mv::measureTextAsScreenshots(g.renderer);
  for (const auto& [name, value] : c.state) g.state().set(name, value);
  EXPECT_TRUE(g.w().startRoom(c.room)) << c.room;
  g.run(c.frames);
  return {g.renderer.calls(), g.renderer.clearColor()};
}

struct Gap {
  double mean = 0, offShare = 0;
};

Uint32 px(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

Gap compare(const SDL_Surface* a, const SDL_Surface* b, int near) {
  EXPECT_EQ(a->w, b->w);
  EXPECT_EQ(a->h, b->h);
  double sum = 0;
  long off = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      Uint32 p = px(a, x, y), q = px(b, x, y);
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        int d = std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
        sum += d;
        worst = std::max(worst, d);
      }
      off += worst > near;
    }
  double n = double(a->w) * a->h;
  return {sum / (3 * n), off / n};
}

// Each 2 x 2 block averaged into one pixel.
SDL_Surface* halved(const SDL_Surface* s) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w / 2, s->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < out->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      Uint32 v = 0xFF000000u;
      for (int shift : {0, 8, 16}) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) sum += int((px(s, 2 * x + k % 2, 2 * y + k / 2) >> shift) & 255);
        v |= Uint32((sum + 2) / 4) << shift;
      }
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch)[x] = v;
    }
  return out;
}

// The mean of the squared steps of each channel to the right and downward neighbours.
double edgeEnergy(const SDL_Surface* s) {
  double sum = 0;
  for (int y = 0; y + 1 < s->h; ++y)
    for (int x = 0; x + 1 < s->w; ++x) {
      Uint32 p = px(s, x, y), r = px(s, x + 1, y), d = px(s, x, y + 1);
      for (int shift : {0, 8, 16}) {
        double c = (p >> shift) & 255, cr = (r >> shift) & 255, cd = (d >> shift) & 255;
        sum += (c - cr) * (c - cr) + (c - cd) * (c - cd);
      }
    }
  return sum / (double(s->w) * s->h);
}

// Where two frames differ, four times as bright (to look at where a comparison fails).
SDL_Surface* difference(const SDL_Surface* a, const SDL_Surface* b) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      Uint32 v = 0xFF000000u;
      for (int shift : {0, 8, 16})
        v |= Uint32(std::min(255, 4 * std::abs(int((px(a, x, y) >> shift) & 255) - int((px(b, x, y) >> shift) & 255))))
             << shift;
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch)[x] = v;
    }
  return out;
}

void savePng(SDL_Surface* s, const std::string& name) {
  if (const char* dir = std::getenv("MV_SAVE_RENDERER_SCREENS")) IMG_SavePNG(s, (std::string(dir) + "/" + name).c_str());
}

std::string fileName(const char* screen, const char* what) {
  std::string n = std::string(screen) + "-" + what + ".png";
  std::replace(n.begin(), n.end(), ' ', '-');
  return n;
}

// The pictures and shapes of a frame apart from its texts.
std::pair<Calls, Calls> apart(const Calls& calls) {
  std::pair<Calls, Calls> out;
  for (const auto& c : calls) (c.op == mv::RecordingRenderer::Op::Text ? out.second : out.first).push_back(c);
  return out;
}

struct Box {
  double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
  bool empty() const { return x2 < x1; }
  double furthestFrom(const Box& o) const {
    if (empty() || o.empty()) return 1e9;
    return std::max({std::fabs(x1 - o.x1), std::fabs(y1 - o.y1), std::fabs(x2 - o.x2), std::fabs(y2 - o.y2)});
  }
};

// The box of the pixels that stand out from the text ground, in interface pixels (a frame
// `density` times the interface's size).
Box inkBox(const SDL_Surface* s, int density) {
  Box b;
  Uint32 ground = 0x808080;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = px(s, x, y);
      bool ink = false;
      for (int shift : {0, 8, 16}) ink |= std::abs(int((p >> shift) & 255) - int((ground >> shift) & 255)) > kInk;
      if (!ink) continue;
      b.x1 = std::min(b.x1, double(x) / density);
      b.y1 = std::min(b.y1, double(y) / density);
      b.x2 = std::max(b.x2, double(x + 1) / density);
      b.y2 = std::max(b.y2, double(y + 1) / density);
    }
  return b;
}

// A hidden window of the offscreen driver and the GPU renderer on it.
struct GpuWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<mv::sdl::GpuRenderer> r;
  ~GpuWindow() {
    r.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
  }
  // Draws a recorded frame; with `settled`, again once every picture asked for is in.
  SDL_Surface* draw(const Calls& calls, mv::Color clear, bool settled = true) {
    mv::replayFrame(calls, clear, *r);
    if (settled) {
      r->pictures().finishLoading();
      mv::replayFrame(calls, clear, *r);
    }
    r->present();
    return r->readFrame();
  }
};

class BothRenderers : public mvtest::OffscreenSuite {
 protected:
  // Null (the test is skipped) where the system offers no accelerated renderer at all.
  static std::unique_ptr<GpuWindow> openGpu(int w, int h) {
    keepOpenGlLoaded();
    auto g = std::make_unique<GpuWindow>();
    g->window = SDL_CreateWindow("gpu", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (!g->window) return nullptr;
    // The platform's tests ask SDL for its software renderer; this one asks for the GPU's.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    g->sdl = mv::sdl::openGpuRenderer(g->window, true);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (!g->sdl) return nullptr;
    g->r = std::make_unique<mv::sdl::GpuRenderer>(g->sdl);
    std::string error;
    EXPECT_TRUE(g->r->load(&error)) << error;
    return g;
  }
  static SDL_Surface* software(const Calls& calls, mv::Color clear) {
    screen->replay(calls, clear);
    return SDL_ConvertSurfaceFormat(screen->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
  }
  // What the software path shows in a 2560 x 1440 window: its frame stretched.
  static SDL_Surface* stretchedToTwice(SDL_Surface* s) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 2 * s->w, 2 * s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SoftStretchLinear(s, nullptr, out, nullptr);
    return out;
  }
  // The edges of a frame drawn at twice the size over those of the software frame stretched.
  static double sharperBy(GpuWindow& gpu, const Calls& calls, mv::Color ground) {
    SDL_Surface* soft = software(calls, ground);
    SDL_Surface* stretched = stretchedToTwice(soft);
    SDL_Surface* hard = gpu.draw(calls, ground);
    double ratio = edgeEnergy(hard) / edgeEnergy(stretched);
    for (SDL_Surface* s : {soft, stretched, hard}) SDL_FreeSurface(s);
    return ratio;
  }
  // Each interface text and a spread of the room's, drawn alone by both: their ink covers the
  // same box. Returns how many were checked and the worst distance of their boxes' sides.
  static std::pair<size_t, double> checkTextBoxes(GpuWindow& gpu, const Calls& texts) {
    size_t roomTexts = size_t(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return !t.gui; }));
    size_t every = std::max<size_t>(1, roomTexts / kRoomTexts), seen = 0, checked = 0;
    double worst = 0;
    for (const auto& t : texts) {
      if (!t.gui && seen++ % every != 0) continue;
      ++checked;
      SDL_Surface* a = software({t}, kTextGround);
      SDL_Surface* b = gpu.draw({t}, kTextGround, false);
      Box inkA = inkBox(a, 1), inkB = inkBox(b, 2);
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
      if (inkA.empty() && inkB.empty()) continue;
      double off = inkA.furthestFrom(inkB);
      worst = std::max(worst, off);
      EXPECT_LE(off, kInkSlack) << "\"" << t.text << "\": " << inkA.x1 << ", " << inkA.y1 << " to " << inkA.x2 << ", "
                                << inkA.y2 << " in software, " << inkB.x1 << ", " << inkB.y1 << " to " << inkB.x2 << ", "
                                << inkB.y2 << " on the GPU";
    }
    return {checked, worst};
  }
};

TEST_F(BothRenderers, DrawTheSameScreensAtTheInterfacesSize) {
  auto gpu = openGpu(1280, 720);
  if (!gpu) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    auto [calls, clear] = record(c);
    ASSERT_GT(calls.size(), 2u);
    SDL_Surface* soft = software(calls, clear);
    SDL_Surface* hard = gpu->draw(calls, clear);
    ASSERT_NE(hard, nullptr) << SDL_GetError();
    ASSERT_EQ(hard->w, 1280);
    Gap gap = compare(soft, hard, kNear);
    EXPECT_LT(gap.mean, kMeanGap);
    EXPECT_LT(gap.offShare, kOffShare);
    std::printf("%-15s 1280 x 720: mean gap %.3f, %.4f %% of pixels off by more than %d\n", c.name, gap.mean,
                100 * gap.offShare, kNear);
    savePng(soft, fileName(c.name, "software"));
    savePng(hard, fileName(c.name, "gpu-1280"));
    SDL_Surface* diff = difference(soft, hard);
    savePng(diff, fileName(c.name, "difference-1280"));
    for (SDL_Surface* s : {soft, hard, diff}) SDL_FreeSurface(s);
  }
}

TEST_F(BothRenderers, AtTwiceTheSizeTheSameScreensComeSharper) {
  auto gpu = openGpu(2560, 1440);
  if (!gpu) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    auto [calls, clear] = record(c);
    auto [art, texts] = apart(calls);
    // The pictures and shapes, shrunk back to the interface's size, are the same.
    SDL_Surface* soft = software(art, clear);
    SDL_Surface* hard = gpu->draw(art, clear);
    ASSERT_NE(hard, nullptr) << SDL_GetError();
    ASSERT_EQ(hard->w, 2560);
    ASSERT_EQ(hard->h, 1440);
    SDL_Surface* shrunk = halved(hard);
    Gap gap = compare(soft, shrunk, kSharpNear);
    EXPECT_LT(gap.mean, kSharpMeanGap);
    EXPECT_LT(gap.offShare, kSharpOffShare);
    SDL_Surface* diff = difference(soft, shrunk);
    savePng(diff, fileName(c.name, "difference-2560"));
    for (SDL_Surface* s : {soft, hard, shrunk, diff}) SDL_FreeSurface(s);
    // Each text covers the same box.
    auto [checked, worst] = checkTextBoxes(*gpu, texts);
    // Both are sharper than the software frame stretched to the window, as that path shows it.
    double sharperArt = sharperBy(*gpu, art, clear), sharperTexts = texts.empty() ? 0 : sharperBy(*gpu, texts, kTextGround);
    EXPECT_GT(sharperArt, kSharperBy);
    if (!texts.empty()) {
      EXPECT_GT(sharperTexts, kSharperBy);
    }
    std::printf("%-15s 2560 x 1440: pictures shrunk, mean gap %.3f, %.4f %% off by more than %d; %zu texts within "
                "%.1f px of their boxes; edges %.2f (pictures) and %.2f (texts) times the stretched frame's\n",
                c.name, gap.mean, 100 * gap.offShare, kSharpNear, checked, worst, sharperArt, sharperTexts);
    if (std::getenv("MV_SAVE_RENDERER_SCREENS")) {
      soft = software(calls, clear);
      hard = gpu->draw(calls, clear);
      SDL_Surface* stretched = stretchedToTwice(soft);
      savePng(hard, fileName(c.name, "gpu-2560"));
      savePng(stretched, fileName(c.name, "software-stretched"));
      for (SDL_Surface* s : {soft, hard, stretched}) SDL_FreeSurface(s);
    }
  }
}

// The frame follows the window: drawn at the letterboxed area's size in the window's pixels,
// from the 2x pictures only once the window is drawn at more than 1.25 times the interface.
// Going up, a picture's 1x one stands in until its 2x one is decoded; going down, the 2x ones
// go at once.
TEST_F(BothRenderers, TheFrameAndThePicturesFollowTheWindowsSize) {
  auto gpu = openGpu(1280, 720);
  if (!gpu) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  int hero = mv::spriteId("spr_miravela01_idle");
  ASSERT_GE(hero, 0);
  Calls calls(1);
  calls[0].op = mv::RecordingRenderer::Op::Sprite;
  calls[0].id = hero;
  calls[0].x = 640;
  calls[0].y = 360;
  struct Case {
    int w, h;
    int frameW, frameH, density;
  } cases[] = {
      {1280, 720, 1280, 720, 1},   {1366, 768, 1365, 768, 1},  {1920, 1080, 1920, 1080, 2},
      {2560, 1440, 2560, 1440, 2}, {1280, 1024, 1280, 720, 1}, {2560, 1600, 2560, 1440, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    SDL_SetWindowSize(gpu->window, c.w, c.h);
    mv::sdl::GpuRenderer& r = *gpu->r;
    r.beginFrame(mv::kBlack);  // takes the window's size
    const mv::sdl::Picture* first = r.pictures().picture(hero);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->density, 1) << "the 1x picture stands in while the 2x one is decoded";
    r.endFrame();
    r.pictures().finishLoading();
    SDL_Surface* settled = gpu->draw(calls, mv::kBlack, false);
    EXPECT_EQ(gpu->r->pictures().picture(hero)->density, c.density);
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->w, c.frameW);
    EXPECT_EQ(settled->h, c.frameH);
    EXPECT_NEAR(gpu->r->scale(), double(c.frameW) / 1280, 0.001);
    // Back down: no 2x picture is kept.
    SDL_SetWindowSize(gpu->window, 1280, 720);
    SDL_FreeSurface(gpu->draw(calls, mv::kBlack, false));
    EXPECT_EQ(gpu->r->pictures().picture(hero)->density, 1);
    SDL_FreeSurface(settled);
  }
}

// What is drawn over a presented frame (the services' list screens) lands on it, so that
// presenting again shows both.
TEST_F(BothRenderers, DrawingOverAPresentedFrameKeepsIt) {
  auto gpu = openGpu(1280, 720);
  if (!gpu) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  mv::sdl::GpuRenderer& r = *gpu->r;
  r.beginFrame(mv::kBlue);
  r.endFrame();
  r.present();
  r.beginGui();
  r.rect(100, 100, 200, 200, mv::kRed, 1, false);
  r.endFrame();
  r.present();
  SDL_Surface* s = r.readFrame();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(px(s, 150, 150) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px(s, 300, 300) & 0xFFFFFF, 0x0000FFu);
  SDL_FreeSurface(s);
}

TEST(RendererChoice, ComesFromTheEnvironmentOrIsLeftToTheSystem) {
  using Choice = mv::sdl::RendererChoice;
  struct Case {
    const char* value;
    Choice choice;
  } cases[] = {{nullptr, Choice::Automatic}, {"software", Choice::Software}, {"gpu", Choice::Gpu},
               {"GPU", Choice::Automatic}, {"", Choice::Automatic}};
  for (const Case& c : cases) {
    if (c.value) setenv("MIRAVELA_RENDERER", c.value, 1);
    else unsetenv("MIRAVELA_RENDERER");
    EXPECT_EQ(mv::sdl::rendererAsked(), c.choice) << (c.value ? c.value : "unset");
  }
  unsetenv("MIRAVELA_RENDERER");
}

// Mesa's software rasteriser is no GPU: unless forced, the game draws in software there.
TEST_F(BothRenderers, ASoftwareRasteriserIsTakenOnlyWhenForced) {
  keepOpenGlLoaded();
  SDL_Window* window = SDL_CreateWindow("choice", 0, 0, 320, 180, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* forced = mv::sdl::openGpuRenderer(window, true);
  std::string name;
  if (forced) {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* n = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    name = n ? reinterpret_cast<const char*>(n) : "";
    SDL_DestroyRenderer(forced);
  }
  SDL_Renderer* chosen = mv::sdl::openGpuRenderer(window, false);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
  if (!forced) {
    EXPECT_EQ(chosen, nullptr);
  } else {
    EXPECT_EQ(chosen == nullptr, software) << name;
  }
  if (chosen) SDL_DestroyRenderer(chosen);
  SDL_DestroyWindow(window);
}

}  // namespace
#endif
