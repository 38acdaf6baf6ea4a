// Keyboard, mouse, touch and game controllers from SDL into the game's input model.
#pragma once

#include <SDL.h>

#include <array>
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

// Game controllers through SDL's game-controller interface (SDL's own controller database),
// opened as they are plugged in and closed as they go. The d-pad, the left stick and the
// buttons raise the game's keys as the keyboard does, in the layout of play (the levels and
// the city) or of the world map.
class Gamepads {
 public:
  enum class Layout { Play, Map };

  Gamepads() = default;
  ~Gamepads() { close(); }
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes a controller event (plugged in or out, a button, an axis). False for other events.
  bool apply(const SDL_Event& e, Input& input);
  // Switches the layout. What is held across the switch raises nothing until it is let go.
  void setLayout(Layout layout, Input& input);
  // Forgets every button and axis (the window lost focus and Input let go of every key).
  void forget();
  int count() const { return int(pads_.size()); }
  // Closes every controller (before SDL goes).
  void close();

 private:
  using Buttons = std::array<bool, SDL_CONTROLLER_BUTTON_MAX>;
  struct Pad {
    SDL_JoystickID id;
    SDL_GameController* controller;
    Buttons buttons{};
    Sint16 stickX = 0, stickY = 0;
    Buttons effective() const;  // the buttons, with the left stick as the d-pad
  };
  Pad* find(SDL_JoystickID id);
  void plugIn(int deviceIndex);
  void unplug(SDL_JoystickID id);
  std::array<bool, key::Count> wanted() const;
  void raise(Input& input);

  std::vector<Pad> pads_;
  Layout layout_ = Layout::Play;
  std::array<bool, key::Count> raised_{};
  std::array<bool, key::Count> blocked_{};  // held across a layout switch
};

// F11, or Alt with Enter: switches between the window and desktop fullscreen.
bool isFullscreenToggle(const SDL_Event& e);

// Keyboard and mouse events to Input, the mouse mapped from a window of the given size onto
// the logical area (a press in the bars is ignored), and controller events to `pads` when
// given. Touch events are left to the TouchWatch, and mouse events that SDL makes up from
// touches are ignored. False for a quit request.
bool applyEvent(const SDL_Event& e, Input& input, int windowW, int windowH, Gamepads* pads = nullptr);

}  // namespace mv::sdl
