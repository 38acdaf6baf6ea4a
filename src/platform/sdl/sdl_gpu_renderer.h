// The game's drawing interface on SDL's accelerated renderer. Each frame is drawn into a
// texture (the render target) as large as the letterboxed 1280 x 720 area is in the window's
// pixels, the interface's coordinates scaled to it: pictures come from their 2x files when the
// window is drawn at more than kSharpFrom times the interface's size, and text is rendered at
// the window's scale, so edges stay sharp. Presenting copies the target into the window.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/renderer.h"
#include "platform/sdl/sdl_gpu_pictures.h"
#include "platform/sdl/sdl_text.h"

namespace mv::sdl {

// From this scale of the window over the interface up, pictures come from their 2x files.
constexpr double kSharpFrom = 1.25;

// The 1280 x 720 area letterboxed in a window (or output) of w x h pixels.
SDL_Rect letterbox(int w, int h);

class GpuRenderer : public Renderer {
 public:
  // `renderer` must be accelerated and able to draw into textures; it is not owned and must
  // outlive this object.
  explicit GpuRenderer(SDL_Renderer* renderer);
  ~GpuRenderer() override;
  GpuRenderer(const GpuRenderer&) = delete;
  GpuRenderer& operator=(const GpuRenderer&) = delete;
  // Opens the fonts and makes the frame's target. False with a message on failure.
  bool load(std::string* error);

  void beginFrame(Color clear) override;
  void endFrame() override;
  void setOffset(double dx, double dy) override;
  void sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation, Color tint,
              double alpha) override;
  void text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color, double alpha,
            double scale) override;
  void rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) override;
  void roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                 bool outline) override;
  double textWidth(int font, std::string_view utf8) override;

  // Shows the last frame drawn in the window, letterboxed (black bars).
  void present();
  // Window pixels to an interface pixel in the frame being drawn.
  double scale() const { return scale_; }
  // The last frame drawn, at its own size, as an ARGB8888 surface (the caller frees it).
  SDL_Surface* readFrame();
  GpuPictures& pictures() { return pictures_; }
  SDL_Renderer* sdl() const { return renderer_; }

 private:
  bool fitToOutput(std::string* error);
  SDL_Rect onDevice(const SDL_FRect& r) const;
  SDL_Renderer* renderer_;
  SDL_Texture* frame_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
  double scale_ = 1;
  GpuPictures pictures_;
  TextCache texts_;   // rendered at the scale
  TextCache widths_;  // at the interface's size: text is laid out as the software renderer lays it
  double dx_ = 0, dy_ = 0;
};

}  // namespace mv::sdl
