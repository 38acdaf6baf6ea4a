#include "platform/sdl/sdl_platform.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/assets.h"
#include "engine/types.h"

namespace mv::sdl {

namespace {

constexpr int kIconSize = 128;  // the window manager scales it to what it shows
// What OpenGL calls itself when it draws on the processor.
constexpr const char* kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"};
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
// Device files of GPUs: the kernel's render nodes and cards, and NVIDIA's own.
constexpr const char* kGpuDevices[] = {"/dev/dri", "/dev/nvidia0"};

// Whether the system has a GPU device at all: without one, no OpenGL can be but a software one,
// and the game starts without asking it.
bool gpuDevicePresent() {
#ifdef __linux__
  std::error_code ec;
  for (const char* path : kGpuDevices)
    if (std::filesystem::exists(path, ec) && (!std::filesystem::is_directory(path, ec) ||
                                              !std::filesystem::is_empty(path, ec)))
      return true;
  return false;
#else
  return true;
#endif
}

// Whether the renderer's OpenGL, current since the renderer was made, draws on the processor.
bool onSoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : kSoftwareRasterisers)
    if (std::strstr(name, soft)) return true;
  return false;
}

// MIRAVELA_WINDOW=WIDTHxHEIGHT opens the window at that size (measurements, tests).
void windowSizeAsked(int* w, int* h) {
  const char* asked = std::getenv("MIRAVELA_WINDOW");
  int aw = 0, ah = 0;
  if (asked && std::sscanf(asked, "%dx%d", &aw, &ah) == 2 && aw > 0 && ah > 0) {
    *w = aw;
    *h = ah;
  }
}

}  // namespace

RendererChoice rendererAsked() {
  const char* asked = std::getenv("MIRAVELA_RENDERER");
  if (!asked) return RendererChoice::Automatic;
  if (std::strcmp(asked, "software") == 0) return RendererChoice::Software;
  if (std::strcmp(asked, "gpu") == 0) return RendererChoice::Gpu;
  return RendererChoice::Automatic;
}

SDL_Renderer* openGpuRenderer(SDL_Window* window, bool forced) {
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  if (!r) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  // Premultiplied pictures need a blend of the renderer's own choosing.
  SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  bool blends = probe && SDL_SetTextureBlendMode(probe, premultipliedBlend()) == 0;
  if (probe) SDL_DestroyTexture(probe);
  bool usable = (info.flags & SDL_RENDERER_ACCELERATED) && (info.flags & SDL_RENDERER_TARGETTEXTURE) && blends;
  if (usable && !forced && onSoftwareRasteriser(r)) usable = false;
  if (!usable) {
    SDL_DestroyRenderer(r);
    return nullptr;
  }
  return r;
}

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

SdlPlatform::~SdlPlatform() {
  audio_.reset();
  renderer_.reset();
  gpu_.reset();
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
  // The sound device opens (or fails to, which may take a while) while the window, its
  // renderer and the pictures come.
  audio_ = std::make_unique<MixerAudio>();
  std::thread sound;
  if (o.audio) sound = std::thread([this] { audio_->open(); });
  bool opened = openWindow(o, error) && (gpu_ ? gpu_->load(error) : renderer_->load(error));
  if (sound.joinable()) sound.join();
  return opened;
}

bool SdlPlatform::openWindow(const WindowOptions& o, std::string* error) {
  int width = o.width, height = o.height;
  windowSizeAsked(&width, &height);
  // Hidden until its renderer is chosen: an OpenGL one may make the window anew.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("MiraVela", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    if (error) *error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  RendererChoice choice = rendererAsked();
  if (choice == RendererChoice::Gpu || (choice == RendererChoice::Automatic && gpuDevicePresent()))
    sdlRenderer_ = openGpuRenderer(window_, choice == RendererChoice::Gpu);
  if (choice == RendererChoice::Gpu && !sdlRenderer_)
    std::fprintf(stderr, "miravela: no accelerated renderer (%s); drawing in software\n", SDL_GetError());
  if (sdlRenderer_) {
    gpu_ = std::make_unique<GpuRenderer>(sdlRenderer_);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    presentWaits_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  } else if (!openSoftware(error)) {
    return false;
  }
  setWindowIcon(window_, iconPath(kIconSize));  // without it the window keeps the system's
  // Raw finger positions are read before anything can rescale them.
  touches_ = std::make_unique<TouchWatch>(window_);
  if (!o.hidden) SDL_ShowWindow(window_);
  return true;
}

// The 1280 x 720 canvas that SDL's software renderer draws on.
bool SdlPlatform::openSoftware(std::string* error) {
  canvas_ = SDL_CreateRGBSurfaceWithFormat(0, int(kGuiWidth), int(kGuiHeight), 32, SDL_PIXELFORMAT_ARGB8888);
  sdlRenderer_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
  if (!sdlRenderer_) {
    if (error) *error = std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError();
    return false;
  }
  SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, canvas_);
  return true;
}

SDL_Surface* SdlPlatform::readFrame() {
  if (gpu_) return gpu_->readFrame();
  SDL_RenderFlush(sdlRenderer_);
  return SDL_ConvertSurfaceFormat(canvas_, SDL_PIXELFORMAT_ARGB8888, 0);
}

SdlPlatform::PictureMemory SdlPlatform::pictureMemory() const {
  if (gpu_) return {gpu_->pictures().textureCount(), gpu_->pictures().textureBytes()};
  return {renderer_->atlas().pageCount(), renderer_->atlas().textureBytes()};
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
  if (gpu_) gpu_->present();
  else presentCanvas();
}

void SdlPlatform::presentCanvas() {
  SDL_RenderPresent(sdlRenderer_);  // the canvas holds the whole frame
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (!screen) return;
  SDL_Rect area = letterbox(screen->w, screen->h);
  if (area.w != screen->w || area.h != screen->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  if (area.w == canvas_->w && area.h == canvas_->h) SDL_BlitSurface(canvas_, nullptr, screen, &area);
  else if (screen->format->format == canvas_->format->format) SDL_SoftStretchLinear(canvas_, nullptr, screen, &area);
  else SDL_BlitScaled(canvas_, nullptr, screen, &area);
  SDL_UpdateWindowSurface(window_);
}

}  // namespace mv::sdl
