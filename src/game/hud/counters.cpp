// The city HUD's counters: money `gui_dinero` and rescued cones `gui_conos`. Each takes its
// figure once, when it is made, and shows large amounts in short form.
#include <cstdio>
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/core/format.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

constexpr double kCoinScale = 1.2;
constexpr double kMoneyTextDx = 40;
constexpr double kConePlateDx = 5, kConePlateXScale = 0.8, kConeScale = 0.9;
constexpr double kConeTextDx = 25;

class Counter : public Instance {
 public:
  double cifra = 0;
  void onStep() override {
    double hud = world().state.get("guioculta");
    if (hud == 1 || hud == 2) destroy();
  }
  void onDraw() override {}

 protected:
  void drawText(const std::string& text, double tx) {
    static const int font = fontId("font_nivel");
    world().renderer().text(font, text, tx, y, HAlign::Right, VAlign::Middle, kWhite, 1);
  }
  static int plate() {
    static const int p = spriteId("spr_mapa_fondo_dinero");
    return p;
  }
};

// The figure is the money's when the counter is made; the letter follows the money in hand.
class MoneyCounter : public Counter {
 public:
  void onCreate() override { cifra = shortFigure(persistent(world().state, "dinero")); }
  void onDrawGui() override {
    Renderer& r = world().renderer();
    r.sprite(plate(), 0, x, y);
    r.sprite(sprite, frame, x, y, kCoinScale, kCoinScale);
    char figure[400];
    std::snprintf(figure, sizeof figure, "%.0f", cifra);
    drawText(figure + std::string(shortLetter(persistent(world().state, "dinero"))), x - kMoneyTextDx);
  }
};

// From a million cones on only the pictures are shown.
class ConeCounter : public Counter {
 public:
  void onCreate() override { cifra = persistent(world().state, "conostotales"); }
  void onDrawGui() override {
    Renderer& r = world().renderer();
    r.sprite(plate(), 0, x + kConePlateDx, y, kConePlateXScale, 1);
    r.sprite(sprite, frame, x + kConePlateDx, y, kConeScale, kConeScale);
    std::string text = shortAmount(cifra, true);
    if (!text.empty()) drawText(text, x - kConeTextDx);
  }
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  r.add<MoneyCounter>({.name = "gui_dinero", .sprite = "spr_moneda_marcador", .gui = true});
  r.add<ConeCounter>({.name = "gui_conos", .sprite = "spr_intro_cono2", .gui = true});
});

}  // namespace mv::game
