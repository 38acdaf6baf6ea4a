/*
 * Collects raw key, finger and mouse events between frames and turns them into per-frame states.
 * The event methods record what is down now and flag what has changed; beginFrame() combines that
 * with the touch regions, writes the held, pressed and released arrays, and clears the flags.
 * Queries of keys and pointer buttons therefore see an event only after the next beginFrame(),
 * while the pointer position changes at once. A finger and the mouse button never own the pointer
 * together.
 */
#include "engine/input.h"

#include <algorithm>

namespace mv {

namespace {
bool validKey(int code) { return code >= 0 && code < key::Count; }
}  // namespace

void Input::keyDown(int code, KeySource from) {
  if (!validKey(code)) return;
  bool& down = sourceDown_[size_t(from)][size_t(code)];
  if (down) return;  // ignore key repeat
  down = true;
  // Kept apart from the down state, so a key that goes down and up again before beginFrame() still
  // counts as pressed.
  kbWentDown_[size_t(code)] = true;
  sourceSince_ = InputSource::Keys;
}

void Input::keyUp(int code, KeySource from) {
  if (!validKey(code)) return;
  bool& down = sourceDown_[size_t(from)][size_t(code)];
  if (!down) return;
  down = false;
  kbWentUp_[size_t(code)] = true;
}

bool Input::keyHeld(size_t code) const {
  return std::any_of(sourceDown_.begin(), sourceDown_.end(), [code](const auto& source) { return source[code]; });
}

void Input::fingerDown(int64_t id, double x, double y) {
  sourceSince_ = InputSource::Pointer;
  // A second down for a known id only moves the finger: `landed` stays as it was, so no new press
  // results.
  for (auto& f : fingers_)
    if (f.id == id) {
      f.x = x;
      f.y = y;
      return;
    }
  fingers_.push_back({id, x, y, true});
  if (pointerFinger_ < 0 && !mouseDown_) {
    pointerFinger_ = id;
    fingerPointer_ = true;
    pointerX_ = x;
    pointerY_ = y;
    pointerWentDown_ = true;
  }
}

void Input::fingerMove(int64_t id, double x, double y) {
  for (auto& f : fingers_)
    if (f.id == id) {
      f.x = x;
      f.y = y;
    }
  if (id == pointerFinger_) {
    pointerX_ = x;
    pointerY_ = y;
  }
}

void Input::fingerUp(int64_t id, double x, double y) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].id == id) {
      fingers_[i].x = x;
      fingers_[i].y = y;
      // Only a finger that no frame has seen yet is kept, at the place where it lifted; one that
      // landed earlier has already given its press.
      if (fingers_[i].landed) liftedThisFrame_.push_back(fingers_[i]);
      fingers_.erase(fingers_.begin() + long(i));
      break;
    }
  if (id == pointerFinger_) {
    pointerX_ = x;
    pointerY_ = y;
    // Other fingers still down do not take over: the pointer rests here until a new finger lands
    // or a mouse event moves it.
    pointerFinger_ = -1;
    pointerWentUp_ = true;
  }
}

void Input::mouseMove(double x, double y) {
  mouseX_ = x;
  mouseY_ = y;
  mouseFinger_.x = x;
  mouseFinger_.y = y;
  if (pointerFinger_ < 0) {
    fingerPointer_ = false;
    pointerX_ = x;
    pointerY_ = y;
  }
}

void Input::mouseDown(double x, double y) {
  sourceSince_ = InputSource::Pointer;
  mouseMove(x, y);
  // The regions' button is tracked before the return below, so a click presses a region even while
  // a finger owns the pointer.
  if (!mouseFingerDown_) {
    mouseFingerDown_ = true;
    mouseFinger_.landed = true;
  }
  if (mouseDown_ || pointerFinger_ >= 0) return;
  mouseDown_ = true;
  pointerWentDown_ = true;
}

void Input::mouseUp(double x, double y) {
  mouseMove(x, y);
  if (mouseFingerDown_) {
    mouseFingerDown_ = false;
    if (mouseFinger_.landed) liftedThisFrame_.push_back(mouseFinger_);
  }
  if (!mouseDown_) return;
  mouseDown_ = false;
  pointerWentUp_ = true;
}

void Input::releaseAll() {
  for (int c = 0; c < key::Count; ++c)
    for (size_t from = 0; from < sourceDown_.size(); ++from) keyUp(c, KeySource(from));
  // fingerUp() erases from fingers_, so the loop walks a copy.
  auto copy = fingers_;
  for (auto& f : copy) fingerUp(f.id, f.x, f.y);
  if (mouseDown_ || mouseFingerDown_) mouseUp(mouseX_, mouseY_);
}

void Input::touchRegions(const Finger& f, std::array<bool, key::Count>& held,
                         std::array<bool, key::Count>& pressed) const {
  for (const auto& r : regions_) {
    if (!r.box.contains(f.x, f.y)) continue;
    held[size_t(r.code)] = true;
    if (f.landed) pressed[size_t(r.code)] = true;
  }
}

void Input::beginFrame() {
  std::array<bool, key::Count> regionHeld{}, regionPressed{}, tapHeld{};
  for (const auto& f : fingers_) touchRegions(f, regionHeld, regionPressed);
  if (mouseFingerDown_) touchRegions(mouseFinger_, regionHeld, regionPressed);
  // A tap shorter than a frame still presses the region once (and holds nothing).
  for (const auto& f : liftedThisFrame_) touchRegions(f, tapHeld, regionPressed);
  for (int c = 0; c < key::Count; ++c) {
    size_t i = size_t(c);
    bool h = keyHeld(i) || regionHeld[i];
    pressed_[i] = kbWentDown_[i] || regionPressed[i];
    // The second test catches a key tapped within one frame: down and up between two calls gives
    // pressed and released true with held false, though prevHeld_ was never set. A region tap that
    // short gives pressed alone, as tapHeld is not used further.
    released_[i] = (prevHeld_[i] && !h) || kbWentUp_[i];
    held_[i] = h;
    prevHeld_[i] = h;
  }
  kbWentDown_.fill(false);
  kbWentUp_.fill(false);
  for (auto& f : fingers_) f.landed = false;
  mouseFinger_.landed = false;
  liftedThisFrame_.clear();

  pointerHeld_ = mouseDown_ || pointerFinger_ >= 0;
  pointerPressed_ = pointerWentDown_;
  pointerReleased_ = pointerWentUp_;
  pointerWentDown_ = pointerWentUp_ = false;
  // With no press since the last frame, the earlier source stands.
  if (sourceSince_ != InputSource::None) source_ = sourceSince_;
  sourceSince_ = InputSource::None;
}

bool Input::held(int code) const { return validKey(code) && held_[size_t(code)]; }
bool Input::pressed(int code) const { return validKey(code) && pressed_[size_t(code)]; }
bool Input::released(int code) const { return validKey(code) && released_[size_t(code)]; }

int Input::addRegion(double x1, double y1, double x2, double y2, int code) {
  // Handles start at 1, so 0 never names a region.
  if (!validKey(code)) return 0;
  int h = nextHandle_++;
  regions_.push_back({h, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, code});
  return h;
}

void Input::removeRegion(int handle) {
  regions_.erase(std::remove_if(regions_.begin(), regions_.end(), [&](const Region& r) { return r.handle == handle; }),
                 regions_.end());
}

bool Input::regionExists(int handle) const {
  return std::any_of(regions_.begin(), regions_.end(), [&](const Region& r) { return r.handle == handle; });
}

bool Input::onRegion(double x, double y) const {
  return std::any_of(regions_.begin(), regions_.end(), [&](const Region& r) { return r.box.contains(x, y); });
}

}  // namespace mv
