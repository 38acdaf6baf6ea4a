/*
 * Turns SDL events into key, mouse and finger calls on Input. Controller events go first to
 * Gamepads, which stores the state of the open pads, works out from it the set of keys that should
 * be down, and sends Input the differences from what it last raised. Touches take another path: an
 * event watch queues them under a mutex, and feed hands them to Input later. Mouse and finger
 * positions pass through the two letterbox conversions, one that rejects points in the bars and
 * one that pulls them to the edge.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "engine/types.h"

namespace mv::sdl {

namespace {

// The left stick counts as the d-pad past half its travel.
constexpr int kStickThreshold = 16384;

// The code indexes arrays of key::Count entries, so it must lie within 0..key::Count - 1.
struct ButtonKey {
  SDL_GameControllerButton button;
  int code;
};
// Play: jump on the lower face button, talk or free a cone on the right one, shoot on the left
// one and strike on the upper one; the character screens on start; the end of the closing
// animation on back. The d-pad runs and drops; up is no jump (the lower face button is).
constexpr ButtonKey kPlayButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, key::W},         {SDL_CONTROLLER_BUTTON_B, key::E},
    {SDL_CONTROLLER_BUTTON_X, key::Z},         {SDL_CONTROLLER_BUTTON_Y, key::X},
    {SDL_CONTROLLER_BUTTON_START, key::P},     {SDL_CONTROLLER_BUTTON_BACK, key::J},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::A}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::D},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::S},
};
// The map: the lower face button travels (or buys), the right one closes the panel.
constexpr ButtonKey kMapButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, key::Z},           {SDL_CONTROLLER_BUTTON_B, key::X},
    {SDL_CONTROLLER_BUTTON_START, key::P},       {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::Right}, {SDL_CONTROLLER_BUTTON_DPAD_UP, key::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::Down},
};
// Giving up a level takes back and start held together.
struct ChordKey {
  // A chord adds its key to those of its two buttons: back and start held together raise J, P and
  // K.
  SDL_GameControllerButton first, second;
  int code;
};
constexpr ChordKey kPlayChords[] = {{SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, key::K}};

}  // namespace

int gameKey(SDL_Keycode key) {
  // Works by offset, so key::A and the letters after it must be consecutive: SDLK_c gives key::A +
  // 2.
  if (key >= SDLK_a && key <= SDLK_z) return key::A + int(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + int(key - SDLK_0);
  switch (key) {
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    case SDLK_SPACE: return 32;
    case SDLK_RETURN: return 13;
    case SDLK_ESCAPE: return 27;
    default: return -1;
  }
}

bool windowToLogical(double wx, double wy, int windowW, int windowH, double* lx, double* ly) {
  if (windowW <= 0 || windowH <= 0) return false;
  // The smaller ratio lets the whole area fit, and the spare room is split into two equal bars. A
  // 1280 x 800 window has scale 1 and offY 40, so window y 40 is logical 0 and y 39 is in the bar.
  // On false the outputs are left unwritten.
  double scale = std::min(windowW / kGuiWidth, windowH / kGuiHeight);
  double offX = (windowW - kGuiWidth * scale) / 2;
  double offY = (windowH - kGuiHeight * scale) / 2;
  double x = (wx - offX) / scale, y = (wy - offY) / scale;
  if (x < 0 || x >= kGuiWidth || y < 0 || y >= kGuiHeight) return false;
  *lx = x;
  *ly = y;
  return true;
}

void windowToLogicalClamped(double wx, double wy, int windowW, int windowH, double* lx, double* ly) {
  // The floor of 1 keeps the scale above zero for a window without size, since it is divided by
  // below. In a 1280 x 800 window, y 10 comes to -30 and is clamped to 0.
  double scale = std::min(std::max(1, windowW) / kGuiWidth, std::max(1, windowH) / kGuiHeight);
  *lx = std::clamp((wx - (windowW - kGuiWidth * scale) / 2) / scale, 0.0, kGuiWidth - 1);
  *ly = std::clamp((wy - (windowH - kGuiHeight * scale) / 2) / scale, 0.0, kGuiHeight - 1);
}

TouchWatch::TouchWatch(SDL_Window* window) : window_(window) { SDL_AddEventWatch(&TouchWatch::watch, this); }

// SDL finds the watch to remove by callback and pointer together, so both must match those given
// on adding.
TouchWatch::~TouchWatch() { SDL_DelEventWatch(&TouchWatch::watch, this); }

// SDL calls this on the thread that adds the event, so it does no more than queue. The result of a
// watch is ignored.
int TouchWatch::watch(void* self, SDL_Event* e) {
  if (e->type == SDL_FINGERDOWN || e->type == SDL_FINGERUP || e->type == SDL_FINGERMOTION)
    static_cast<TouchWatch*>(self)->onFinger(e->tfinger);
  return 0;
}

void TouchWatch::onFinger(const SDL_TouchFingerEvent& f) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  double x = 0, y = 0;
  // SDL gives finger positions as fractions of the window, hence the scaling by its size.
  bool onArea = windowToLogical(double(f.x) * w, double(f.y) * h, w, h, &x, &y);
  int64_t id = int64_t(f.fingerId);
  std::lock_guard<std::mutex> lock(mutex_);
  auto known = std::find(inside_.begin(), inside_.end(), id);
  if (f.type == SDL_FINGERDOWN) {
    // A touch that lands in the bars is not the game's.
    if (!onArea || known != inside_.end()) return;
    inside_.push_back(id);
    pending_.push_back({f.type, id, x, y});
  } else if (known != inside_.end()) {
    // The id is dropped even when the finger lifts over the bars, and the lift is still queued, so
    // Input sees the touch end.
    if (f.type == SDL_FINGERUP) inside_.erase(known);
    // A finger that slides into the bars stays at the edge it crossed.
    if (!onArea) windowToLogicalClamped(double(f.x) * w, double(f.y) * h, w, h, &x, &y);
    pending_.push_back({f.type, id, x, y});
  }
}

void TouchWatch::feed(Input& input) {
  std::vector<Touch> touches;
  {
    // Swapping the queue out keeps the lock short: Input is called without it, and in order of
    // arrival.
    std::lock_guard<std::mutex> lock(mutex_);
    touches.swap(pending_);
  }
  for (const Touch& t : touches) {
    if (t.type == SDL_FINGERDOWN) input.fingerDown(t.id, t.x, t.y);
    else if (t.type == SDL_FINGERUP) input.fingerUp(t.id, t.x, t.y);
    else input.fingerMove(t.id, t.x, t.y);
  }
}

void Gamepads::close() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  raised_.fill(false);
  blocked_.fill(false);
}

Gamepads::Buttons Gamepads::Pad::effective() const {
  // Works on a copy, so a stick returning to the centre leaves no d-pad button set. SDL's stick Y
  // grows downwards.
  Buttons b = buttons;
  b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] |= stickX <= -kStickThreshold;
  b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] |= stickX >= kStickThreshold;
  b[SDL_CONTROLLER_BUTTON_DPAD_UP] |= stickY <= -kStickThreshold;
  b[SDL_CONTROLLER_BUTTON_DPAD_DOWN] |= stickY >= kStickThreshold;
  return b;
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void Gamepads::plugIn(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (find(id)) {
    SDL_GameControllerClose(c);  // already open: SDL counts the opens
    return;
  }
  pads_.push_back({id, c});
}

// Sends no key releases itself: apply calls raise afterwards, which lets go of the keys this pad
// alone was holding.
void Gamepads::unplug(SDL_JoystickID id) {
  for (size_t i = 0; i < pads_.size(); ++i)
    if (pads_[i].id == id) {
      SDL_GameControllerClose(pads_[i].controller);
      pads_.erase(pads_.begin() + long(i));
      return;
    }
}

// Pads are merged, so a key held on two of them stays down until both let go. A chord needs both
// buttons on the same pad.
std::array<bool, key::Count> Gamepads::wanted() const {
  std::array<bool, key::Count> keys{};
  for (const Pad& p : pads_) {
    Buttons b = p.effective();
    auto take = [&](const auto& table) {
      for (const ButtonKey& m : table)
        if (b[m.button]) keys[size_t(m.code)] = true;
    };
    if (layout_ == Layout::Map) {
      take(kMapButtons);
      continue;
    }
    take(kPlayButtons);
    for (const ChordKey& c : kPlayChords)
      if (b[c.first] && b[c.second]) keys[size_t(c.code)] = true;
  }
  return keys;
}

void Gamepads::raise(Input& input) {
  std::array<bool, key::Count> want = wanted();
  for (size_t c = 0; c < want.size(); ++c) {
    // A block ends once the key is no longer wanted, so the next press counts again.
    if (!want[c]) blocked_[c] = false;
    bool on = want[c] && !blocked_[c];
    if (on == raised_[c]) continue;
    raised_[c] = on;
    if (on) input.keyDown(int(c), KeySource::Gamepad);
    else input.keyUp(int(c), KeySource::Gamepad);
  }
}

bool Gamepads::apply(const SDL_Event& e, Input& input) {
  switch (e.type) {
    // On adding, `which` is a device index; in the other controller events it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: plugIn(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: unplug(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* p = find(e.cbutton.which); p && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
        p->buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = find(e.caxis.which)) {
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) p->stickX = e.caxis.value;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) p->stickY = e.caxis.value;
      }
      break;
    default: return false;
  }
  raise(input);
  return true;
}

void Gamepads::setLayout(Layout layout, Input& input) {
  if (layout == layout_) return;
  for (size_t c = 0; c < raised_.size(); ++c)
    if (raised_[c]) input.keyUp(int(c), KeySource::Gamepad);
  raised_.fill(false);
  layout_ = layout;
  // Must follow the change of layout_, as wanted reads it. With the lower face button held from
  // play to map, W is released and Z blocked until the button is let go.
  blocked_ = wanted();
}

void Gamepads::forget() {
  for (Pad& p : pads_) p = {p.id, p.controller};
  // If this stayed set, raise would take the key as already down and skip the next keyDown.
  raised_.fill(false);
  blocked_.fill(false);
}

bool isFullscreenToggle(const SDL_Event& e) {
  // Repeats are refused, or holding the keys would switch back and forth.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  SDL_Keycode k = e.key.keysym.sym;
  bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
  return k == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT) != 0);
}

bool applyEvent(const SDL_Event& e, Input& input, int windowW, int windowH, Gamepads* pads) {
  if (pads && pads->apply(e, input)) return true;
  double x = 0, y = 0;
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      int code = gameKey(e.key.keysym.sym);
      if (code < 0) break;
      if (e.type == SDL_KEYDOWN) input.keyDown(code);
      else input.keyUp(code);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      windowToLogicalClamped(e.motion.x, e.motion.y, windowW, windowH, &x, &y);
      input.mouseMove(x, y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (windowToLogical(e.button.x, e.button.y, windowW, windowH, &x, &y)) input.mouseDown(x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // A release in the bars is clamped, not ignored, so a drag that began on the area still
      // ends.
      windowToLogicalClamped(e.button.x, e.button.y, windowW, windowH, &x, &y);
      input.mouseUp(x, y);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) break;
      // The two go together: Input drops its keys, and forget makes the pads' record agree.
      input.releaseAll();
      if (pads) pads->forget();
      break;
    default: break;
  }
  return true;
}

}  // namespace mv::sdl
