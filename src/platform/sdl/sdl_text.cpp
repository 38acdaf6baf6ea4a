/*
 * Draws text by rendering a string once into a texture and handing that texture back on later
 * requests. load opens one font per manifest entry, and the get and width calls that follow look
 * up their font by its manifest id. Rendered strings and measured widths sit in two maps with keys
 * from the same builder. get stamps an entry with the current frame number, which endFrame
 * advances and compares to drop stale textures once the cache is large.
 */
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr size_t kCacheSoftLimit = 512;  // strings kept before old ones are dropped
constexpr uint64_t kUnusedFrames = 90;   // a string not drawn this long may be dropped
constexpr size_t kWidthLimit = 4096;

constexpr double kPointsPerInch = 72;  // SDL_ttf's own dots per inch: a point is a pixel

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                 "/usr/local/share/fonts/dejavu", "/usr/share/fonts/TTF"};

// The text goes last, after two numbers and a separator, so nothing inside it can make two
// different requests share a key. Font 2, white, centred "Hi" gives "2,16777215|Hi".
std::string keyOf(int font, std::string_view s, bool centred, Uint32 rgb) {
  std::string k = std::to_string(font) + ',' + std::to_string(rgb);
  k += centred ? '|' : ':';
  k.append(s);
  return k;
}

// An ARGB8888 texture of the surface, its pixels kept at hand to be blended straight onto a
// software surface.
SDL_Texture* textureWithPixels(SDL_Renderer* renderer, SDL_Surface* surf, const Uint8** pixelsOut, int* pitchOut) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surf->w, surf->h);
  void* pixels = nullptr;
  int pitch = 0;
  if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
    // Row by row, since the texture's pitch may differ from the surface's. Four bytes a pixel
    // holds because get converts to ARGB8888 first.
    for (int y = 0; y < surf->h; ++y)
      std::memcpy(static_cast<Uint8*>(pixels) + y * pitch, static_cast<const Uint8*>(surf->pixels) + y * surf->pitch,
                  size_t(surf->w) * 4);
    SDL_UnlockTexture(t);
    *pixelsOut = static_cast<const Uint8*>(pixels);
    *pitchOut = pitch;
  }
  return t;
}

// Scale 1.5 gives 108 dots per inch, so a size 20 font comes out 30 pixels high.
unsigned dotsPerInch(double scale) { return unsigned(std::lround(kPointsPerInch * scale)); }

}  // namespace

std::string fontPath(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  if (const char* dir = std::getenv("MIRAVELA_FONT_DIR"); dir && *dir) {
    std::string p = std::string(dir) + "/" + file;
    if (std::filesystem::exists(p, ec)) return p;
  }
  for (const char* dir : kFontDirs) {
    std::string p = std::string(dir) + "/" + file;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return "";
}

// Textures belong to the renderer, so the cache must be destroyed before the renderer is.
TextCache::~TextCache() {
  clear();
  for (TTF_Font* f : fonts_)
    if (f) TTF_CloseFont(f);
}

// Entry pointers obtained from get dangle after this.
void TextCache::clear() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.texture);
  entries_.clear();
  widths_.clear();
}

void TextCache::setScale(double scale) {
  if (scale == options_.scale) return;
  // Keys carry no scale, so a string rendered at the old one would still be found.
  clear();
  options_.scale = scale;
  const Bank<FontInfo>& bank = assets().fonts;
  for (int id = 0; id < int(fonts_.size()); ++id)
    TTF_SetFontSizeDPI(fonts_[size_t(id)], bank.info(id).size, dotsPerInch(scale), dotsPerInch(scale));
}

bool TextCache::load(SDL_Renderer* renderer, std::string* error, const Options& options) {
  renderer_ = renderer;
  options_ = options;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = std::string("TTF_Init: ") + TTF_GetError();
    return false;
  }
  const Bank<FontInfo>& bank = assets().fonts;
  for (int id = 0; id < bank.count(); ++id) {
    const FontInfo& f = bank.info(id);
    std::string path = fontPath(f.bold);
    unsigned dpi = dotsPerInch(options.scale);
    TTF_Font* font = nullptr;
    if (!path.empty())
      font = options.scale == 1 ? TTF_OpenFont(path.c_str(), f.size) : TTF_OpenFontDPI(path.c_str(), f.size, dpi, dpi);
    if (!font) {
      if (error) *error = "cannot open the DejaVu Sans font for " + f.name + " (install fonts-dejavu-core)";
      return false;
    }
    // Pushed in id order, so a font's index is its manifest id, as font() and setScale expect.
    fonts_.push_back(font);
  }
  return true;
}

// The pointer stays good while other strings are added, but only until endFrame drops the entry or
// the scale changes.
const TextCache::Entry* TextCache::get(int id, std::string_view utf8, bool centred, Color color) {
  Uint32 rgb = Uint32(colorR(color)) << 16 | Uint32(colorG(color)) << 8 | Uint32(colorB(color));
  TTF_Font* f = font(id);
  if (!f || utf8.empty()) return nullptr;
  bool multiline = utf8.find('\n') != std::string_view::npos;
  // Centring changes nothing on a single line, so both variants share one entry.
  std::string key = keyOf(id, utf8, centred && multiline, rgb);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    std::string s(utf8);
    // Drawn in its own colour: the blit then needs no colour change.
    SDL_Color colour{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
    SDL_Surface* surf;
    if (multiline) {
      TTF_SetFontWrappedAlign(f, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
      // A wrap length of 0 breaks lines only at the newlines.
      surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), colour, 0);
    } else {
      surf = TTF_RenderUTF8_Blended(f, s.c_str(), colour);
    }
    Entry e;
    if (surf && surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surf);
      surf = argb;
    }
    if (surf) {
      e.texture = options_.pixelsAtHand ? textureWithPixels(renderer_, surf, &e.pixels, &e.pitch)
                                        : SDL_CreateTextureFromSurface(renderer_, surf);
      e.w = surf->w;
      e.h = surf->h;
      SDL_FreeSurface(surf);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed render is stored too, with a null texture, so it is not tried again on every call.
    it = entries_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture ? &it->second : nullptr;
}

double TextCache::width(int id, std::string_view utf8) {
  TTF_Font* f = font(id);
  if (!f || utf8.empty()) return 0;
  std::string key = keyOf(id, utf8, false, 0);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  int widest = 0;
  size_t start = 0;
  // For "ab\ncd" the lines start at 0 and 3, and the next start, 6, passes the size of 5 and ends
  // the loop.
  while (start <= utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string line(utf8.substr(start, end - start));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    start = end + 1;
  }
  // Widths record no last use, so the whole table is emptied.
  if (widths_.size() > kWidthLimit) widths_.clear();
  widths_[key] = widest;
  return widest;
}

void TextCache::endFrame() {
  ++frame_;
  if (entries_.size() <= kCacheSoftLimit) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A string last drawn in frame 100 survives frame 190 and goes in 191.
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mv::sdl
