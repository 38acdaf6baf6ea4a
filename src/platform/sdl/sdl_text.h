// Text through SDL2_ttf: the game's fonts at their manifest sizes (or at a multiple of them,
// for a window drawn larger), and a cache of rendered strings, each in its colour.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/types.h"

namespace mv::sdl {

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    const Uint8* pixels = nullptr;  // the texture's ARGB8888 pixels, when kept at hand
    int pitch = 0;
    uint64_t lastUsed = 0;
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Options {
    double scale = 1;           // pixels a font's size pixel takes
    bool pixelsAtHand = true;   // each string's pixels kept for drawing onto a software surface
  };
  // Opens every font of the manifest. False with a message when a font file is missing.
  bool load(SDL_Renderer* renderer, std::string* error, const Options& options);
  bool load(SDL_Renderer* renderer, std::string* error) { return load(renderer, error, Options{}); }
  // The fonts at another scale; the strings rendered so far are dropped.
  void setScale(double scale);
  double scale() const { return options_.scale; }
  // The rendered string in its colour (nullptr for an empty string or an unknown font).
  // `centred` lays the lines of a multi-line string centred on each other.
  const Entry* get(int font, std::string_view utf8, bool centred, Color color);
  // Width of the widest line, in pixels (at the scale).
  double width(int font, std::string_view utf8);
  // Drops strings not drawn for a while, once the cache is large.
  void endFrame();
  size_t size() const { return entries_.size(); }

 private:
  TTF_Font* font(int id) const { return id >= 0 && id < int(fonts_.size()) ? fonts_[size_t(id)] : nullptr; }
  void clear();
  SDL_Renderer* renderer_ = nullptr;
  Options options_;
  std::vector<TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, double> widths_;
  uint64_t frame_ = 0;
};

// The DejaVu Sans file for a weight ("" when not found).
std::string fontPath(bool bold);

}  // namespace mv::sdl
