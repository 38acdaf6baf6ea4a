// The map pointer `mapa_puntero`: the point the map's view follows. The arrows move it and a
// selected site puts it onto itself; every frame it stays half a view from the room's edges.
#include "engine/world.h"

namespace mv::game {

namespace {

constexpr double kStep = 50;  // pixels a frame per held arrow
constexpr double kHalfViewW = 640, kHalfViewH = 360;

class MapaPuntero : public Instance {
 public:
  void onCreate() override {
    x = world().state.get("xmapa");
    y = world().state.get("ymapa");
  }

  void onStep() override {
    World& w = world();
    const Input& in = w.input;
    double width = w.roomWidth(), height = w.roomHeight();
    if (in.held(key::Down) && y < height) y += kStep;
    if (in.held(key::Right) && x < width) x += kStep;
    if (in.held(key::Up) && y > kHalfViewH) y -= kStep;
    if (in.held(key::Left) && x > kHalfViewW) x -= kStep;
    if (x < kHalfViewW) x = kHalfViewW;
    else if (x > width - kHalfViewW) x = width - kHalfViewW;
    if (y < kHalfViewH) y = kHalfViewH;
    else if (y > height - kHalfViewH) y = height - kHalfViewH;
  }

  void onDraw() override {}
};

}  // namespace

MV_REGISTER([](KindRegistry& r) { r.add<MapaPuntero>({.name = "mapa_puntero", .mask = "none"}); });

}  // namespace mv::game
