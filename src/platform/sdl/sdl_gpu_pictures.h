// The pictures of the manifest for the GPU renderer: each on a texture of its own, made the
// first time it is drawn and dropped when it has not been drawn for a while once the textures
// hold more than their budget. Colours are premultiplied by their alpha, so that a picture
// drawn at another size than its own is filtered without dark fringes. At density 2 (a window
// drawn well above the interface's size) a picture comes from its 2x file, decoded on a loader
// thread; until it is in, it is drawn from its 1x picture.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_atlas.h"

namespace mv::sdl {

// The blend of premultiplied colours over the frame.
SDL_BlendMode premultipliedBlend();

class GpuPictures {
 public:
  explicit GpuPictures(SDL_Renderer* renderer);
  ~GpuPictures();
  GpuPictures(const GpuPictures&) = delete;
  GpuPictures& operator=(const GpuPictures&) = delete;

  // 1 or 2. Going down drops the 2x textures at once; going up keeps each 1x one until its
  // 2x one is in.
  void setDensity(int density);
  int density() const { return density_; }
  // Filtered (linear) or pixel for pixel (nearest) when drawn at another size.
  void setSmooth(bool smooth);
  // The picture to draw the sprite with now (nullptr for an unknown one).
  const Picture* picture(int sprite);
  // Once a frame: takes in the pictures decoded meanwhile, drops unused ones while over budget.
  void endFrame();
  // Waits until every picture asked for is decoded and taken in (screenshots, tests).
  void finishLoading();
  int textureCount() const;
  size_t textureBytes() const { return bytes_; }

 private:
  struct Slot {
    Picture at[2];         // at density 1 and 2
    bool asked2x = false;  // on its way from a loader thread
    bool no2x = false;     // there is no 2x file (an override), or it could not be made
    uint64_t lastUsed = 0;
  };
  // A decoded picture laid out as its texture will be (nullptr surface: none).
  struct Prepared {
    int sprite = -1;
    SDL_Surface* surface = nullptr;
    Picture layout;
  };
  Prepared prepare(int sprite, int density) const;
  void take(Prepared p, int density);
  void drop(Slot& slot, int density);
  void ask2x(int sprite);
  void loaderLoop();
  void takeFinished();
  void dropUnused();

  SDL_Renderer* renderer_;
  int maxSide_ = 2048;
  int density_ = 1;
  bool smooth_ = false;
  std::vector<Slot> slots_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_, settled_;
  std::deque<int> queue_;            // sprites to decode at 2x
  std::vector<Prepared> finished_;   // decoded, waiting to be taken in
  int inFlight_ = 0;                 // queued or being decoded
  bool stopping_ = false;
  std::vector<std::thread> loaders_;
};

}  // namespace mv::sdl
