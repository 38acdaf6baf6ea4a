// Every picture of the manifest as textures: small pictures packed into atlas pages, large
// opaque ones (backdrops) on textures of their own in a compact pixel format.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace mv::sdl {

struct Picture {
  SDL_Texture* texture = nullptr;
  SDL_Rect strip{};      // the picture's frames, side by side, within the texture
  int frameW = 0, frameH = 0, frames = 1;
  bool opaque = false;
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
    return sprite >= 0 && sprite < int(pictures_.size()) && pictures_[size_t(sprite)].texture
               ? &pictures_[size_t(sprite)]
               : nullptr;
  }
  int pageCount() const { return int(pages_.size()); }
  // Pixel bytes held by the textures (for the memory report).
  size_t textureBytes() const { return bytes_; }

 private:
  void ownTexture(SDL_Renderer* renderer, int id, SDL_Surface* s);
  std::vector<Picture> pictures_;
  std::vector<SDL_Texture*> pages_;   // atlas pages and own textures
  size_t bytes_ = 0;
};

// Where a picture's file is: the override if there is one, else the built file ("" if none).
std::string picturePath(const std::string& name);

}  // namespace mv::sdl
