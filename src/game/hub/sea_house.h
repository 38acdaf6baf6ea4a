// The sea strips of the story and the city: a row that scrolls left without end, each
// strip making the next one and playing a wave now and then on its own emitter.
#pragma once

#include "engine/instance.h"

namespace mv::game::hub {

class SeaStrip : public Instance {
 public:
  double crear = 0;     // 1 once the strip has made its successor
  double sonidocd = 0;  // frames left until its next wave
  int emitter = 0;

  void onCreate() override;
  void onStep() override;
  void onDestroy() override;
  void onRoomEnd() override;

 protected:
  // The strip is removed once its x is below this.
  virtual double removalLimit() const = 0;

 private:
  double newCountdown();
};

}  // namespace mv::game::hub
