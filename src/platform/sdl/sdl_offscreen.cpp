/*
 * Turns a recorded frame into a PNG without a window. writeScreenshot takes the calls a
 * RecordingRenderer has gathered, replays them through SDL's software renderer onto an ARGB
 * surface and saves that surface. Both public functions share one lazily opened context, so text
 * measured for a recording uses the fonts that later draw it. open has to succeed before replay or
 * renderer, which dereference draw_.
 */
#include "platform/sdl/sdl_offscreen.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "engine/world.h"
#include "platform/screenshot.h"

namespace mv::sdl {

// Teardown runs opposite to open: the drawing object uses the SDL renderer, which in turn draws on
// the surface. The null tests cover an open that stopped partway.
Offscreen::~Offscreen() {
  draw_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  // Video that was already running belongs to someone else and stays up.
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Offscreen::open(std::string* error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // No window is needed; the offscreen driver keeps SDL from looking for a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    startedVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(kGuiWidth), int(kGuiHeight), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    if (error) *error = std::string("cannot make the drawing surface: ") + SDL_GetError();
    return false;
  }
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) {
    if (error) *error = std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError();
    return false;
  }
  draw_ = std::make_unique<SdlRenderer>(sdl_, surface_);
  return draw_->load(error);
}

void Offscreen::replay(const std::vector<RecordingRenderer::Call>& calls, Color clear) {
  replayFrame(calls, clear, *draw_);
  // SDL queues draw commands; presenting runs them, so the surface holds the whole frame before
  // savePng reads it.
  SDL_RenderPresent(sdl_);
}

bool Offscreen::savePng(const std::string& path, std::string* error) {
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace mv::sdl

namespace mv {

namespace {

// One drawing context for the whole run: the pictures and fonts are loaded once. Null (with
// the reason) when it cannot start; it is not tried again.
sdl::Offscreen* sharedOffscreen(std::string* error) {
  static std::unique_ptr<sdl::Offscreen> offscreen;
  static bool failed = false;
  static std::string why;
  if (!offscreen && !failed) {
    offscreen = std::make_unique<sdl::Offscreen>();
    if (!offscreen->open(&why)) {
      failed = true;
      offscreen.reset();
    }
  }
  // why is static too, so a later caller still gets the reason of the first failure.
  if (!offscreen && error) *error = why.empty() ? "no renderer" : why;
  return offscreen.get();
}

}  // namespace

bool measureTextAsScreenshots(RecordingRenderer& recorder) {
  sdl::Offscreen* offscreen = sharedOffscreen(nullptr);
  if (!offscreen) return false;
  // The callback may keep this pointer, as the shared context lives until the program exits.
  recorder.measureTextWith(
      [offscreen](int font, std::string_view utf8) { return offscreen->renderer().textWidth(font, utf8); });
  return true;
}

bool writeScreenshot(World& world, const std::string& path) {
  auto* recorded = dynamic_cast<RecordingRenderer*>(&world.renderer());
  if (!recorded) {
    std::fprintf(stderr, "miravela: no screenshot %s: the world does not record its drawing\n", path.c_str());
    return false;
  }
  std::string error;
  sdl::Offscreen* offscreen = sharedOffscreen(&error);
  if (!offscreen) {
    std::fprintf(stderr, "miravela: no screenshot %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  offscreen->replay(recorded->calls(), recorded->clearColor());
  if (!offscreen->savePng(path, &error)) {
    std::fprintf(stderr, "miravela: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace mv
