// The selection step that every map site shares: the click, and, only while nothing is
// selected, the site number and the map pointer onto the site.
#pragma once

#include "engine/instance.h"
#include "engine/world.h"

namespace mv::game {

void selectSite(World& w, int siteNumber, double x, double y);

// Draw depths: nodes, the castle and scenery 10000 - y; special sites and temples 9000 - y.
constexpr double kNodeDepthBase = 10000;
constexpr double kSiteDepthBase = 9000;

// A piece of map scenery: it only draws itself, at the nodes' depth for its height.
class MapScenery : public Instance {
 public:
  void onCreate() override { depth = kNodeDepthBase - y; }
};

// The running frame of an instance shown with `picture`, wrapped to that picture's frames.
double wrappedFrame(double frame, int picture);

}  // namespace mv::game
