#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "engine/types.h"

namespace mv::sdl {

int gameKey(SDL_Keycode key) {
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
  double scale = std::min(std::max(1, windowW) / kGuiWidth, std::max(1, windowH) / kGuiHeight);
  *lx = std::clamp((wx - (windowW - kGuiWidth * scale) / 2) / scale, 0.0, kGuiWidth - 1);
  *ly = std::clamp((wy - (windowH - kGuiHeight * scale) / 2) / scale, 0.0, kGuiHeight - 1);
}

TouchWatch::TouchWatch(SDL_Window* window) : window_(window) { SDL_AddEventWatch(&TouchWatch::watch, this); }

TouchWatch::~TouchWatch() { SDL_DelEventWatch(&TouchWatch::watch, this); }

int TouchWatch::watch(void* self, SDL_Event* e) {
  if (e->type == SDL_FINGERDOWN || e->type == SDL_FINGERUP || e->type == SDL_FINGERMOTION)
    static_cast<TouchWatch*>(self)->onFinger(e->tfinger);
  return 0;
}

void TouchWatch::onFinger(const SDL_TouchFingerEvent& f) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  double x = 0, y = 0;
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
    if (f.type == SDL_FINGERUP) inside_.erase(known);
    // A finger that slides into the bars stays at the edge it crossed.
    if (!onArea) windowToLogicalClamped(double(f.x) * w, double(f.y) * h, w, h, &x, &y);
    pending_.push_back({f.type, id, x, y});
  }
}

void TouchWatch::feed(Input& input) {
  std::vector<Touch> touches;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    touches.swap(pending_);
  }
  for (const Touch& t : touches) {
    if (t.type == SDL_FINGERDOWN) input.fingerDown(t.id, t.x, t.y);
    else if (t.type == SDL_FINGERUP) input.fingerUp(t.id, t.x, t.y);
    else input.fingerMove(t.id, t.x, t.y);
  }
}

bool applyEvent(const SDL_Event& e, Input& input, int windowW, int windowH) {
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
      windowToLogicalClamped(e.button.x, e.button.y, windowW, windowH, &x, &y);
      input.mouseUp(x, y);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
      break;
    default: break;
  }
  return true;
}

}  // namespace mv::sdl
