// Every picture of the manifest as textures: small pictures packed into atlas pages, large
// opaque ones (backdrops) on textures of their own in a compact pixel format.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace mv::sdl {

// A picture kept as runs of one colour along each row (backdrops of flat colours are a
// tenth of their size this way), drawn straight onto a software surface.
struct Runs {
  struct Run {
    Uint32 argb;
    Uint16 length;
  };
  int w = 0, h = 0;
  std::vector<Uint32> rowStart;  // h + 1 entries into `runs`
  std::vector<Run> runs;
  size_t bytes() const { return runs.size() * sizeof(Run) + rowStart.size() * sizeof(Uint32); }
};

struct Picture {
  SDL_Texture* texture = nullptr;
  SDL_Rect strip{};      // the picture's frames, side by side, within the texture
  int frames = 1;
  int fileW = 0, fileH = 0;    // one frame as the file has it
  int density = 1;             // file pixels to an interface pixel at scale 1 (2: the 2x file)
  // Frames laid in rows of `perRow` (0: one row) with `gap` pixels between them.
  int perRow = 0, gap = 0;
  // The part of each frame that is kept (a large picture's see-through margins are not).
  int trimX = 0, trimY = 0, frameW = 0, frameH = 0;
  bool opaque = false;
  Uint8 alpha = 255;           // a see-through picture of one alpha, kept without it
  std::shared_ptr<const Runs> runs;  // set for pictures kept as runs (texture made on demand)
  // The texture's ARGB8888 pixels, for drawing straight onto a software surface (nullptr
  // for other formats).
  const Uint8* pixels = nullptr;
  int pitch = 0;
  // For each frame and row (frame * frameH + row), the columns [first, last) that are not
  // wholly clear; empty when not known.
  std::vector<std::pair<Uint16, Uint16>> visible;

  // Frame f's kept part within the texture.
  SDL_Rect frameRect(int f) const {
    int column = perRow > 0 ? f % perRow : f, row = perRow > 0 ? f / perRow : 0;
    return {strip.x + column * (frameW + gap), strip.y + row * (frameH + gap), frameW, frameH};
  }
};

class Atlas {
 public:
  Atlas() = default;
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Loads the built PNG of every picture (assets/override/ID.png first). A picture whose
  // file is missing gets a marked placeholder of its manifest size. Returns the count loaded.
  int load(SDL_Renderer* renderer);
  const Picture* picture(int sprite) const {
    if (sprite < 0 || sprite >= int(pictures_.size())) return nullptr;
    const Picture& p = pictures_[size_t(sprite)];
    return p.texture || p.runs ? &p : nullptr;
  }
  // A texture for a picture kept as runs, made the first time it is drawn turned or scaled.
  SDL_Texture* textureOf(SDL_Renderer* renderer, int sprite);
  int pageCount() const { return int(pages_.size()); }
  // Pixel bytes held by the textures (for the memory report).
  size_t textureBytes() const { return bytes_; }

 private:
  void ownTexture(SDL_Renderer* renderer, int id, SDL_Surface* s);
  void packPages(SDL_Renderer* renderer, int side, std::vector<SDL_Surface*>& small);
  std::vector<Picture> pictures_;
  std::vector<SDL_Texture*> pages_;   // atlas pages and own textures
  size_t bytes_ = 0;
};

// Where a picture's file is: the override if there is one, else the built file ("" if none).
// At density 2 the built file at twice the size; an override has none (it is drawn from its
// one file at every size).
std::string picturePath(const std::string& name, int density = 1);
// A picture's file decoded as a 32-bit surface (ARGB8888 or ABGR8888). At density 1 a missing
// file gives a marked placeholder of its manifest size; at density 2, nullptr.
SDL_Surface* readPicture(const SpriteInfo& info, int density = 1);
// The box holding every pixel that is not wholly clear, in frame coordinates, over all
// frames (columns only for a single frame: frames keep their common width).
SDL_Rect visibleBox(const SDL_Surface* s, int frames);
// Copies a 32-bit picture into an ARGB8888 buffer at `at` (swapping red and blue from ABGR8888).
void copyInto(const SDL_Surface* s, void* pixels, int pitch, const SDL_Rect& at);

}  // namespace mv::sdl
