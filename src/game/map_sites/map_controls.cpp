// The panel's close and travel buttons, the portrait badge and the money and cone counters.
#include <cmath>
#include <string>

#include "engine/world.h"
#include "game/core/format.h"
#include "game/core/state.h"
#include "game/map/site_table.h"
#include "game/map_sites/region_control.h"

namespace mv::game {

namespace {

constexpr double kBadgeSpeed = 0.3;        // the portrait frame's animation
constexpr double kBadgeLevelDy = 95;       // the level under the portrait, at (100,195)
constexpr double kMoneyTextDx = -40;       // right edge of the money figure
constexpr double kCoinScale = 1.2;
constexpr double kConeTextDx = -25;        // right edge of the cone figure
constexpr double kConePlateDx = 5, kConePlateXScale = 0.8;
constexpr double kConeIconScale = 0.9;
constexpr double kTempleSites = kFirstTempleSite - 1;  // from here the travel button buys

void drawRightText(World& w, const std::string& s, double x, double y) {
  static const int font = fontId("font_nivel");
  w.renderer().text(font, s, x, y, HAlign::Right, VAlign::Middle, kWhite);
}

class CloseButton : public RegionControl {
 public:
  void onCreate() override { addCentredRegion(sprite, key::X); }
  void onStep() override {
    if (site() == 0) destroy();
  }
  void onDrawGui() override { world().renderer().sprite(sprite, 0, x, y); }
};

class TravelButton : public RegionControl {
 public:
  void onCreate() override { addCentredRegion(sprite, key::Z); }
  void onStep() override {
    if (site() == 0) destroy();
  }
  void onDrawGui() override {
    static const int travel = spriteId("spr_mapa_gui_viajar");
    static const int upgrade = spriteId("spr_mapa_gui_mejorar");
    world().renderer().sprite(site() > kTempleSites ? upgrade : travel, 0, x, y);
  }
};

class ProfileBadge : public RegionControl {
 public:
  void onCreate() override {
    startSprite(sprite, kBadgeSpeed);
    addCentredRegion(sprite, key::P);
  }
  void onStep() override {
    if (site() > 0) destroy();
  }
  void onDrawGui() override {
    static const int face = spriteId("spr_miravela_rostro2");
    static const int font = fontId("font_nivel");
    Renderer& r = world().renderer();
    r.sprite(sprite, frame, x, y);
    r.sprite(face, frame, x, y);
    double level = persistent(world().state, "nivel");
    // A rim keeps the white figure legible over pale sand or white skulls.
    r.rimmedText(font, std::to_string(mv::toInt64(std::floor(level))), x, y + kBadgeLevelDy,
                 HAlign::Center, VAlign::Middle, kWhite, rimFor(kWhite));
  }
};

// Follows `dinero` every frame and stays for the rest of the visit.
class MoneyCounter : public RegionControl {
 public:
  std::string cifra;
  void onCreate() override { recompute(); }
  void onStep() override { recompute(); }
  void onDrawGui() override {
    static const int plate = spriteId("spr_mapa_fondo_dinero");
    Renderer& r = world().renderer();
    r.sprite(plate, 0, x, y);
    r.sprite(sprite, frame, x, y, kCoinScale, kCoinScale);
    drawRightText(world(), cifra, x + kMoneyTextDx, y);
  }

 private:
  void recompute() { cifra = shortAmount(persistent(world().state, "dinero")); }
};

// Shows the cone total as it was when the counter was made.
class ConeCounter : public RegionControl {
 public:
  std::string cifra;
  void onCreate() override { cifra = shortAmount(persistent(world().state, "conostotales"), true); }
  void onStep() override {
    if (site() > 0) destroy();
  }
  void onDrawGui() override {
    static const int plate = spriteId("spr_mapa_fondo_dinero");
    Renderer& r = world().renderer();
    r.sprite(plate, 0, x + kConePlateDx, y, kConePlateXScale, 1);
    r.sprite(sprite, 0, x + kConePlateDx, y, kConeIconScale, kConeIconScale);
    if (!cifra.empty()) drawRightText(world(), cifra, x + kConeTextDx, y);
  }
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  r.add<CloseButton>({.name = "mapa_gui_cerrar", .sprite = "spr_mapa_gui_cerrar", .mask = "none", .gui = true});
  r.add<TravelButton>({.name = "mapa_gui_viajar", .sprite = "spr_mapa_gui_viajar", .mask = "none", .gui = true});
  r.add<ProfileBadge>({.name = "gui_mapa_perfil", .sprite = "spr_miravela_marco01", .mask = "none", .gui = true});
  r.add<MoneyCounter>({.name = "gui_mapa_dinero", .sprite = "spr_moneda_marcador", .mask = "none", .gui = true});
  r.add<ConeCounter>({.name = "gui_mapa_conos", .sprite = "spr_intro_cono2", .mask = "none", .gui = true});
});

}  // namespace mv::game
