/*
 * Answers whether a heroine is present and in contact, and draws the pictures that the hub's
 * entities share: prompts, cones, flashes, building tiles and the cone objective. The helpers keep
 * no game state: position, frame and scale come from the entity passed in, so they are meant to be
 * called while it draws. The heroine finders may return nullptr, which touches accepts, so their
 * result can be passed straight on.
 */
#include "game/hub/common.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/assets.h"
#include "game/level/dialog.h"
#include "game/level/miravela.h"

namespace mv::game::hub {

bool ePressed(const World& w) { return w.input.pressed(key::E); }

Instance* cityHeroine(const World& w) {
  static const int heroine = kindId("miravela");
  return w.first(heroine);
}
Instance* tutorialHeroine(const World& w) {
  static const int heroine = kindId("miravela_intro_play");
  return w.first(heroine);
}

bool touches(const Instance& self, const Instance* who) { return who && touchesHeroine(self, *who); }

void drawPrompt(const Instance& self, double dy) {
  static const int prompt = spriteId("spr_boton_e");
  self.world().renderer().sprite(prompt, self.frame, self.x, self.y + dy);
}

// The three draws are separate statements because the evaluation order of function arguments is
// unspecified; inlined into makeRgb, one seed could give different colours.
Color randomConeColour(Random& r) {
  constexpr double kColourBound = 255;
  int red = int(std::floor(r.below(kColourBound)));
  int green = int(std::floor(r.below(kColourBound)));
  int blue = int(std::floor(r.below(kColourBound)));
  return makeRgb(red, green, blue);
}

// The eyes go on after the body and without the tint, so they keep their own colours.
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

namespace {
// Rows follow the order of BuildingRow, which indexes them; columns are left end, middle, right
// end.
constexpr std::array<std::array<const char*, 3>, 3> kRowTiles = {{
    {"spr_edificio01", "spr_edificio02", "spr_edificio03"},
    {"spr_edificio04", "spr_edificio05", "spr_edificio06"},
    {"spr_edificio07", "spr_edificio08", "spr_edificio09"},
}};
constexpr double kWindowDx = 105;
}  // namespace

void BuildingPainter::pic(const char* name, double dx, double dy) const {
  self.world().renderer().sprite(spriteId(name), self.frame, self.x + dx, self.y + dy);
}

// With 70-pixel tiles the five pictures land at dx -140, -70, 0, 70 and 140.
void BuildingPainter::mainRow(BuildingRow r, double dy) const {
  const auto& t = kRowTiles[size_t(r)];
  pic(t[0], -2 * kBuildingTile, dy);
  for (int i = -1; i <= 1; ++i) pic(t[1], i * kBuildingTile, dy);
  pic(t[2], 2 * kBuildingTile, dy);
}

void BuildingPainter::annexRow(BuildingRow r, double left, double dy) const {
  const auto& t = kRowTiles[size_t(r)];
  pic(t[1], left, dy);
  pic(t[1], left + kBuildingTile, dy);
  pic(t[2], left + 2 * kBuildingTile, dy);
}

void BuildingPainter::mirroredWindows(const char* name, double dy) const {
  pic(name, -kWindowDx, dy);
  pic(name, kWindowDx, dy);
}

// The floor matters because %.0f rounds: 2.7 would otherwise show as 3, not 2.
void drawConeObjective(World& w, double target) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "Rescata a todos los conos. %.0f/%.0f", std::floor(w.state.get("conossalvados")),
                target);
  drawObjectiveBanner(w, buf);
}

}  // namespace mv::game::hub
