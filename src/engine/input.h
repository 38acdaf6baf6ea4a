// One input model: keyboard keys, gamepad keys and touch regions feed the same key states.
//
// The platform (or a replay script) feeds raw events at any time; beginFrame() latches them
// into this frame's states. "Pressed" holds for the whole frame in which the key went down,
// "held" while it is down. A touch region reports its key held while any finger is on it and
// pressed in the frame a finger lands on it (not when the region is made under a finger that
// is already down). The left mouse button is one more finger for the regions. The pointer is
// the mouse, or the first finger.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace mv {

struct Finger {
  int64_t id = 0;
  double x = 0, y = 0;  // interface layer
  bool landed = false;  // went down since the last frame began
};

// Where a key is held from: a key held from both stays held until both let go.
enum class KeySource { Keyboard, Gamepad, Count };

// What the player used last: nothing yet, keys (keyboard or gamepad), or the pointer (a touch
// or a mouse press). Moves and lettings-go do not count.
enum class InputSource { None, Keys, Pointer };

class Input {
 public:
  // --- raw events (platform, replay driver, tests) ---
  void keyDown(int code, KeySource from = KeySource::Keyboard);
  void keyUp(int code, KeySource from = KeySource::Keyboard);
  void fingerDown(int64_t id, double x, double y);
  void fingerMove(int64_t id, double x, double y);
  void fingerUp(int64_t id, double x, double y);
  void mouseMove(double x, double y);
  void mouseDown(double x, double y);
  void mouseUp(double x, double y);
  // Releases every key, finger and the mouse button (window lost focus).
  void releaseAll();

  // --- frame ---
  void beginFrame();

  // --- queries (this frame) ---
  bool held(int code) const;
  bool pressed(int code) const;
  bool released(int code) const;

  // Touch regions on the interface layer. Handles are never reused.
  int addRegion(double x1, double y1, double x2, double y2, int code);
  void removeRegion(int handle);
  bool regionExists(int handle) const;
  int regionCount() const { return int(regions_.size()); }
  // Whether an interface point lies on any registered region.
  bool onRegion(double x, double y) const;

  // Pointer in interface coordinates.
  double pointerX() const { return pointerX_; }
  double pointerY() const { return pointerY_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressed() const { return pointerPressed_; }
  bool pointerReleased() const { return pointerReleased_; }
  // Fingers currently down (interface coordinates), in landing order; the mouse is not one.
  const std::vector<Finger>& fingers() const { return fingers_; }
  // What the player pressed last, up to this frame.
  InputSource lastSource() const { return source_; }

 private:
  struct Region {
    int handle;
    Box box;
    int code;
  };
  bool keyHeld(size_t code) const;  // from any source
  // Marks the keys of the regions under `f` as held, and as pressed when it has just landed.
  void touchRegions(const Finger& f, std::array<bool, key::Count>& held, std::array<bool, key::Count>& pressed) const;

  std::array<std::array<bool, key::Count>, size_t(KeySource::Count)> sourceDown_{};
  std::array<bool, key::Count> kbWentDown_{};  // since last beginFrame, from any source
  std::array<bool, key::Count> kbWentUp_{};
  std::array<bool, key::Count> held_{};
  std::array<bool, key::Count> pressed_{};
  std::array<bool, key::Count> released_{};
  std::array<bool, key::Count> prevHeld_{};
  std::vector<Region> regions_;
  int nextHandle_ = 1;
  std::vector<Finger> fingers_;
  std::vector<Finger> liftedThisFrame_;  // fingers that landed and lifted between two frames

  bool mouseDown_ = false;  // the pointer's button
  double mouseX_ = 0, mouseY_ = 0;
  // The left button as a finger on the regions, down whether or not it is the pointer.
  bool mouseFingerDown_ = false;
  Finger mouseFinger_;
  bool fingerPointer_ = false;  // the pointer follows the first finger
  int64_t pointerFinger_ = -1;
  bool pointerWentDown_ = false, pointerWentUp_ = false;
  double pointerX_ = 0, pointerY_ = 0;
  bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
  InputSource source_ = InputSource::None;
  InputSource sourceSince_ = InputSource::None;  // pressed last since the last frame began
};

}  // namespace mv
