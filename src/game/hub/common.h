// Small pieces shared by the tutorial rooms and the city.
#pragma once

#include "engine/instance.h"
#include "engine/world.h"

namespace mv::game::hub {

// E went down this frame (keyboard or the E touch region).
bool ePressed(const World& w);
// The heroine of the city (`miravela`), or nullptr.
Instance* cityHeroine(const World& w);
// The tutorial heroine (`miravela_intro_play`), or nullptr.
Instance* tutorialHeroine(const World& w);
// Is the heroine `who` (either) present and touching `self` now, with her contact shape?
bool touches(const Instance& self, const Instance* who);
// How far above a cone, a sign or the city fence the E prompt stands.
constexpr double kSignPromptDy = -70;
// The E prompt above an entity, at its running frame.
void drawPrompt(const Instance& self, double dy);
// The two full-screen flashes: the opening captions' and the fade between rooms.
enum class Flash { Captions, Fade };
// The full-screen flash: a one-pixel picture scaled to 1280 x 720 at `alpha`.
void drawFlash(World& w, Flash flash, double alpha);
// A living cone's animation speed, in the tutorial fields and in the city.
constexpr double kLivingConeSpeed = 0.5;
// A living cone's colour: red, green and blue each a random whole value below 255.
Color randomConeColour(Random& r);
// A cone of the tutorial or the city: its body tinted, its eyes over it, the E prompt
// while `heroine` touches it.
void drawLivingCone(const Instance& cone, Color colour, const Instance* heroine);
// The objective banner of the tutorial: "Rescata a todos los conos. N/target".
void drawConeObjective(World& w, double target);

}  // namespace mv::game::hub

namespace mv::game::hub {
// The opener rule of the city's buildings: touched, E, no reply open, no cooldown.
void openBuildingReply(Instance& building, int reply);

// The city's buildings are drawn of 70-pixel tiles, row by row.
constexpr double kBuildingTile = 70;
enum BuildingRow { Ground, Wall, Roof };

// Draws pictures at offsets from a building, at its running frame.
struct BuildingPainter {
  const Instance& self;
  void pic(const char* name, double dx, double dy) const;
  // The main block: a left end, three middles and a right end, from dx -140.
  void mainRow(BuildingRow r, double dy) const;
  // An annex: two middles and a right end, from dx `left`.
  void annexRow(BuildingRow r, double left, double dy) const;
  // The same window at dx -105 and 105.
  void mirroredWindows(const char* name, double dy) const;
};
}  // namespace mv::game::hub
