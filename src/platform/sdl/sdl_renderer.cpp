/*
 * Draws pictures, text and shapes through SDL's software renderer, and where it can, blends
 * unrotated pictures straight into the target surface's pixels. sprite chooses the path: drawRuns
 * for pictures kept as runs, drawDirect for pixel pictures, which passes a changed size on to
 * drawScaled, and SDL textures for rotation or when there is no usable target. SDL queues its own
 * commands, so the direct paths flush them before touching pixels, or the drawing order would
 * break. The offset from setOffset is subtracted from the coordinates of sprites, text and shapes
 * until it is changed or beginFrame zeroes it.
 */
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCornerSegments = 8;  // straight pieces per rounded corner
constexpr double kCullMargin = 2;
constexpr int kGroup = 8;  // pixels blended at once
constexpr int kPrefetchRows = 2;  // canvas rows fetched ahead of the one being blended

}  // namespace

SDL_Color colorOf(Color c, double alpha) {
  return SDL_Color{Uint8(colorR(c)), Uint8(colorG(c)), Uint8(colorB(c)), alphaByte(alpha)};
}

// A box is culled only when it lies more than the margin beyond an edge: one 10 wide at x = -12
// ends at -2 and is kept, at x = -13 it is dropped.
bool offScreen(const SDL_FRect& r) {
  return r.x > kGuiWidth + kCullMargin || r.y > kGuiHeight + kCullMargin || r.x + r.w < -kCullMargin ||
         r.y + r.h < -kCullMargin;
}

// Needs x1 <= x2 and y1 <= y2, which roundRect ensures by swapping. The radius is held to half the
// shorter side, so a 100 x 40 box asked for 30 gets 20. The points start at the top of the upper
// right corner and run clockwise on the screen, nine per corner and 36 in all; with radius 0 the
// nine of a corner coincide.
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

namespace {

// Straight-alpha "over" onto an opaque surface, d = (s * a + d * (256 - a)) / 256 per channel
// with a on 0..256, the picture optionally tinted (s * t / 256) and faded (a * f / 256). Groups of pixels wholly
// clear are skipped and wholly solid ones copied. Eight pixels at a time with AVX2, else four.
#define MV_BLEND_BODY(VEC, LOAD, STORE, SET1_16, SET1_32, ZERO, UNPACKLO, UNPACKHI, PACKUS, MUL, ADD, SUB, SRLI16,  \
                      SRAI16, SRLI32, CMPEQ32, MOVEMASK, OR, SHUF_ALPHA, ALLMASK, WIDTH)                              \
  const VEC zero = ZERO();                                                                                           \
  const VEC opaque = SET1_32(int(0xFF000000u));                                                                      \
  const VEC solid = SET1_32(255);                                                                                    \
  const VEC k256 = SET1_16(256);                                                                                     \
  int i = 0;                                                                                                         \
  for (; i + WIDTH <= n; i += WIDTH) {                                                                               \
    VEC sv = LOAD(reinterpret_cast<const VEC*>(s + i));                                                              \
    VEC alphas = SRLI32(sv, 24);                                                                                     \
    if (MOVEMASK(CMPEQ32(alphas, zero)) == ALLMASK) continue;                                                        \
    if (!kTinted && !kFaded && MOVEMASK(CMPEQ32(alphas, solid)) == ALLMASK) {                                        \
      STORE(reinterpret_cast<VEC*>(d + i), sv);                                                                      \
      continue;                                                                                                      \
    }                                                                                                                \
    VEC dv = LOAD(reinterpret_cast<const VEC*>(d + i));                                                              \
    VEC halves[2] = {UNPACKLO(sv, zero), UNPACKHI(sv, zero)};                                                        \
    VEC dests[2] = {UNPACKLO(dv, zero), UNPACKHI(dv, zero)};                                                         \
    for (int h = 0; h < 2; ++h) {                                                                                    \
      VEC s16 = halves[h];                                                                                           \
      if (kTinted) s16 = SRLI16(MUL(s16, tint), 8);                                                                  \
      VEC a = SHUF_ALPHA(halves[h]);                                                                                 \
      if (kFaded) a = SRLI16(MUL(a, fade), 8);                                                                       \
      a = ADD(a, SRLI16(a, 7)); /* 0..256 */                                                                         \
      dests[h] = SRLI16(ADD(MUL(s16, a), MUL(dests[h], SUB(k256, a))), 8);                                           \
    }                                                                                                                \
    STORE(reinterpret_cast<VEC*>(d + i), OR(PACKUS(dests[0], dests[1]), opaque));                                    \
  }                                                                                                                  \
  return i;

// A pixel unpacks to four 16-bit words b, g, r, a. Selector 0xFF picks word 3 for all four places,
// which spreads the alpha over the pixel's channels.
#define MV_SHUF_ALPHA_128(x) _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF)
// The 256-bit shuffles, unpacks and packs work within each 128-bit half, so pixels split by
// unpacking return to their own places when packed.
#define MV_SHUF_ALPHA_256(x) _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF)

// Blends whole groups of four and returns how many pixels it covered, leaving up to three for
// blendTail. Products stay within 255 * 256 = 65280, so they fit an unsigned 16-bit word. For
// example s = 200 at alpha 128 gives a = 129, and over d = 100 the result is (200 * 129 + 100 *
// 127) >> 8 = 150.
template <bool kTinted, bool kFaded>
int blend4(Uint32* d, const Uint32* s, int n, __m128i tint, __m128i fade) {
  MV_BLEND_BODY(__m128i, _mm_loadu_si128, _mm_storeu_si128, _mm_set1_epi16, _mm_set1_epi32, _mm_setzero_si128,
                _mm_unpacklo_epi8, _mm_unpackhi_epi8, _mm_packus_epi16, _mm_mullo_epi16, _mm_add_epi16,
                _mm_sub_epi16, _mm_srli_epi16, _mm_srai_epi16, _mm_srli_epi32, _mm_cmpeq_epi32, _mm_movemask_epi8,
                _mm_or_si128, MV_SHUF_ALPHA_128, 0xFFFF, 4)
}

// The attribute lets this one function use AVX2 while the rest is built for lesser processors, so
// it may be called only after the processor check in blendSpan. Returns the pixels covered, a
// multiple of eight.
template <bool kTinted, bool kFaded>
__attribute__((target("avx2"))) int blend8(Uint32* d, const Uint32* s, int n, __m128i tint4, __m128i fade4) {
  // Both 128-bit halves need their own copy of the words, since the arithmetic runs on each half
  // separately.
  const __m256i tint = _mm256_broadcastsi128_si256(tint4), fade = _mm256_broadcastsi128_si256(fade4);
  MV_BLEND_BODY(__m256i, _mm256_loadu_si256, _mm256_storeu_si256, _mm256_set1_epi16, _mm256_set1_epi32,
                _mm256_setzero_si256, _mm256_unpacklo_epi8, _mm256_unpackhi_epi8, _mm256_packus_epi16,
                _mm256_mullo_epi16, _mm256_add_epi16, _mm256_sub_epi16, _mm256_srli_epi16, _mm256_srai_epi16,
                _mm256_srli_epi32, _mm256_cmpeq_epi32, _mm256_movemask_epi8, _mm256_or_si256, MV_SHUF_ALPHA_256, -1,
                8)
}

// The last few pixels, one at a time, the same way.
template <bool kTinted, bool kFaded>
void blendTail(Uint32* d, const Uint32* s, int n, __m128i tint, __m128i fade) {
  // The words repeat for each pixel, so the first three tint words serve b, g and r, and any fade
  // word is the fade.
  Uint16 t16[8], f16[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t16), tint);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(f16), fade);
  int f = f16[0];
  for (int i = 0; i < n; ++i) {
    int a = int(s[i] >> 24);
    if (kFaded) a = a * f >> 8;
    if (a == 0) continue;
    // Stretches 0..255 to 0..256 so that full alpha replaces the destination entirely: 127 stays
    // 127, 128 becomes 129 and 255 becomes 256.
    a += a >> 7;
    Uint32 out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      int sc = int(s[i] >> (8 * c)) & 0xFF, dc = int(d[i] >> (8 * c)) & 0xFF;
      if (kTinted) sc = sc * t16[c] >> 8;
      out |= Uint32((sc * a + dc * (256 - a)) >> 8) << (8 * c);
    }
    d[i] = out;
  }
}

template <bool kTinted, bool kFaded>
void blendSpan(Uint32* d, const Uint32* s, int n, __m128i tint, __m128i fade) {
  // The processor is asked once for each of the four tint and fade variants, at its first span.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    int done = blend8<kTinted, kFaded>(d, s, n, tint, fade);
    int m = n - done;
    if (m == 0) return;
    // The last few pixels as one group of eight, the missing ones clear.
    Uint32 sb[8] = {}, db[8] = {};
    std::memcpy(sb, s + done, size_t(m) * 4);
    // The destination is copied too, because the kernel reads and writes eight pixels and the span
    // may end at the edge of the surface. With n = 13, eight are done in place and m = 5 go
    // through these buffers.
    std::memcpy(db, d + done, size_t(m) * 4);
    blend8<kTinted, kFaded>(db, sb, 8, tint, fade);
    // Just the m real pixels go back; whatever the kernel made of the padding is dropped.
    std::memcpy(d + done, db, size_t(m) * 4);
    return;
  }
  int done = blend4<kTinted, kFaded>(d, s, n, tint, fade);
  blendTail<kTinted, kFaded>(d + done, s + done, n - done, tint, fade);
}

// One colour at alpha a (0..255) over n pixels, four at a time.
void fillBlended(Uint32* d, int n, int r, int g, int b, int a) {
  // Same stretch to 0..256 as in the picture blend. The caller has already handled alpha 0 and
  // 255.
  a += a >> 7;
  const __m128i zero = _mm_setzero_si128();
  // The colour's share is multiplied once for the whole run. 255 * 256 = 65280 turns negative as a
  // short, but the bits are the same, and the later logical shift reads the sum as unsigned. The
  // sum with the destination's share stays at or below 65280, so nothing carries out of the word.
  const __m128i colour = _mm_setr_epi16(short(b * a), short(g * a), short(r * a), 0, short(b * a), short(g * a),
                                        short(r * a), 0);
  const __m128i keep = _mm_set1_epi16(short(256 - a));
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(colour, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), keep)), 8);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(colour, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), keep)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
  // The remaining pixels use the same formula in plain integers, so a run shows no change of shade
  // at its end.
  for (; i < n; ++i) {
    Uint32 v = d[i];
    Uint32 nr = Uint32((r * a + int((v >> 16) & 0xFF) * (256 - a)) >> 8);
    Uint32 ng = Uint32((g * a + int((v >> 8) & 0xFF) * (256 - a)) >> 8);
    Uint32 nb = Uint32((b * a + int(v & 0xFF) * (256 - a)) >> 8);
    d[i] = 0xFF000000u | nr << 16 | ng << 8 | nb;
  }
}

// out[i] = last[-i]: a row read backwards, four pixels at a time.
void reverseCopy(Uint32* out, const Uint32* last, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    // last points at the final pixel to read, so the group starts three before it and the shuffle
    // turns its order round. With n = 6 the first load takes last[-3] to last[0]; last[-4] and
    // last[-5] follow singly.
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - i - 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi32(v, 0x1B));
  }
  for (; i < n; ++i) out[i] = last[-i];
}

// The blend for one picture's drawing: the kernel for its tint and fade, with their words.
struct BlendSpan {
  // Chosen once per picture, so the inner loops carry no test for tint or fade.
  void (*kernel)(Uint32* d, const Uint32* s, int n, __m128i tint, __m128i fade);
  __m128i tint, fade;
  void operator()(Uint32* d, const Uint32* s, int n) const { kernel(d, s, n, tint, fade); }
};

BlendSpan blendSpanFor(Color tint, Uint8 fade) {
  // Tint words in ARGB order within each pixel (b, g, r, a), scaled so that 255 keeps a channel.
  auto scaled = [](int c) { return short(c + (c >> 7)); };
  // Scaling makes white a true identity: 200 * 256 >> 8 is 200, where 200 * 255 >> 8 would darken
  // it to 199.
  short tb = scaled(colorB(tint)), tg = scaled(colorG(tint)), tr = scaled(colorR(tint));
  __m128i t = _mm_setr_epi16(tb, tg, tr, 256, tb, tg, tr, 256);
  __m128i f = _mm_set1_epi16(scaled(fade));
  // The tint's top byte is ignored. An untinted, unfaded picture gets the kernel that can copy
  // solid groups outright.
  bool tinted = (tint & 0xFFFFFF) != 0xFFFFFF, faded = fade != 255;
  if (tinted && faded) return {blendSpan<true, true>, t, f};
  if (tinted) return {blendSpan<true, false>, t, f};
  if (faded) return {blendSpan<false, true>, t, f};
  return {blendSpan<false, false>, t, f};
}

}  // namespace

// Values outside 0..1 are clamped and the rest rounded to nearest, so 0.5 becomes 128 and anything
// below about 0.002 becomes 0.
Uint8 alphaByte(double alpha) { return Uint8(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
  // The direct paths write 32-bit words with red, green and blue in the places these two formats
  // share. With another format the target is dropped and drawing goes through SDL textures.
  if (target_ && target_->format->format != SDL_PIXELFORMAT_ARGB8888 && target_->format->format != SDL_PIXELFORMAT_RGB888)
    target_ = nullptr;
}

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

// The offset is the position that appears at the screen's left top corner: with dx = 1000,
// something at x = 1500 is drawn at 500.
void SdlRenderer::setOffset(double dx, double dy) {
  dx_ = dx;
  dy_ = dy;
}

// Finds the screen box of a cropped frame so that the sprite's origin lands on (sx, sy). Mirroring
// measures from the other side: in a 100 wide frame with originX 30, a negative xscale puts the
// origin 70 from the left edge. The scales must not be 0, and sprite returns early for those.
SpritePlace placeSprite(const Picture& p, const SpriteInfo& info, double sx, double sy, double xscale, double yscale,
                      double rotation) {
  // The manifest's frame size rules, whatever the file's own size; a cropped picture keeps
  // its place within the frame.
  double w = info.width > 0 ? info.width : p.fileW / p.density, h = info.height > 0 ? info.height : p.fileH / p.density;
  // Game units per file pixel. A 200 pixel wide file shown 100 wide gives 0.5.
  double kx = w / p.fileW, ky = h / p.fileH;
  double ax = std::fabs(xscale), ay = std::fabs(yscale);
  double left = xscale > 0 ? info.originX * ax : (w - info.originX) * ax;
  double top = yscale > 0 ? info.originY * ay : (h - info.originY) * ay;
  // The margin cropped from the side that ends up on the left. For a file 100 wide with trimX 10
  // and frameW 60 that is 10, or 30 when mirrored.
  double keptX = (xscale > 0 ? p.trimX : p.fileW - p.trimX - p.frameW) * kx * ax;
  double keptY = (yscale > 0 ? p.trimY : p.fileH - p.trimY - p.frameH) * ky * ay;
  left -= keptX;
  top -= keptY;
  SpritePlace out;
  out.dst = {float(sx - left), float(sy - top), float(p.frameW * kx * ax), float(p.frameH * ky * ay)};
  // After the crop is taken off, these are the origin's distances from the box's own corner, which
  // sprite uses as the centre of rotation.
  out.left = left;
  out.top = top;
  if (rotation == 0) {
    out.onScreen = !offScreen(out.dst);
  } else {
    // The distance from the origin to the box's farthest corner, widened by the crop. A circle of
    // this radius holds the box at any angle, so the test may keep a sprite that is just outside
    // but does not drop a visible one.
    double reach = std::hypot(std::max(left, out.dst.w - left), std::max(top, out.dst.h - top)) + std::hypot(keptX, keptY);
    out.onScreen = !(sx + reach < 0 || sy + reach < 0 || sx - reach > kGuiWidth || sy - reach > kGuiHeight);
  }
  return out;
}

// Wraps in both directions; p.frames must not be 0. With four frames, 5.7 gives 1 and -0.5 floors
// to -1, whose remainder -1 is lifted to 3.
int frameIndex(const Picture& p, double frame) {
  int f = int(std::floor(frame)) % p.frames;
  return f < 0 ? f + p.frames : f;
}

void SdlRenderer::sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation,
                         Color tint, double alpha) {
  const Picture* p = atlas_.picture(spr);
  const SpriteInfo* info = spriteInfo(spr);
  // Zero scales are turned away here, before they can make an empty box.
  if (!p || !info || alpha <= 0 || xscale == 0 || yscale == 0) return;
  SDL_Rect src = p->frameRect(frameIndex(*p, frame));
  SpritePlace place = placeSprite(*p, *info, x - dx_, y - dy_, xscale, yscale, rotation);
  if (!place.onScreen) return;
  const SDL_FRect& dst = place.dst;
  alpha *= p->alpha / 255.0;
  int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  // Runs are drawn without a texture as long as the picture is upright and the surface can be
  // written. Otherwise the atlas is asked for a texture of the same picture.
  if (p->runs && rotation == 0 && target_) return drawRuns(*p->runs, src, dst, flip, tint, alpha);
  SDL_Texture* t = p->runs ? atlas_.textureOf(renderer_, spr) : p->texture;
  if (!t) return;
  // The modulation stays on a texture after a draw, so it is set again each time; an earlier
  // sprite's tint would otherwise show.
  SDL_SetTextureColorMod(t, Uint8(colorR(tint)), Uint8(colorG(tint)), Uint8(colorB(tint)));
  SDL_SetTextureAlphaMod(t, alphaByte(alpha));
  // Blending can be skipped only if neither the picture nor the requested alpha lets the
  // background through.
  SDL_SetTextureBlendMode(t, p->opaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // False means that nothing was drawn, and the texture prepared above is used instead.
  if (rotation == 0 && drawDirect(*p, src, dst, flip, tint, alpha)) return;
  if (rotation == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, t, &src, &dst);
  } else {
    SDL_FPoint centre{float(place.left), float(place.top)};
    // The game turns counter-clockwise; SDL turns clockwise on the screen.
    SDL_RenderCopyExF(renderer_, t, &src, &dst, -rotation, &centre, SDL_RendererFlip(flip));
  }
}

// A picture at its own size (mirrored or not) drawn straight onto the target surface, four
// pixels at a time: faster than SDL's software blits, and mirroring needs no temporary copy.
bool SdlRenderer::drawDirect(const Picture& p, const SDL_Rect& src, const SDL_FRect& dst, int flip, Color tint,
                             double alpha) {
  if (!target_ || !p.pixels) return false;
  // Sizes are compared without their fraction, so a box 64.9 wide still counts as the picture's
  // own 64 and is copied pixel for pixel.
  if (int(dst.w) != src.w || int(dst.h) != src.h) return drawScaled(p, src, dst, flip, tint, alpha);
  SDL_RenderFlush(renderer_);  // what was drawn before lies under this picture
  // Positions are cut toward zero to whole pixels: 10.7 becomes 10 and -0.7 becomes 0.
  int x0 = int(dst.x), y0 = int(dst.y);
  SDL_Rect clip;
  SDL_GetClipRect(target_, &clip);
  // Everything written below lies within [left, right) and [top, bottom), and the clip rectangle
  // lies within the surface, so this is what bounds the pointer arithmetic.
  int left = std::max(x0, clip.x), right = std::min(x0 + src.w, clip.x + clip.w);
  int top = std::max(y0, clip.y), bottom = std::min(y0 + src.h, clip.y + clip.h);
  // Fully clipped still counts as drawn; false would send the picture to SDL for nothing.
  if (left >= right || top >= bottom) return true;
  bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
  BlendSpan span = blendSpanFor(tint, alphaByte(alpha));
  std::vector<Uint32>& row = rowBuffer_;
  // Frames lie side by side in the strip: with frameW 64, a source starting 128 past the strip's
  // left edge is frame 2.
  int frame = p.frameW > 0 ? (src.x - p.strip.x) / p.frameW : 0;
  // The table holds one [first, last) pair per row of each frame. If its size does not match, it
  // is not indexed and whole rows are blended.
  bool known = p.visible.size() == size_t(p.frames) * size_t(p.frameH);
  for (int y = top; y < bottom; ++y) {
    int fy = flipY ? src.h - 1 - (y - y0) : y - y0;  // row within the frame
    const Uint32* srow = reinterpret_cast<const Uint32*>(p.pixels + (src.y + fy) * p.pitch) + src.x;
    Uint32* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
    // Only the row's visible columns, on the screen: [l, r).
    int l = left, r = right;
    if (known) {
      auto [first, last] = p.visible[size_t(frame) * size_t(p.frameH) + size_t(fy)];
      if (first >= last) continue;
      // Mirroring swaps the ends. With x0 = 100 and a width of 64, columns [10, 50) cover the
      // screen's [110, 150), or [114, 154) when mirrored.
      int a = flipX ? x0 + src.w - last : x0 + first, b = flipX ? x0 + src.w - first : x0 + last;
      l = std::max(l, a);
      r = std::min(r, b);
      if (l >= r) continue;
      // Whole groups of eight where the frame allows: the columns added are clear.
      int need = (kGroup - (r - l) % kGroup) % kGroup;
      // A span of 13 needs 3 more columns; they are taken on the right as far as the clip allows,
      // then on the left. Neither end passes left or right, so the source row is not overrun, and
      // a span that still falls short is finished by the kernel's tail.
      int grow = std::min(need, right - r);
      r += grow;
      l -= std::min(need - grow, l - left);
    }
    const Uint32* from = srow + (l - x0);
    if (flipX) {
      row.resize(size_t(r - l));
      // Screen column l shows the source column equally far from the right edge. In the mirrored
      // case above, l - x0 = 14 starts at column 49 and reads downwards.
      reverseCopy(row.data(), srow + src.w - 1 - (l - x0), r - l);
      from = row.data();
    }
    // The rows below are fetched while this one blends.
    if (y + kPrefetchRows < bottom) {
      const Uint8* ahead = reinterpret_cast<const Uint8*>(drow + l) + kPrefetchRows * target_->pitch;
      // One fetch per 64 bytes, or 16 pixels. It is only a hint and changes no pixel.
      for (int k = 0; k < (r - l) * 4; k += 64) _mm_prefetch(reinterpret_cast<const char*>(ahead + k), _MM_HINT_T0);
    }
    span(drow + l, from, r - l);
  }
  return true;
}

// A picture kept as runs: each run is one colour, filled or blended over its span.
// A picture stretched or shrunk, each screen pixel taking the nearest picture pixel, blended
// straight onto the target surface a row at a time.
bool SdlRenderer::drawScaled(const Picture& p, const SDL_Rect& src, const SDL_FRect& dst, int flip, Color tint,
                             double alpha) {
  // Reached through drawDirect, which has already made sure of the target and the pixels.
  int x0 = int(dst.x), y0 = int(dst.y);
  // The size is rounded while the position is cut. A side that rounds to 0 leaves nothing to draw
  // and the picture counts as done.
  int W = int(std::lround(dst.w)), H = int(std::lround(dst.h));
  if (W <= 0 || H <= 0 || src.w <= 0 || src.h <= 0) return true;
  SDL_RenderFlush(renderer_);
  SDL_Rect clip;
  SDL_GetClipRect(target_, &clip);
  int left = std::max(x0, clip.x), right = std::min(x0 + W, clip.x + clip.w);
  int top = std::max(y0, clip.y), bottom = std::min(y0 + H, clip.y + clip.h);
  if (left >= right || top >= bottom) return true;
  bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
  double kx = double(W) / src.w, ky = double(H) / src.h;
  BlendSpan span = blendSpanFor(tint, alphaByte(alpha));
  std::vector<Uint32>& row = rowBuffer_;
  // The two buffers are members so that their storage is reused from picture to picture; their
  // contents are rewritten before use.
  row.resize(size_t(right - left));
  // Which picture column each screen column shows (the same for every row).
  std::vector<int>& columns = columnBuffer_;
  columns.resize(size_t(right - left));
  for (int x = left; x < right; ++x) {
    // For 10 columns drawn 25 wide, kx is 2.5 and screen column 7 shows picture column 2. The
    // minimum keeps a rounded division from stepping past the last column.
    int fx = std::min(src.w - 1, int((x - x0) / kx));
    columns[size_t(x - left)] = flipX ? src.w - 1 - fx : fx;
  }
  int lastRow = -1;
  for (int y = top; y < bottom; ++y) {
    int fy = std::min(src.h - 1, int((y - y0) / ky));
    if (flipY) fy = src.h - 1 - fy;
    // When stretched, several screen rows show the same picture row, so it is gathered once and
    // blended again. That works because span does not write to its source. Starting lastRow at -1
    // forces the first gathering.
    if (fy != lastRow) {
      const Uint32* srow = reinterpret_cast<const Uint32*>(p.pixels + (src.y + fy) * p.pitch) + src.x;
      for (size_t i = 0; i < row.size(); ++i) row[i] = srow[columns[i]];
      lastRow = fy;
    }
    span(reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch) + left, row.data(),
         right - left);
  }
  return true;
}

// A picture kept as runs: each run is one colour, filled or blended over its span, at any
// size (a run stretches with the picture).
void SdlRenderer::drawRuns(const Runs& runs, const SDL_Rect& src, const SDL_FRect& dst, int flip, Color tint,
                           double alpha) {
  // The caller has checked target_. Queued SDL drawing must reach the surface first, or it would
  // later cover these pixels.
  SDL_RenderFlush(renderer_);
  int x0 = int(dst.x), y0 = int(dst.y);
  int W = int(std::lround(dst.w)), H = int(std::lround(dst.h));
  if (W <= 0 || H <= 0 || src.w <= 0 || src.h <= 0) return;
  double kx = double(W) / src.w, ky = double(H) / src.h;
  SDL_Rect clip;
  SDL_GetClipRect(target_, &clip);
  int left = std::max(x0, clip.x), right = std::min(x0 + W, clip.x + clip.w);
  int top = std::max(y0, clip.y), bottom = std::min(y0 + H, clip.y + clip.h);
  if (left >= right || top >= bottom) return;
  bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
  const int tr = colorR(tint), tg = colorG(tint), tb = colorB(tint);
  const bool tinted = (tint & 0xFFFFFF) != 0xFFFFFF;
  const int fade = alphaByte(alpha);
  const bool unitX = W == src.w, unitY = H == src.h;
  // Both ends of a run go through this one rounding, so neighbouring runs meet without a gap or an
  // overlap: at kx = 1.5 a boundary at column 3 becomes 5 for the run that ends there and for the
  // one that starts there.
  auto column = [&](int frameX) { return unitX ? frameX : int(std::lround(frameX * kx)); };
  for (int y = top; y < bottom; ++y) {
    int fy = unitY ? y - y0 : std::min(src.h - 1, int((y - y0) / ky));
    int sy = src.y + (flipY ? src.h - 1 - fy : fy);
    // Rows outside the table are skipped before rowStart is indexed; it needs an entry at sy + 1
    // as well.
    if (sy < 0 || sy >= runs.h) continue;
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
    // Runs store lengths and no positions, so px has to count from the strip's left edge even when
    // the wanted frame lies further right.
    int px = 0;
    for (Uint32 k = runs.rowStart[size_t(sy)]; k < runs.rowStart[size_t(sy) + 1]; ++k) {
      const Runs::Run& run = runs.runs[k];
      // Cuts the run to the frame's columns. With a frame at [64, 128), a run of 10 starting at 60
      // leaves [64, 70).
      int a0 = std::max(px, src.x), a1 = std::min(px + int(run.length), src.x + src.w);
      // Advanced before any continue below, since a skipped run must still move the position on.
      px += run.length;
      if (px <= src.x) continue;
      // Runs go from left to right, so nothing after this one can touch the frame.
      if (a0 >= src.x + src.w) break;
      if (a0 >= a1) continue;
      // The span on the screen, mirrored within the frame if need be.
      int from = flipX ? x0 + W - column(a1 - src.x) : x0 + column(a0 - src.x);
      // In a mirrored frame the run's right end gives the left edge: columns [10, 20) of a 64 wide
      // frame land on [44, 54).
      int to = flipX ? x0 + W - column(a0 - src.x) : x0 + column(a1 - src.x);
      from = std::max(from, left);
      to = std::min(to, right);
      if (from >= to) continue;
      Uint32 c = run.argb;
      int a = int(c >> 24);
      if (fade != 255) a = a * fade / 255;
      if (a == 0) continue;
      int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (tinted) {
        r = r * tr / 255;
        g = g * tg / 255;
        b = b * tb / 255;
      }
      // Tested after the fade, so a faded solid run is blended and not written over the
      // background.
      if (a == 255) {
        std::fill(row + from, row + to, 0xFF000000u | Uint32(r) << 16 | Uint32(g) << 8 | Uint32(b));
        continue;
      }
      fillBlended(row + from, to - from, r, g, b, a);
    }
  }
}

void SdlRenderer::text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                       double alpha, double scale) {
  if (alpha <= 0 || scale <= 0) return;
  // The entry is requested in its colour, so the draws below add no tint of their own and apply
  // only alpha.
  const TextCache::Entry* e = texts_.get(font, utf8, h == HAlign::Center, color);
  if (!e) return;
  SDL_FRect dst = alignedBox(x - dx_, y - dy_, e->w * scale, e->h * scale, h, v);
  if (offScreen(dst)) return;
  // At scale 1 the box has the entry's own size, which lets drawDirect copy it pixel for pixel;
  // other scales go through SDL's texture copy.
  if (e->pixels && scale == 1) {
    // A temporary one-frame picture that borrows the cached pixels, so text shares the sprites'
    // blending code.
    Picture p;
    p.pixels = e->pixels;
    p.pitch = e->pitch;
    p.fileW = p.frameW = e->w;
    p.fileH = p.frameH = e->h;
    p.strip = {0, 0, e->w, e->h};
    if (drawDirect(p, p.strip, dst, 0, kWhite, alpha)) return;
  }
  SDL_SetTextureAlphaMod(e->texture, alphaByte(alpha));
  SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void setDrawColor(SDL_Renderer* renderer, Color color, double alpha) {
  SDL_Color c = colorOf(color, alpha);
  // The rounded byte decides, not the number passed in: 0.999 becomes 255 and is drawn without
  // blending.
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// Turns an anchor point into a left top corner. A box 100 wide at x = 500 starts at 450 when
// centred and at 400 when right-aligned; the remaining alignments keep x and y as they are.
SDL_FRect alignedBox(double x, double y, double w, double h, HAlign ha, VAlign va) {
  double left = x, top = y;
  if (ha == HAlign::Center) left -= w / 2;
  else if (ha == HAlign::Right) left -= w;
  if (va == VAlign::Middle) top -= h / 2;
  else if (va == VAlign::Bottom) top -= h;
  return {float(left), float(top), float(w), float(h)};
}

void SdlRenderer::rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) {
  if (alpha <= 0) return;
  // Corners may come in either order; sorting them keeps the width and height from going negative.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  SDL_FRect r{float(x1 - dx_), float(y1 - dy_), float(x2 - x1), float(y2 - y1)};
  setDrawColor(renderer_, color, alpha);
  if (outline) SDL_RenderDrawRectF(renderer_, &r);
  else SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                            bool outline) {
  if (alpha <= 0) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The offset is taken off here, so the outline is already in screen coordinates, and the fan's
  // centre below must subtract it as well.
  std::vector<SDL_FPoint> pts = roundedOutline(x1 - dx_, y1 - dy_, x2 - dx_, y2 - dy_, radius);
  if (outline) {
    setDrawColor(renderer_, color, alpha);
    // SDL joins consecutive points but does not close the figure, so the first point is repeated.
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
    // The index wraps so that the last triangle joins point 35 back to point 0. The 36 points make
    // 36 triangles, or 108 vertices.
    const SDL_FPoint& b = pts[(i + 1) % pts.size()];
    verts.push_back({centre, c, {0, 0}});
    verts.push_back({a, c, {0, 0}});
    verts.push_back({b, c, {0, 0}});
  }
  // This path does not go through setDrawColor, so the blend mode left by an earlier shape has to
  // be replaced for the vertices' alpha to count.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), int(verts.size()), nullptr, 0);
}

double SdlRenderer::textWidth(int font, std::string_view utf8) { return texts_.width(font, utf8); }

}  // namespace mv::sdl
