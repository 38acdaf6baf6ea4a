// SDL for the platform tests: no display and no sound card, the offscreen video driver and
// the dummy audio driver.
#pragma once

#include <gtest/gtest.h>
#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_offscreen.h"

namespace mvtest {

// Starts SDL's video on the offscreen driver (once per test program).
inline void startOffscreenVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A test suite drawing on one offscreen window, opened before its first test and closed after
// its last.
class OffscreenSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    startOffscreenVideo();
    screen = new mv::sdl::Offscreen();
    std::string error;
    ASSERT_TRUE(screen->open(&error)) << error;
  }
  static void TearDownTestSuite() {
    delete screen;
    screen = nullptr;
  }
  static inline mv::sdl::Offscreen* screen = nullptr;
};

// Queues the window's loss of the keyboard focus, as when the player switches away.
inline void pushFocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

// The colour (0xRRGGBB) at a pixel of a surface.
inline Uint32 pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* argb =
      s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x];
  if (argb != s) SDL_FreeSurface(argb);
  return v & 0xFFFFFF;
}

}  // namespace mvtest
