// The button rule of every screen button: a press on the button arms it, the pointer
// leaving it disarms it, and a release on it while armed disarms it and acts. A press
// that slides off and back on before the release does nothing.
#pragma once

#include "engine/instance.h"

namespace mv::game {

constexpr double kArmedScale = 0.9;  // a button that shrinks while armed shrinks to this

class ScreenButton : public Instance {
 public:
  double pulsado = 0;  // 1 while armed

  void onPointerPressed() override { pulsado = 1; }
  void onPointerLeft() override { pulsado = 0; }
  void onPointerReleased() override {
    if (pulsado != 1) return;
    pulsado = 0;
    act();
  }

 protected:
  // The button's own action, run on a release while armed.
  virtual void act() = 0;
};

}  // namespace mv::game
