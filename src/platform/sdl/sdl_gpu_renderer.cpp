#include "platform/sdl/sdl_gpu_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets.h"
#include "platform/sdl/sdl_renderer.h"

namespace mv::sdl {

namespace {

constexpr double kLineWidth = 1;  // an outline, in interface pixels

SDL_Vertex vertex(SDL_FPoint p, double scale, SDL_Color c) {
  return {{float(p.x * scale), float(p.y * scale)}, c, {0, 0}};
}

// The window's size in pixels (the renderer's output size names the target's while one is set).
void outputSize(SDL_Renderer* renderer, int* w, int* h) {
  *w = *h = 0;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer)) SDL_GetWindowSizeInPixels(window, w, h);
  if (*w <= 0 || *h <= 0) {
    *w = int(kGuiWidth);
    *h = int(kGuiHeight);
  }
}

}  // namespace

SDL_Rect letterbox(int w, int h) {
  double scale = std::min(w / kGuiWidth, h / kGuiHeight);
  SDL_Rect area{0, 0, int(kGuiWidth * scale), int(kGuiHeight * scale)};
  area.x = (w - area.w) / 2;
  area.y = (h - area.h) / 2;
  return area;
}

GpuRenderer::GpuRenderer(SDL_Renderer* renderer) : renderer_(renderer), pictures_(renderer) {}

GpuRenderer::~GpuRenderer() {
  if (frame_) SDL_DestroyTexture(frame_);
}

bool GpuRenderer::load(std::string* error) {
  TextCache::Options options;
  options.pixelsAtHand = false;
  return widths_.load(renderer_, error, options) && texts_.load(renderer_, error, options) && fitToOutput(error);
}

// The frame's target follows the letterboxed area's size in the window's pixels, and with it
// the scale, the pictures' density and the text's size.
bool GpuRenderer::fitToOutput(std::string* error) {
  int w, h;
  outputSize(renderer_, &w, &h);
  SDL_Rect area = letterbox(w, h);
  area.w = std::max(area.w, 1);
  area.h = std::max(area.h, 1);
  if (!frame_ || area.w != frameW_ || area.h != frameH_) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
    if (!frame_) {
      if (error) *error = std::string("cannot make the frame's target: ") + SDL_GetError();
      frameW_ = frameH_ = 0;
      return false;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameW_ = area.w;
    frameH_ = area.h;
  }
  scale_ = std::min(w / kGuiWidth, h / kGuiHeight);
  pictures_.setDensity(scale_ > kSharpFrom ? 2 : 1);
  pictures_.setSmooth(scale_ != 1);
  texts_.setScale(scale_);
  return SDL_SetRenderTarget(renderer_, frame_) == 0;
}

void GpuRenderer::beginFrame(Color clear) {
  dx_ = dy_ = 0;
  fitToOutput(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Uint8(colorR(clear)), Uint8(colorG(clear)), Uint8(colorB(clear)), 255);
  SDL_RenderClear(renderer_);
}

void GpuRenderer::endFrame() {
  texts_.endFrame();
  pictures_.endFrame();
}

void GpuRenderer::setOffset(double dx, double dy) {
  dx_ = dx;
  dy_ = dy;
}

// An interface rectangle on the target's pixels: its corner truncated and its size rounded,
// as the software renderer places what it draws.
SDL_Rect GpuRenderer::onDevice(const SDL_FRect& r) const {
  return {int(r.x * scale_), int(r.y * scale_), int(std::lround(r.w * scale_)), int(std::lround(r.h * scale_))};
}

void GpuRenderer::sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation,
                         Color tint, double alpha) {
  const SpriteInfo* info = spriteInfo(spr);
  if (!info || alpha <= 0 || xscale == 0 || yscale == 0) return;
  const Picture* p = pictures_.picture(spr);
  if (!p) return;
  SDL_Rect src = p->frameRect(frameIndex(*p, frame));
  SpritePlace place = placeSprite(*p, *info, x - dx_, y - dy_, xscale, yscale, rotation);
  if (!place.onScreen) return;
  int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  // Premultiplied colours fade with their alpha.
  Uint8 a = alphaByte(alpha);
  auto faded = [a](int c) { return Uint8((c * a + 127) / 255); };
  SDL_SetTextureColorMod(p->texture, faded(colorR(tint)), faded(colorG(tint)), faded(colorB(tint)));
  SDL_SetTextureAlphaMod(p->texture, a);
  if (rotation == 0) {
    SDL_Rect dst = onDevice(place.dst);
    SDL_RenderCopyEx(renderer_, p->texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  const SDL_FRect& d = place.dst;
  SDL_FRect dst{float(d.x * scale_), float(d.y * scale_), float(d.w * scale_), float(d.h * scale_)};
  SDL_FPoint centre{float(place.left * scale_), float(place.top * scale_)};
  // The game turns counter-clockwise; SDL turns clockwise on the screen.
  SDL_RenderCopyExF(renderer_, p->texture, &src, &dst, -rotation, &centre, SDL_RendererFlip(flip));
}

void GpuRenderer::text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                       double alpha, double scale) {
  if (alpha <= 0 || scale <= 0) return;
  const TextCache::Entry* e = texts_.get(font, utf8, h == HAlign::Center, color);
  if (!e) return;
  // Rendered at the window's scale: its size on the interface is its own over that scale, but
  // never wider than the text is laid out (hinted at another size, glyphs may come out wider).
  double w = e->w / scale_ * scale, ht = e->h / scale_ * scale;
  if (scale_ != 1) w = std::min(w, widths_.width(font, utf8) * scale);
  SDL_FRect box = alignedBox(x - dx_, y - dy_, w, ht, h, v);
  if (offScreen(box)) return;
  SDL_Rect dst = onDevice(box);
  SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
  SDL_SetTextureAlphaMod(e->texture, alphaByte(alpha));
  SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
}

void GpuRenderer::rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) {
  if (alpha <= 0) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Corner and size truncated, as SDL's software renderer fills.
  SDL_Rect r{int((x1 - dx_) * scale_), int((y1 - dy_) * scale_), std::max(1, int((x2 - x1) * scale_)),
             std::max(1, int((y2 - y1) * scale_))};
  setDrawColor(renderer_, color, alpha);
  if (!outline) {
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  // Four bars that do not overlap, so that a see-through outline is even.
  int t = std::max(1, int(std::lround(kLineWidth * scale_)));
  int side = std::max(0, r.h - 2 * t);
  SDL_Rect bars[] = {{r.x, r.y, r.w, std::min(t, r.h)},
                     {r.x, r.y + r.h - t, r.w, r.h > t ? t : 0},
                     {r.x, r.y + t, std::min(t, r.w), side},
                     {r.x + r.w - t, r.y + t, r.w > t ? t : 0, side}};
  SDL_RenderFillRects(renderer_, bars, 4);
}

void GpuRenderer::roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                            bool outline) {
  if (alpha <= 0) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 -= dx_, x2 -= dx_, y1 -= dy_, y2 -= dy_;
  SDL_Color c = colorOf(color, alpha);
  std::vector<SDL_FPoint> outer = roundedOutline(x1, y1, x2, y2, radius);
  std::vector<SDL_Vertex> verts;
  verts.reserve(outer.size() * 6);
  if (outline) {
    // A ring a line wide: quads between the outline and the one a line inside it.
    std::vector<SDL_FPoint> inner = roundedOutline(x1 + kLineWidth, y1 + kLineWidth, x2 - kLineWidth,
                                                   y2 - kLineWidth, radius - kLineWidth);
    for (size_t i = 0; i < outer.size(); ++i) {
      size_t j = (i + 1) % outer.size();
      for (SDL_FPoint p : {outer[i], outer[j], inner[i], inner[i], outer[j], inner[j]})
        verts.push_back(vertex(p, scale_, c));
    }
  } else {
    // A fan of triangles from the centre: the outline is convex.
    SDL_FPoint centre{float((x1 + x2) / 2), float((y1 + y2) / 2)};
    for (size_t i = 0; i < outer.size(); ++i)
      for (SDL_FPoint p : {centre, outer[i], outer[(i + 1) % outer.size()]}) verts.push_back(vertex(p, scale_, c));
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), nullptr, 0);
}

double GpuRenderer::textWidth(int font, std::string_view utf8) { return widths_.width(font, utf8); }

void GpuRenderer::present() {
  int w, h;
  outputSize(renderer_, &w, &h);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_Rect area = letterbox(w, h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The target is the area's size unless the window changed since the frame was drawn.
  SDL_SetTextureScaleMode(frame_, area.w == frameW_ && area.h == frameH_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, frame_, nullptr, &area);
  SDL_RenderPresent(renderer_);
  SDL_SetRenderTarget(renderer_, frame_);  // what is drawn over the frame goes onto it
}

SDL_Surface* GpuRenderer::readFrame() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, frameW_, frameH_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_SetRenderTarget(renderer_, frame_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace mv::sdl
