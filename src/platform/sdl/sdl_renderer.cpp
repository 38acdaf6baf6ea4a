#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCornerSegments = 8;  // straight pieces per rounded corner
constexpr double kCullMargin = 2;

SDL_Color colorOf(Color c, double alpha) {
  return SDL_Color{Uint8(colorR(c)), Uint8(colorG(c)), Uint8(colorB(c)), alphaByte(alpha)};
}

bool offScreen(const SDL_FRect& r) {
  return r.x > kGuiWidth + kCullMargin || r.y > kGuiHeight + kCullMargin || r.x + r.w < -kCullMargin ||
         r.y + r.h < -kCullMargin;
}

// The outline of a rounded rectangle, clockwise, corner arcs included.
std::vector<SDL_FPoint> roundedOutline(double x1, double y1, double x2, double y2, double radius) {
  double r = std::clamp(radius, 0.0, std::min(x2 - x1, y2 - y1) / 2);
  struct Corner {
    double cx, cy, start;
  } corners[] = {{x2 - r, y1 + r, -90}, {x2 - r, y2 - r, 0}, {x1 + r, y2 - r, 90}, {x1 + r, y1 + r, 180}};
  std::vector<SDL_FPoint> pts;
  pts.reserve(4 * (kCornerSegments + 1));
  for (const Corner& c : corners)
    for (int k = 0; k <= kCornerSegments; ++k) {
      double a = (c.start + 90.0 * k / kCornerSegments) * kPi / 180;
      pts.push_back({float(c.cx + r * std::cos(a)), float(c.cy + r * std::sin(a))});
    }
  return pts;
}

}  // namespace

Uint8 alphaByte(double alpha) { return Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

bool SdlRenderer::load(std::string* error) {
  atlas_.load(renderer_);
  return texts_.load(renderer_, error);
}

void SdlRenderer::beginFrame(Color clear) {
  dx_ = dy_ = 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Uint8(colorR(clear)), Uint8(colorG(clear)), Uint8(colorB(clear)), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() { texts_.endFrame(); }

void SdlRenderer::setOffset(double dx, double dy) {
  dx_ = dx;
  dy_ = dy;
}

void SdlRenderer::sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation,
                         Color tint, double alpha) {
  const Picture* p = atlas_.picture(spr);
  const SpriteInfo* info = spriteInfo(spr);
  if (!p || !info || alpha <= 0 || xscale == 0 || yscale == 0) return;
  int f = int(std::floor(frame)) % p->frames;
  if (f < 0) f += p->frames;
  SDL_Rect src{p->strip.x + f * p->frameW, p->strip.y, p->frameW, p->frameH};
  // The manifest's frame size rules, whatever the file's own size.
  double w = info->width > 0 ? info->width : p->frameW, h = info->height > 0 ? info->height : p->frameH;
  double ax = std::fabs(xscale), ay = std::fabs(yscale);
  double sx = x - dx_, sy = y - dy_;
  double left = xscale > 0 ? info->originX * ax : (w - info->originX) * ax;
  double top = yscale > 0 ? info->originY * ay : (h - info->originY) * ay;
  SDL_FRect dst{float(sx - left), float(sy - top), float(w * ax), float(h * ay)};
  if (rotation == 0) {
    if (offScreen(dst)) return;
  } else {
    double reach = std::hypot(std::max(left, dst.w - left), std::max(top, dst.h - top));
    if (sx + reach < 0 || sy + reach < 0 || sx - reach > kGuiWidth || sy - reach > kGuiHeight) return;
  }
  SDL_Texture* t = p->texture;
  SDL_SetTextureColorMod(t, Uint8(colorR(tint)), Uint8(colorG(tint)), Uint8(colorB(tint)));
  SDL_SetTextureAlphaMod(t, alphaByte(alpha));
  SDL_SetTextureBlendMode(t, p->opaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, t, &src, &dst);
  } else {
    SDL_FPoint centre{float(left), float(top)};
    // The game turns counter-clockwise; SDL turns clockwise on the screen.
    SDL_RenderCopyExF(renderer_, t, &src, &dst, -rotation, &centre, SDL_RendererFlip(flip));
  }
}

void SdlRenderer::text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                       double alpha, double scale) {
  if (alpha <= 0 || scale <= 0) return;
  const TextCache::Entry* e = texts_.get(font, utf8, h == HAlign::Center);
  if (!e) return;
  double w = e->w * scale, ht = e->h * scale;
  double left = x - dx_, top = y - dy_;
  if (h == HAlign::Center) left -= w / 2;
  else if (h == HAlign::Right) left -= w;
  if (v == VAlign::Middle) top -= ht / 2;
  else if (v == VAlign::Bottom) top -= ht;
  SDL_FRect dst{float(left), float(top), float(w), float(ht)};
  if (offScreen(dst)) return;
  SDL_SetTextureColorMod(e->texture, Uint8(colorR(color)), Uint8(colorG(color)), Uint8(colorB(color)));
  SDL_SetTextureAlphaMod(e->texture, alphaByte(alpha));
  SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void SdlRenderer::setDrawColor(Color color, double alpha) {
  SDL_Color c = colorOf(color, alpha);
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
}

void SdlRenderer::rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) {
  if (alpha <= 0) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  SDL_FRect r{float(x1 - dx_), float(y1 - dy_), float(x2 - x1), float(y2 - y1)};
  setDrawColor(color, alpha);
  if (outline) SDL_RenderDrawRectF(renderer_, &r);
  else SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                            bool outline) {
  if (alpha <= 0) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  std::vector<SDL_FPoint> pts = roundedOutline(x1 - dx_, y1 - dy_, x2 - dx_, y2 - dy_, radius);
  if (outline) {
    setDrawColor(color, alpha);
    pts.push_back(pts.front());
    SDL_RenderDrawLinesF(renderer_, pts.data(), int(pts.size()));
    return;
  }
  // A fan of triangles from the centre: the outline is convex.
  SDL_Color c = colorOf(color, alpha);
  SDL_FPoint centre{float((x1 + x2) / 2 - dx_), float((y1 + y2) / 2 - dy_)};
  std::vector<SDL_Vertex> verts;
  verts.reserve(pts.size() * 3);
  for (size_t i = 0; i < pts.size(); ++i) {
    const SDL_FPoint& a = pts[i];
    const SDL_FPoint& b = pts[(i + 1) % pts.size()];
    verts.push_back({centre, c, {0, 0}});
    verts.push_back({a, c, {0, 0}});
    verts.push_back({b, c, {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), nullptr, 0);
}

double SdlRenderer::textWidth(int font, std::string_view utf8) { return texts_.width(font, utf8); }

}  // namespace mv::sdl
