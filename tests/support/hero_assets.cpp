#include "support/hero_assets.h"

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/kind.h"

namespace mvtest {

namespace {

// One row of the sprite table, in pixels. The box is measured from the picture's top-left corner,
// not from the origin: the heroine's runs from 28 to 68 across and 8 to 128 down, so it is 40 by
// 120 and reaches 64 below her origin at (48, 64).
struct Stand {
  const char* name;
  int w, h, frames;
  double ox, oy;
  double left, top, right, bottom;  // box, or right <= left for none
};

// The heroine: centre origin, box bottom on the picture's bottom edge.
constexpr Stand kStands[] = {
    {"spr_miravela01_idle", 96, 128, 4, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_run", 96, 128, 6, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_jumpup", 96, 128, 3, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_jumpup01", 96, 128, 2, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_jumpdown", 96, 128, 3, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_jumpdown01", 96, 128, 2, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_arma", 96, 128, 4, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_melee", 96, 128, 4, 48, 64, 28, 8, 68, 128},
    {"spr_miravela01_muerte", 96, 128, 6, 48, 64, 28, 8, 68, 128},
    // Floors: top-left origin, full box.
    {"spr_suelo", 64, 64, 1, 0, 0, 0, 0, 64, 64},
    {"spr_suelo2", 64, 16, 1, 0, 0, 0, 0, 64, 16},
    {"spr_suelo3_skin", 192, 32, 1, 0, 0, 0, 0, 192, 32},
    {"spr_suelo3_skin2", 192, 32, 1, 0, 0, 0, 0, 192, 32},
    {"spr_suelo3_skin3", 128, 32, 1, 0, 0, 0, 0, 128, 32},
    // HUD controls.
    {"spr_gui_celda", 100, 100, 1, 0, 0, 0, 0, 100, 100},
    {"spr_mapa_gui_pad3", 200, 200, 1, 100, 100, 0, 0, 200, 200},
    {"spr_gui_zona", 400, 400, 1, 200, 200, 0, 0, 400, 400},
    {"spr_mapa_gui_touchpad", 60, 60, 1, 30, 30, 0, 0, 60, 60},
    {"spr_mapa_gui_touchpad2", 60, 60, 1, 30, 30, 0, 0, 60, 60},
    {"spr_intro_flash2", 1, 1, 1, 0, 0, 0, 0, 1, 1},
    {"spr_botone", 120, 120, 2, 0, 0, 0, 0, 120, 120},
    {"spr_botons", 120, 120, 2, 0, 0, 0, 0, 120, 120},
    {"spr_botond", 120, 120, 2, 0, 0, 0, 0, 120, 120},
    {"spr_botona", 120, 120, 2, 0, 0, 0, 0, 120, 120},
    {"spr_mapa_gui_cerrar", 80, 80, 1, 40, 40, 0, 0, 80, 80},
    {"spr_miravela_marco01", 160, 160, 4, 80, 80, 0, 0, 160, 160},
    {"spr_miravela_rostro2", 160, 160, 4, 80, 80, 0, 0, 0, 0},
    {"spr_subesdenivel", 600, 120, 1, 300, 60, 0, 0, 0, 0},
};

constexpr const char* kSounds[] = {
    "snd_miravela_salto", "snd_explorador_muerte", "snd_miravela_paintball", "snd_miravela_disparo",
    "snd_miravela_sinmunicion", "snd_miravela_ataque", "snd_boton_normal", "snd_subirdenivel",
};

}  // namespace

void heroAssets() {
  for (const char* name : kSounds) {
    if (mv::soundId(name) >= 0) continue;
    mv::SoundInfo i;
    i.name = name;
    i.length = 0.5;
    mv::assets().sounds.add(i);
  }
  // Tracks new sprites only; sounds added above do not by themselves cause the registry to be
  // finalised again.
  bool added = false;
  for (const Stand& s : kStands) {
    if (mv::spriteId(s.name) >= 0) continue;
    mv::SpriteInfo i;
    i.name = s.name;
    i.width = s.w;
    i.height = s.h;
    i.frames = s.frames;
    i.originX = s.ox;
    i.originY = s.oy;
    // Derived from the row: 68 > 28 gives the heroine a box, while the all-zero box of
    // spr_subesdenivel gives 0 > 0, so none.
    i.hasBox = s.right > s.left;
    i.boxLeft = s.left;
    i.boxTop = s.top;
    i.boxRight = s.right;
    i.boxBottom = s.bottom;
    mv::assets().sprites.add(i);
    added = true;
  }
  // A repeated call finds every name present and the registry finalised, and so does nothing here.
  if (added || !mv::KindRegistry::global().finalized()) mv::KindRegistry::global().finalize();
}

namespace {
// Runs before every test of a program that links these pictures in.
class HeroEnvironment : public testing::Environment {
 public:
  void SetUp() override { heroAssets(); }
};
// The initialiser is run for its side effect, before main. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
testing::Environment* const kHeroEnvironment = testing::AddGlobalTestEnvironment(new HeroEnvironment);
}  // namespace

}  // namespace mvtest
