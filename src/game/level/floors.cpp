// Floors: the solid floor `suelo` and its kinds, the one-way floors and the moving
// one-way platforms. Everything that stands, walks or flies stops on a `suelo`.
#include <cmath>
#include <string_view>

#include "engine/assets.h"
#include "engine/instance.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/level/miravela.h"
#include "game/level/motion.h"

namespace mv::game {

namespace {

constexpr double kFloorDepth = 10;
constexpr double kLevelOneWayMaxSite = 75;  // above this site number the level one-way floor is solid
constexpr double kPlatformBaseSpeed = 6;
constexpr double kPlatformDifficultyStep = 10;  // +1 speed per this much difficulty
constexpr double kRideProbe = 2;                // she rides when the platform 2 px up meets her

int heroineKind() { static const int k = kindId("miravela"); return k; }

// The one-way rule: open while her lower edge is below the floor's top or she holds S.
bool oneWayOpen(const Miravela& h, double floorTop) { return h.lowerEdge() > floorTop || h.key_down == 1; }

// A one-way floor of the level rooms or the city: no image of its own, its shape either
// the solid picture or none. It is drawn as the solid picture, or as the area's skin a
// room gives it, which never changes its shape.
class OneWayFloor : public Instance {
 public:
  void onCreate() override {
    solid_ = spriteId("spr_suelo2");
    drawn_ = sprite >= 0 ? sprite : solid_;
    sprite = -1;
    mask = solid_;
  }
  void onDraw() override {
    world().renderer().sprite(drawn_, 0, x, y, xscale, yscale, 0, kWhite, 1);
  }

 protected:
  // Applies the rule while she exists; without her the shape stays as it is.
  void followHeroine() {
    if (Miravela* h = findHeroine(world())) mask = oneWayOpen(*h, y) ? kMaskNone : solid_;
  }
  int solid_ = -1;
  int drawn_ = -1;
};

class SueloAtravesar : public OneWayFloor {
 public:
  void onStep() override {
    if (world().state.get("mapaseleccionado") <= kLevelOneWayMaxSite) followHeroine();
    else mask = solid_;
  }
};

class SueloAtravesarCiudad : public OneWayFloor {
 public:
  void onStep() override { followHeroine(); }
};

// A moving one-way platform: goes back and forth between the solid floors at its ends and
// carries the heroine who stands on it.
class Plataforma : public Instance {
 public:
  double dir = -1;
  double movespeed = kPlatformBaseSpeed;
  double hsp = 0;

  void onCreate() override {
    skin_ = spriteId(skinName());
    drawn_ = spriteId(drawnName());
    sprite = -1;
    mask = skin_;
    dir = -1;
    movespeed = kPlatformBaseSpeed + std::floor(world().state.get("dificultad") / kPlatformDifficultyStep);
    hsp = 0;
  }

  void onStep() override {
    mask = skin_;
    hsp = dir * movespeed;
    if (placeMeeting(x + hsp, y, floorKind())) {
      double d = sign(hsp);
      for (double moved = 1; approxLe(moved, std::fabs(hsp)) && !placeMeeting(x + d, y, floorKind()); ++moved) x += d;
      hsp = 0;
      dir = -dir;
    }
    x += hsp;
    carryHeroine();
  }

  void onDraw() override { world().renderer().sprite(drawn_, 0, x, y, xscale, yscale, 0, kWhite, 1); }

 protected:
  virtual std::string_view skinName() const { return "spr_suelo3_skin"; }
  virtual std::string_view drawnName() const {
    return world().roomName() == "room_especial02" ? "spr_suelo3_skin2" : "spr_suelo3_skin";
  }

 private:
  void carryHeroine() {
    Miravela* h = findHeroine(world());
    if (!h) return;
    if (oneWayOpen(*h, y)) {
      mask = kMaskNone;
      return;
    }
    if (placeMeeting(x, y - kRideProbe, heroineKind())) h->hsp_carry = hsp;
  }
  int skin_ = -1, drawn_ = -1;
};

class Plataforma2 : public Plataforma {
 protected:
  std::string_view skinName() const override { return "spr_suelo3_skin3"; }
  std::string_view drawnName() const override { return "spr_suelo3_skin3"; }
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  // A room may dress a floor in its area's skin; the shape stays the plain floor's.
  r.add({.name = "suelo", .sprite = "spr_suelo", .mask = "spr_suelo", .depth = kFloorDepth, .isStatic = true});
  r.add<SueloAtravesar>({.name = "suelo_atravesar", .parent = "suelo", .mask = "spr_suelo2", .depth = kFloorDepth,
                         .isStatic = true});
  r.add<SueloAtravesarCiudad>({.name = "suelo_atravesar_ciudad", .parent = "suelo", .mask = "spr_suelo2",
                               .depth = kFloorDepth, .isStatic = true});
  r.add<Plataforma>({.name = "suelo_plataforma", .parent = "suelo", .mask = "spr_suelo3_skin", .depth = kFloorDepth});
  r.add<Plataforma2>({.name = "suelo_plataforma2", .parent = "suelo", .mask = "spr_suelo3_skin3", .depth = kFloorDepth});
});

}  // namespace mv::game
