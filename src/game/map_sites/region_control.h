// A map control on the interface layer that holds touch regions: made when it is created,
// deleted when it ends, whether by its own rule or with the room.
#pragma once

#include <vector>

#include "engine/assets.h"
#include "engine/instance.h"
#include "engine/world.h"

namespace mv::game {

class RegionControl : public Instance {
 public:
  void onDraw() override {}
  void onDestroy() override { releaseRegions(); }
  void onRoomEnd() override { releaseRegions(); }

 protected:
  // A region the size of `picture` with its top-left corner at the control's position.
  void addCornerRegion(int picture, int code) {
    const SpriteInfo* s = mv::spriteInfo(picture);
    if (!s) return;
    regions_.push_back(world().input.addRegion(x, y, x + s->width, y + s->height, code));
  }
  // A region the size of `picture` centred on the control's position.
  void addCentredRegion(int picture, int code) {
    const SpriteInfo* s = mv::spriteInfo(picture);
    if (!s) return;
    double hw = s->width / 2.0, hh = s->height / 2.0;
    regions_.push_back(world().input.addRegion(x - hw, y - hh, x + hw, y + hh, code));
  }
  double site() const { return world().state.get("mapaseleccionado"); }

 private:
  void releaseRegions() {
    for (int h : regions_) world().input.removeRegion(h);
    regions_.clear();
  }
  std::vector<int> regions_;
};

}  // namespace mv::game
