// The desktop front end: a resizable window with the 1280 x 720 logical area letterboxed in
// it (F11 or Alt+Enter switches it to desktop fullscreen and back), the game's icon, the
// mixer audio and the input events, game controllers among them. Where the system has a GPU
// the game draws through SDL's accelerated renderer at the window's resolution (GpuRenderer);
// elsewhere through SDL's software renderer onto a 1280 x 720 canvas, which each presented
// frame scales into the window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/input.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gpu_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"

namespace mv::sdl {

struct WindowOptions {
  int width = 1280, height = 720;
  bool hidden = false;  // tests
  bool audio = true;
};

// The window icon's picture, built from the game's art at that size (pixels a side).
std::string iconPath(int size);
// Gives the window the game's icon; false when the picture cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& path);
// Between the window and desktop fullscreen (the letterbox follows the new size).
void toggleFullscreen(SDL_Window* window);
bool isFullscreen(SDL_Window* window);

// Which renderer the game draws with. MIRAVELA_RENDERER=software or =gpu chooses; otherwise
// the GPU one where the system has a GPU device and its OpenGL is not a software rasteriser.
enum class RendererChoice { Automatic, Software, Gpu };
RendererChoice rendererAsked();
// An accelerated renderer for the window that can draw into textures, or nullptr. Unless
// `forced`, not one on a software rasteriser (Mesa's llvmpipe or softpipe).
SDL_Renderer* openGpuRenderer(SDL_Window* window, bool forced);

class SdlPlatform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window and the renderer, loads every picture, font and sound. False with a
  // message on failure.
  bool open(const WindowOptions& options, std::string* error);
  // Feeds pending events to Input. False once the window has been closed.
  bool pumpEvents(Input& input);
  void present();
  // Whether present() waits for the display's refresh; the software canvas presents at once.
  bool presentWaitsForRefresh() const { return presentWaits_; }
  Gamepads& gamepads() { return gamepads_; }

  Renderer& renderer() { return gpu_ ? static_cast<Renderer&>(*gpu_) : *renderer_; }
  bool onGpu() const { return gpu_ != nullptr; }
  // The pictures' textures and the bytes they hold (for the timing report).
  struct PictureMemory {
    int textures = 0;
    size_t bytes = 0;
  };
  PictureMemory pictureMemory() const;
  // The last frame drawn, as an ARGB8888 surface at the size it was drawn (the caller frees it).
  SDL_Surface* readFrame();
  MixerAudio& audio() { return *audio_; }
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<TouchWatch> touches_;
  std::unique_ptr<SdlRenderer> renderer_;  // the software one
  std::unique_ptr<GpuRenderer> gpu_;       // or the GPU one
  std::unique_ptr<MixerAudio> audio_;
  Gamepads gamepads_;
  bool quit_ = false;
  bool presentWaits_ = false;
  bool openWindow(const WindowOptions& options, std::string* error);
  bool openSoftware(std::string* error);
  void presentCanvas();
};

}  // namespace mv::sdl
