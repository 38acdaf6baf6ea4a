// The sea strips that scroll without end and play waves, and the noisy house of the city.
#include <cmath>
#include <vector>

#include "engine/assets.h"
#include "game/hub/common.h"
#include "game/hub/sea_house.h"

namespace mv::game::hub {

namespace {

constexpr double kChainReach = 200;   // a strip makes its successor while x < room width + 200
constexpr double kOverlap = 3;        // neighbouring strips overlap by 3 px
constexpr double kScroll = 3;         // px a frame to the left
constexpr double kWaveMin = 100, kWaveMax = 500;
constexpr double kWaveHeightReach = 600;
constexpr double kHouseReachX = 500, kHouseReachY = 300;
constexpr double kHousePromptDy = -105;
constexpr int kHouseReply = 3;
constexpr double kSeaDepth = 12;      // behind the floors, so a row's moving left end hides
                                      // under the shore that it starts beneath

// Emitters of removed strips whose wave may still be playing; freed once no wave plays.
std::vector<int>& orphanEmitters() {
  static std::vector<int> v;
  return v;
}

void freeOrphans(World& w) {
  for (int e : orphanEmitters()) w.audio().emitterFree(e);
  orphanEmitters().clear();
}

class StorySea : public SeaStrip {
 protected:
  double removalLimit() const override { return -100; }
};

class CitySea : public SeaStrip {
 protected:
  double removalLimit() const override { return 3500; }
};

class NoisyHouse : public Instance {
 public:
  int emitter = 0;

  void onCreate() override { emitter = world().audio().emitterCreate(); }

  void onStep() override {
    World& w = world();
    static const int noise = soundId("snd_cama");
    openBuildingReply(*this, kHouseReply);
    Instance* h = cityHeroine(w);
    if (w.state.get("sonidoactivado") == 1) {
      bool near = h && h->x > x - kHouseReachX && h->x < x + kHouseReachX && h->y > y - kHouseReachY &&
                  h->y < y + kHouseReachY;
      if (near && !w.audio().playing(noise)) w.audio().emitterPlay(emitter, noise);
    } else if (w.audio().playing(noise)) {
      w.audio().stop(noise);
    }
    if (h) w.audio().emitterMove(emitter, 2 * h->x - x, 2 * h->y - y);
  }

  void onDraw() override {
    BuildingPainter p{*this};
    p.mainRow(Ground, 0);
    p.mainRow(Wall, -70);
    p.pic("spr_edificio_door01", 0, 0);
    p.pic("spr_edificio_door02", 0, -70);
    p.mainRow(Roof, -140);
    p.pic("spr_edificio_ven03", 105, -70);
    p.pic("spr_edificio_ven03", -105, -70);
    p.pic("spr_edificio_ven05", 105, -140);
    p.pic("spr_edificio_ven05", -105, -140);
    if (touches(*this, cityHeroine(world()))) p.pic("spr_boton_e", 0, kHousePromptDy);
  }

  void onDestroy() override { release(); }
  void onRoomEnd() override { release(); }

 private:
  void release() {
    if (emitter) world().audio().emitterFree(emitter);
    emitter = 0;
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<StorySea>({.name = "intro_agua", .sprite = "spr_agua", .depth = kSeaDepth});
  r.add<CitySea>({.name = "agua_ciudad", .sprite = "spr_agua", .depth = kSeaDepth});
  r.add<NoisyHouse>({.name = "ciudad_edificio_casa_sonidos", .mask = "spr_puerta_ciudad", .depth = 40});
});

}  // namespace

void SeaStrip::onCreate() {
  crear = 0;
  emitter = world().audio().emitterCreate();
  sonidocd = newCountdown();
}

void SeaStrip::onStep() {
  World& w = world();
  static const int wave = soundId("snd_agua");
  static const int strip = spriteId("spr_agua");
  if (!w.audio().playing(wave)) freeOrphans(w);
  if (x < w.roomWidth() + kChainReach && crear == 0) {
    crear = 1;
    const SpriteInfo* s = mv::spriteInfo(strip);
    w.create(kind(), x + (s ? s->width : 0) - kOverlap, y);
  }
  bool remove = x < removalLimit();
  x -= kScroll;
  Instance* h = cityHeroine(w);
  if (sonidocd == 0 && w.state.get("sonidoactivado") == 1) {
    sonidocd = newCountdown();
    if (h && !w.audio().playing(wave) && h->y > y - kWaveHeightReach) w.audio().emitterPlay(emitter, wave);
  } else if (sonidocd > 0) {
    sonidocd -= 1;
  }
  if (h) w.audio().emitterMove(emitter, 2 * h->x - x, y);
  if (remove) destroy();
}

// A wave still playing on the emitter of a strip that goes plays to its end.
void SeaStrip::onDestroy() {
  static const int wave = soundId("snd_agua");
  if (world().audio().playing(wave)) orphanEmitters().push_back(emitter);
  else world().audio().emitterFree(emitter);
  emitter = 0;
}

void SeaStrip::onRoomEnd() {
  if (emitter) world().audio().emitterFree(emitter);
  emitter = 0;
  freeOrphans(world());
}

double SeaStrip::newCountdown() { return std::floor(world().rng.range(kWaveMin, kWaveMax)); }

}  // namespace mv::game::hub
