// The HUD's touch controls: each raises key codes through touch regions of the interface
// layer and removes itself by the HUD state `guioculta`. The pad and the four buttons step
// aside (drawn faint) while the player last used keys rather than a touch or the mouse.
#pragma once

#include <vector>

#include "engine/instance.h"
#include "game/hud/step_aside.h"

namespace mv::game {

// A control that owns touch regions of its picture's size, at its point (top-left) or
// centred on it. The regions are deleted when it goes, and when its room ends.
class RegionControl : public Instance {
 public:
  struct Region {
    int code;
    const char* global;  // the game-state value that keeps the handle
  };
  static constexpr double kFallbackSize = 100;  // a control without a picture

  void onCreate() override;
  void onStep() override;
  void onDestroy() override;
  void onRoomEnd() override;
  void onDraw() override {}

 protected:
  virtual std::vector<Region> regions() const = 0;
  // Bit n set: the control removes itself while `guioculta` is n.
  virtual int removalRule() const = 0;
  virtual bool centred() const { return false; }
  void releaseRegions();

 private:
  std::vector<int> handles_;
};

// The visible pad: it only shows where the finger is; its knob sets its alpha.
class Pad : public Instance {
 public:
  double alfa = 0.3;
  void onCreate() override;
  void onStep() override;
  void onDraw() override {}
  void onDrawGui() override;
};

// The knob follows a touch on the pad, or turns toward a touch in the zone around it.
class Knob : public Instance {
 public:
  double alfa = 0.3;
  double xinicial = 0, yinicial = 0;
  void onCreate() override;
  void onStep() override;
  void onDraw() override {}
  void onDrawGui() override;
};

// Direction from (x0, y0) to (x1, y1) in degrees, counter-clockwise from the right with y
// growing downward (straight up is 90), in [0, 360); 0 for the same point.
double directionDegrees(double x0, double y0, double x1, double y1);

}  // namespace mv::game
