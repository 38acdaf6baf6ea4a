// The HUD sets: each control at its fixed point of the interface layer, made only when
// none of its kind exists, so a rebuild never doubles a control.
#include "game/hud/hud_set.h"

#include <span>
#include <string_view>

#include "engine/kind.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

struct Control {
  std::string_view kind;
  double x, y;
};

constexpr Control kPortrait{"gui_perfil", 100, 100};
constexpr Control kLeft{"gui_boton04", 20, 500};
constexpr Control kPad{"gui_boton05", 170, 550};
constexpr Control kRight{"gui_boton06", 220, 500};
constexpr Control kDownLeft{"gui_boton01", 20, 600};
constexpr Control kDown{"gui_boton02", 120, 600};
constexpr Control kDownRight{"gui_boton03", 220, 600};
constexpr Control kJump{"gui_boton_s", 1010, 580};
constexpr Control kInteract{"gui_boton_e", 1010, 380};
constexpr Control kShoot{"gui_boton_d", 880, 480};
constexpr Control kStrike{"gui_boton_a", 1140, 480};
constexpr Control kLeave{"gui_salir", 1210, 70};
constexpr Control kMoney{"gui_dinero", 1230, 50};
constexpr Control kCones{"gui_conos", 1230, 140};
constexpr Control kEndAnimation{"gui_finanimacion", 1210, 70};

constexpr Control kLevelSet[] = {kPortrait, kLeft, kPad, kRight, kDownLeft, kDown, kDownRight,
                                 kJump, kInteract, kShoot, kStrike, kLeave};
constexpr Control kCitySet[] = {kPortrait, kLeft, kPad, kRight, kDownLeft, kDown, kDownRight,
                                kJump, kInteract, kShoot, kStrike, kMoney, kCones};
constexpr Control kFieldSet[] = {kInteract, kLeft, kPad, kRight, kDownLeft, kDown, kDownRight, kJump};
constexpr Control kStorySet[] = {kInteract};

void makeMissing(World& w, std::span<const Control> set) {
  for (const Control& c : set)
    if (!w.exists(c.kind)) w.create(c.kind, c.x, c.y);
}

}  // namespace

void makeHudSet(World& w, HudSet set) {
  switch (set) {
    case HudSet::Level: makeMissing(w, kLevelSet); break;
    case HudSet::City: makeMissing(w, kCitySet); break;
    case HudSet::Field: makeMissing(w, kFieldSet); break;
    case HudSet::Story: makeMissing(w, kStorySet); break;
  }
}

void makeEndAnimationButton(World& w) { makeMissing(w, std::span(&kEndAnimation, 1)); }

// The test room plays like a level: a fresh run and the level's HUD.
MV_REGISTER([](KindRegistry& r) {
  r.addRoomStart("room_pruebas", [](World& w) {
    runReset(w);
    w.state.set("guioculta", 0);
    makeHudSet(w, HudSet::Level);
  });
});

}  // namespace mv::game
