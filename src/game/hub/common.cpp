#include "game/hub/common.h"

#include <cmath>
#include <cstdio>

#include "engine/assets.h"
#include "game/level/dialog.h"

namespace mv::game::hub {

bool ePressed(const World& w) { return w.input.pressed(key::E); }

Instance* cityHeroine(const World& w) { return w.first("miravela"); }
Instance* tutorialHeroine(const World& w) { return w.first("miravela_intro_play"); }

bool touches(const Instance& self, const Instance* who) { return who && self.touching(*who); }

void drawPrompt(const Instance& self, double dy) {
  static const int prompt = spriteId("spr_boton_e");
  self.world().renderer().sprite(prompt, self.frame, self.x, self.y + dy);
}

Color randomConeColour(Random& r) {
  constexpr double kColourBound = 255;
  int red = int(std::floor(r.below(kColourBound)));
  int green = int(std::floor(r.below(kColourBound)));
  int blue = int(std::floor(r.below(kColourBound)));
  return makeRgb(red, green, blue);
}

void drawLivingCone(const Instance& cone, Color colour, const Instance* heroine) {
  static const int eyes = spriteId("spr_intro_cono_ojos");
  Renderer& r = cone.world().renderer();
  r.sprite(cone.sprite, cone.frame, cone.x, cone.y, cone.xscale, cone.yscale, 0, colour, 1);
  r.sprite(eyes, cone.frame, cone.x, cone.y, cone.xscale, cone.yscale);
  if (touches(cone, heroine)) drawPrompt(cone, kSignPromptDy);
}

void drawFlash(World& w, Flash flash, double alpha) {
  static const int captions = spriteId("spr_intro_flash");
  static const int fade = spriteId("spr_intro_flash2");
  int picture = flash == Flash::Captions ? captions : fade;
  w.renderer().sprite(picture, 0, 0, 0, kGuiWidth, kGuiHeight, 0, kWhite, alpha);
}

void drawConeObjective(World& w, double target) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "Rescata a todos los conos. %.0f/%.0f", std::floor(w.state.get("conossalvados")),
                target);
  drawObjectiveBanner(w, buf);
}

}  // namespace mv::game::hub
