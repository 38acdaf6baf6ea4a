// The closing cone animation (fence, flying cone) and the city backdrop with its music
// and its four parallax layers.
#include <array>
#include <cmath>

#include "engine/assets.h"
#include "game/core/music.h"
#include "game/hub/common.h"

namespace mv::game::hub {

namespace {

constexpr double kFlightStep = 2;  // px a frame on each axis
constexpr double kFenceSpeed = 0.5;

class Fence : public Instance {
 public:
  void onCreate() override { frameSpeed = kFenceSpeed; }
  void onStep() override {
    if (touches(*this, cityHeroine(world())) && ePressed(world())) {
      world().state.set("guioculta", 2);
      world().state.set("animacionconofinal", 1);
    }
  }
  void onDraw() override {
    drawSelf();
    if (touches(*this, cityHeroine(world()))) drawPrompt(*this, kSignPromptDy);
  }
};

class FlyingCone : public Instance {
 public:
  void onStep() override {
    if (world().state.get("animacionconofinal") == 1) {
      if (x < world().roomWidth()) x += kFlightStep;
      if (y > 0) y -= kFlightStep;
      return;
    }
    static const int statueKind = kindId("cono_estatua");
    if (Instance* statue = world().first(statueKind)) {
      x = statue->x;
      y = statue->y;
    }
  }
};

// Layer positions: x = vx / divisor, y = vy + dy.
struct LayerMotion {
  double divisor, dy;
};
constexpr std::array<LayerMotion, 4> kLayerMotion = {{{1.05, -200}, {1.15, 0}, {1.3, 0}, {1.5, 0}}};

class CityBackdrop : public Instance {
 public:
  double trackLength = 0;

  void onCreate() override {
    static const int city = soundId("snd_musica_ciudad");
    static const int map = soundId("snd_musica_mapa");
    trackLength = world().audio().length(city);
    if (world().audio().playing(map)) world().audio().stop(map);
  }

  void onStep() override {
    World& w = world();
    static const int city = soundId("snd_musica_ciudad");
    static const int closing = soundId("snd_musica_conofinal");
    static const int intro = soundId("snd_musica_intro");
    double music = w.state.get("musicaactivada");
    bool animating = w.state.get("animacionconofinal") != 0;
    if (music == 1) {
      if (!animating) musicRule(w, "snd_musica_ciudad", kTrackCity);
      if (!animating && w.audio().playing(closing)) w.audio().stop(closing);
    } else if (music == 0) {
      w.audio().stop(city);
      w.audio().stop(closing);
    }
    if (w.audio().playing(intro)) w.audio().stop(intro);
  }

  // From the view as this frame draws it: the view is centred on its target first (it may
  // have moved, or changed target, in this frame's steps), so no layer lags a frame behind.
  void onEndStep() override {
    World& w = world();
    w.placeView();
    for (size_t i = 0; i < kLayerMotion.size() && i < w.layers.size(); ++i) {
      w.layers[i].x = std::round(w.view.x / kLayerMotion[i].divisor);
      w.layers[i].y = w.view.y + kLayerMotion[i].dy;
    }
  }

  void onDraw() override {}
};

MV_REGISTER([](KindRegistry& r) {
  r.add<Fence>({.name = "valla_ciudad", .sprite = "spr_ciudad_valla", .depth = 25});
  r.add<FlyingCone>({.name = "animacion_conofinal", .sprite = "spr_cono_volador", .depth = 15});
  r.add<CityBackdrop>({.name = "fondo_ciudad", .depth = 10000});
});

}  // namespace

}  // namespace mv::game::hub
