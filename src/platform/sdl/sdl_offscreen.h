// Drawing without a window: SDL's software renderer on a 1280 x 720 surface (screenshots of
// the replay driver, benchmarks, tests).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/sdl/sdl_renderer.h"

namespace mv::sdl {

class Offscreen {
 public:
  Offscreen() = default;
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // Makes the surface and the renderer, loads every picture and font. False with a message.
  bool open(std::string* error);
  SdlRenderer& renderer() { return *draw_; }
  SDL_Surface* surface() const { return surface_; }
  // Draws a recorded frame again, call by call.
  void replay(const std::vector<RecordingRenderer::Call>& calls, Color clear);
  bool savePng(const std::string& path, std::string* error);

 private:
  bool startedVideo_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
};

}  // namespace mv::sdl
