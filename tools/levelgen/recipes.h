// The zones' recipes: which stretches each zone knows and from which of its levels on
// (first alone, then among the others, then more often), which stretches every room of the
// zone must hold, and the level shapes its rooms take, one each, never the same twice in a row.
#pragma once

#include "zones.h"

namespace levelgen {

enum Shape { kClimb, kDescent, kLedgeRun, kGauntlet, kDetour, kTowers, kPlatformRun, kShapeCount };

struct ShapeStyle {
  const char* name;
  int weightFactor[kFeatureCount];  // multiplies the zone's weights, in percent
  int startHeight;                  // the first floor's height in cells
  int rise;                         // added to every step's change of height
};

struct ZoneRecipe {
  int introAt[kFeatureCount];  // the zone position (1 = its first level) a stretch first comes at, 0 never
  int mustHold[kFeatureCount]; // from this position on, every room holds one at least (0 never)
  int shapes;                  // the shapes its rooms take, a bit per shape
};

const ZoneRecipe& zoneRecipe(int zone);
const ShapeStyle& shapeStyle(Shape s);
// The stretch that makes a shape, the heaviest of it the zone has brought in by `position`
// (-1 for none yet).
int shapeStretch(Shape s, const ZoneRecipe& r, int position);
// The shape of a numbered level: one of its zone's whose stretches the zone has brought in
// by then, never its neighbour's.
Shape levelShape(int level);

}  // namespace levelgen
