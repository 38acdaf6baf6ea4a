#include "platform/sdl/sdl_platform.h"

#include <SDL_ttf.h>

#include <thread>

#include "engine/types.h"

namespace mv::sdl {

SdlPlatform::~SdlPlatform() {
  audio_.reset();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  touches_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

bool SdlPlatform::open(const WindowOptions& o, std::string* error) {
  // Touches come from the touch events alone, and the mouse stays a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The game draws through SDL's software renderer (unless SDL_RENDER_DRIVER says otherwise),
  // and the window surface needs no GPU behind it.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow("MiraVela", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    if (error) *error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  // Raw finger positions are read before the renderer rescales them.
  touches_ = std::make_unique<TouchWatch>(window_);
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!sdlRenderer_) {
    if (error) *error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
    return false;
  }
  SDL_RenderSetLogicalSize(sdlRenderer_, int(kGuiWidth), int(kGuiHeight));
  // The sound device opens (or fails to) while the pictures load.
  audio_ = std::make_unique<MixerAudio>();
  std::thread sound;
  if (o.audio) sound = std::thread([this] { audio_->open(); });
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
  bool loaded = renderer_->load(error);
  if (sound.joinable()) sound.join();
  return loaded;
}

bool SdlPlatform::pumpEvents(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (!applyEvent(e, input)) quit_ = true;
  touches_->feed(input);
  return !quit_;
}

void SdlPlatform::present() { SDL_RenderPresent(sdlRenderer_); }

}  // namespace mv::sdl
