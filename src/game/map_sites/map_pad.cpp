// The map's direction pad: eight undrawn cells whose touch regions raise the arrow keys, the
// drawn pad, its outer zone and the knob that shows where the finger is.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>

#include "engine/world.h"
#include "game/hud/step_aside.h"
#include "game/map_sites/region_control.h"

namespace mv::game {

namespace {

// Keys and picture are separate here: the cells turn touches into arrow keys, while the pad and
// knob only show the touch. Creating the pad also creates its knob and zone at the same point.
// Each step the knob tests the pointer against the zone and then the pad, and writes the resulting
// opacity into both itself and the pad. Selecting a site removes cells and pad, and the pad's
// absence then ends the other two.
constexpr double kRestAlpha = 0.3, kHeldAlpha = 1;
constexpr std::string_view kCellPicture = "spr_mapa_gui_boton";

// The list does not own its keys. They live as long as the static table initialised in place
// below, so a Cell filled from a local list would dangle.
struct Cell {
  const char* kind;
  std::initializer_list<int> keys;
};
// The digits follow a numeric keypad, with 5 left for the pad itself.
const Cell kCells[] = {
    {"gui_mapa_boton07", {key::Up, key::Left}},   {"gui_mapa_boton08", {key::Up}},
    {"gui_mapa_boton09", {key::Up, key::Right}},  {"gui_mapa_boton04", {key::Left}},
    {"gui_mapa_boton06", {key::Right}},           {"gui_mapa_boton01", {key::Down, key::Left}},
    {"gui_mapa_boton02", {key::Down}},            {"gui_mapa_boton03", {key::Down, key::Right}},
};

class PadCell : public RegionControl {
 public:
  void onCreate() override {
    // A corner cell adds two regions over the same rectangle, one per key: gui_mapa_boton07 holds
    // Up and Left together, which moves the map pointer diagonally.
    for (const Cell& c : kCells)
      if (kindName() == c.kind)
        for (int k : c.keys) addCornerRegion(spriteId(kCellPicture), k);
  }
  void onStep() override {
    if (site() > 0) destroy();
  }
};

class MapPad : public RegionControl {
 public:
  double alfa = kRestAlpha;
  void onCreate() override {
    alfa = kRestAlpha;
    world().create("gui_mapa_touchpad", x, y);
    world().create("gui_mapa_boton052", x, y);
  }
  void onStep() override {
    if (site() > 0) destroy();
  }
  void onDrawGui() override { world().renderer().sprite(sprite, 0, x, y, 1, 1, 0, kWhite, alfa * controlShare(world())); }
};

// Knob and zone end in their first step without a pad.
int padKind() {
  static const int k = kindId("gui_mapa_boton05");
  return k;
}
bool padGone(const World& w) { return !w.exists(padKind()); }

// Never drawn; it exists for its mask, which the knob's collision test uses.
class PadZone : public Instance {
 public:
  void onStep() override {
    if (padGone(world())) destroy();
  }
  void onDraw() override {}
};

class PadKnob : public Instance {
 public:
  double xinicial = 0, yinicial = 0, xraton = 0, yraton = 0, alfa = kRestAlpha;
  double angle = 0;

  void onCreate() override {
    xinicial = x;
    yinicial = y;
    alfa = kRestAlpha;
  }

  void onStep() override {
    World& w = world();
    auto* pad = dynamic_cast<MapPad*>(w.first(padKind()));
    if (!pad) {
      destroy();
      return;
    }
    static const int zoneKind = kindId("gui_mapa_boton052");
    static const int knob = spriteId("spr_mapa_gui_touchpad");
    static const int knobOut = spriteId("spr_mapa_gui_touchpad2");
    xraton = w.input.pointerX();
    yraton = w.input.pointerY();
    if (w.input.pointerHeld() && placeMeeting(xraton, yraton, zoneKind)) {
      // On the pad the knob sits under the finger; in the outer zone it stays at the pad's
      // position and its second picture turns towards the finger.
      if (placeMeeting(xraton, yraton, padKind())) {
        sprite = knob;
        x = xraton;
        y = yraton;
      } else {
        sprite = knobOut;
        x = pad->x;
        y = pad->y;
      }
      alfa = kHeldAlpha;
      pad->alfa = kHeldAlpha;
      angle = directionTo(xraton, yraton);
    } else {
      angle = 0;
      sprite = knob;
      x = pad->x;
      y = pad->y;
      alfa = kRestAlpha;
      pad->alfa = kRestAlpha;
    }
  }

  void onDraw() override {}
  void onDrawGui() override {
    world().renderer().sprite(sprite, frame, x, y, 1, 1, angle, kWhite, alfa * controlShare(world()));
  }

 private:
  // Whole degrees counter-clockwise from the start point (straight up is 90); 0 on the point.
  double directionTo(double px, double py) const {
    // Screen y grows downwards, so dy is flipped: a finger 30 right and 30 above gives 45, and one
    // straight below gives -90, which wraps to 270.
    double dx = px - xinicial, dy = yinicial - py;
    if (dx == 0 && dy == 0) return 0;
    double deg = std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (deg < 0) deg += 360;
    return std::round(deg);
  }
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  for (const Cell& c : kCells) r.add<PadCell>({.name = c.kind, .mask = "none", .gui = true});
  r.add<MapPad>({.name = "gui_mapa_boton05", .sprite = "spr_mapa_gui_pad", .gui = true});
  r.add<PadZone>({.name = "gui_mapa_boton052", .sprite = "", .mask = "spr_mapa_gui_zona", .gui = true});
  r.add<PadKnob>({.name = "gui_mapa_touchpad", .sprite = "spr_mapa_gui_touchpad", .mask = "spr_mapa_gui_touchpad",
                  .gui = true});
});

}  // namespace mv::game
