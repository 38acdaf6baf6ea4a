/*
 * Runs the desktop window: it starts SDL, opens the window with its icon, and builds the canvas,
 * renderer, touch reader and audio that the game loop uses. After open() succeeds, each turn of
 * the loop pumps events into the input, draws on the canvas and calls present(), which scales the
 * canvas into the window. The canvas keeps its size whatever the window does, so drawing code
 * never deals with window pixels.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <thread>

#include "engine/assets.h"
#include "engine/types.h"

namespace mv::sdl {

namespace {
constexpr int kIconSize = 128;  // the window manager scales it to what it shows
}  // namespace

std::string iconPath(int size) { return assets().buildDir + "/icons/miravela-" + std::to_string(size) + ".png"; }

bool setWindowIcon(SDL_Window* window, const std::string& path) {
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon);
  // SDL keeps its own copy of the icon, so the loaded surface can go at once.
  SDL_FreeSurface(icon);
  return true;
}

// The desktop fullscreen flag contains this bit too, so the test holds for both kinds of
// fullscreen.
bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void toggleFullscreen(SDL_Window* window) {
  SDL_SetWindowFullscreen(window, isFullscreen(window) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Users go before what they use: the drawing object before the SDL renderer, that before its
// canvas, touches before the window, and SDL itself last. The checks let it run after an open()
// that stopped halfway.
SdlPlatform::~SdlPlatform() {
  audio_.reset();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  touches_.reset();
  gamepads_.close();
  if (window_) SDL_DestroyWindow(window_);
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

bool SdlPlatform::open(const WindowOptions& o, std::string* error) {
  // Touches come from the touch events alone, and the mouse stays a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The window's surface needs no GPU behind it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow("MiraVela", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    if (error) *error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  setWindowIcon(window_, iconPath(kIconSize));  // without it the window keeps the system's
  // Raw finger positions are read before anything can rescale them.
  touches_ = std::make_unique<TouchWatch>(window_);
  canvas_ = SDL_CreateRGBSurfaceWithFormat(0, int(kGuiWidth), int(kGuiHeight), 32, SDL_PIXELFORMAT_ARGB8888);
  // A missing canvas gives a null renderer, so the one check below covers both failures.
  sdlRenderer_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
  if (!sdlRenderer_) {
    if (error) *error = std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError();
    return false;
  }
  // The canvas has an alpha channel, which SDL would blend by default; the frame has to be copied
  // as it is.
  SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
  // The sound device opens (or fails to) while the pictures load.
  audio_ = std::make_unique<MixerAudio>();
  std::thread sound;
  if (o.audio) sound = std::thread([this] { audio_->open(); });
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, canvas_);
  bool loaded = renderer_->load(error);
  // Joined whether or not the pictures loaded: the thread uses audio_, and destroying a running
  // std::thread ends the program. The sound's own result is not looked at, so a machine without
  // sound still opens.
  if (sound.joinable()) sound.join();
  return loaded;
}

bool SdlPlatform::pumpEvents(Input& input) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (isFullscreenToggle(e)) toggleFullscreen(window_);
    else if (!applyEvent(e, input, w, h, &gamepads_)) quit_ = true;
  }
  touches_->feed(input);
  return !quit_;
}

void SdlPlatform::present() {
  SDL_RenderPresent(sdlRenderer_);  // the canvas holds the whole frame
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (!screen) return;
  // The smaller ratio fits both sides. A 1920 x 1200 window gives min(1.5, 1.67) = 1.5, an area of
  // 1920 x 1080 and bars of 60 pixels above and below.
  double scale = std::min(screen->w / kGuiWidth, screen->h / kGuiHeight);
  SDL_Rect area{0, 0, int(kGuiWidth * scale), int(kGuiHeight * scale)};
  area.x = (screen->w - area.w) / 2;
  area.y = (screen->h - area.h) / 2;
  if (area.w != screen->w || area.h != screen->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  // A plain copy when the sizes agree. The linear stretch needs equal pixel formats, so a window
  // in another format takes the scaled blit, which converts.
  if (area.w == canvas_->w && area.h == canvas_->h) SDL_BlitSurface(canvas_, nullptr, screen, &area);
  else if (screen->format->format == canvas_->format->format) SDL_SoftStretchLinear(canvas_, nullptr, screen, &area);
  else SDL_BlitScaled(canvas_, nullptr, screen, &area);
  SDL_UpdateWindowSurface(window_);
}


}  // namespace mv::sdl
