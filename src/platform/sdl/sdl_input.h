// Keyboard, mouse and touch from SDL into the game's input model.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/input.h"

namespace mv::sdl {

// The game's key code for an SDL key, or -1 for keys the game does not use.
int gameKey(SDL_Keycode key);

// Where a window point (in window units) falls on the 1280 x 720 logical area drawn
// letterboxed in a window of the given size. False when it lies in the bars.
bool windowToLogical(double wx, double wy, int windowW, int windowH, double* lx, double* ly);

// Finger events read raw (before the renderer rescales and clamps them onto the logical
// area) through an event watch, waiting to be fed to Input on the main thread.
class TouchWatch {
 public:
  // Adds the watch; call it before the renderer is created.
  explicit TouchWatch(SDL_Window* window);
  ~TouchWatch();
  TouchWatch(const TouchWatch&) = delete;
  TouchWatch& operator=(const TouchWatch&) = delete;
  // Feeds the fingers that arrived since the last call.
  void feed(Input& input);

 private:
  struct Touch {
    Uint32 type;
    int64_t id;
    double x, y;
  };
  static int watch(void* self, SDL_Event* e);
  void onFinger(const SDL_TouchFingerEvent& f);

  SDL_Window* window_;
  std::mutex mutex_;
  std::vector<Touch> pending_;
  std::vector<int64_t> inside_;  // fingers that went down on the logical area
};

// The logical point nearest to a window point (points in the bars land on the area's edge).
void windowToLogicalClamped(double wx, double wy, int windowW, int windowH, double* lx, double* ly);

// Keyboard and mouse events to Input, the mouse mapped from a window of the given size onto
// the logical area (a press in the bars is ignored). Touch events are left to the TouchWatch,
// and mouse events that SDL makes up from touches are ignored. False for a quit request.
bool applyEvent(const SDL_Event& e, Input& input, int windowW, int windowH);

}  // namespace mv::sdl
