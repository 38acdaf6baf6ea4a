#include "recipes.h"

#include <array>

#include "rng.h"
#include "sites.h"

namespace levelgen {

namespace {

constexpr int kShapeSeed = 0x5A0E;

//                                                               flat step pit  pill ledg shlf towr pyrm bay  ntch leap
constexpr std::array<ShapeStyle, kShapeCount> kShapes = {{
    {"subida",      {100, 300, 100, 250, 100, 100, 100, 100,  50, 100, 100}, 0, 1},   // a climb
    {"descenso",    {100, 200, 100,  50, 100, 100,  50, 100,  50, 100, 100}, 6, -1},  // a descent from a height
    {"cornisas",    { 50,  50, 150,  50, 400,  50,  50,  50, 100, 100, 100}, 0, 0},   // ledges over a long pit
    {"desfile",     {150, 100, 250, 100,  50,  50,  50,  50, 100, 100, 100}, 0, 0},   // a gauntlet of pits and patrols
    {"rodeo",       {100, 100, 100, 100, 100, 400, 200, 300,  50, 100, 100}, 0, 0},   // a detour to a high goal
    {"torres",      { 50, 100, 100, 150,  50,  50, 500, 100,  50, 100, 100}, 0, 0},   // towers
    {"plataformas", { 50, 100, 150,  50, 150,  50,  50,  50, 500, 100, 100}, 0, 0},   // moving platforms
}};

constexpr int kShapeStretch = 200;  // a stretch a shape weighs this much or more makes the shape
constexpr int bit(Shape s) { return 1 << s; }

//   introAt / mustHold per stretch:                  flat step pit pill ledg shlf towr pyrm bay ntch leap
constexpr std::array<ZoneRecipe, 9> kRecipes = {{
    // 1: terrain alone: steps and one-way shelves, then pits, pillars, ledge runs and towers
    {{1, 1, 2, 6, 10, 1, 16, 0, 0, 0, 0}, {0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kLedgeRun) | bit(kDetour)},
    // 2: the first patrols, over the terrain already known
    {{1, 1, 1, 1, 3, 1, 0, 5, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kGauntlet) | bit(kDetour)},
    // 3: ledge runs and towers among the patrols
    {{1, 1, 1, 1, 1, 1, 4, 1, 0, 0, 0}, {0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kLedgeRun) | bit(kGauntlet) | bit(kDetour) | bit(kTowers)},
    // 4: moving platforms come, first in a bay of their own
    {{1, 1, 1, 1, 1, 0, 1, 1, 2, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0},
     bit(kClimb) | bit(kLedgeRun) | bit(kGauntlet) | bit(kDetour) | bit(kTowers) | bit(kPlatformRun)},
    // 5
    {{1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kLedgeRun) | bit(kGauntlet) | bit(kTowers) | bit(kPlatformRun)},
    // 6: the desert's pyramids and wide pits
    {{1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kGauntlet) | bit(kDetour) | bit(kPlatformRun)},
    // 7
    {{1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kLedgeRun) | bit(kGauntlet) | bit(kDetour) | bit(kTowers) | bit(kPlatformRun)},
    // 8: knives over pillars and towers
    {{1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kLedgeRun) | bit(kGauntlet) | bit(kTowers) | bit(kPlatformRun)},
    // 9: everything at once
    {{1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}, {0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0},
     bit(kClimb) | bit(kDescent) | bit(kLedgeRun) | bit(kGauntlet) | bit(kTowers) | bit(kPlatformRun)},
}};

Shape pickShape(int level, int avoid) {
  const LevelSite site = levelSite(level);
  const ZoneRecipe& r = zoneRecipe(site.zone);
  int position = level - site.zoneFirst + 1;
  Rng rng(uint64_t(kShapeSeed) * 131 + uint64_t(level));
  int choices[kShapeCount], n = 0;
  for (int s = 0; s < kShapeCount; ++s)
    if ((r.shapes & (1 << s)) && s != avoid && shapeStretch(Shape(s), r, position) >= 0) choices[n++] = s;  // brought in by now
  if (n == 0) return Shape(avoid < 0 ? 0 : avoid);
  return Shape(choices[rng.range(0, n - 1)]);
}

}  // namespace

const ZoneRecipe& zoneRecipe(int zone) { return kRecipes[std::size_t(zone - 1)]; }

int shapeStretch(Shape s, const ZoneRecipe& r, int position) {
  int best = -1;
  for (int f = 0; f < kFeatureCount; ++f) {
    int w = kShapes[std::size_t(s)].weightFactor[f];
    bool ready = r.introAt[f] && r.introAt[f] <= position;
    if (ready && w >= kShapeStretch && (best < 0 || w > kShapes[std::size_t(s)].weightFactor[best])) best = f;
  }
  return best;
}
const ShapeStyle& shapeStyle(Shape s) { return kShapes[std::size_t(s)]; }

Shape levelShape(int level) {
  int previous = -1;
  for (int n = 1; n <= level; ++n)
    previous = pickShape(n, previous);
  return Shape(previous);
}

}  // namespace levelgen
