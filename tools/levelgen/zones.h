// Each zone's look and its curve: backdrop, enemy family, the sizes that grow through it
// and how often each kind of stretch comes up.
#pragma once

#include <string_view>

namespace levelgen {

// kNotch: a narrow floor between two walls, whatever walks it always where she comes down;
// kLeap: a pit at the limit of her double jump.
enum Feature { kFlat, kStep, kPit, kPillar, kLedges, kShelf, kTower, kPyramid, kBay, kNotch, kLeap, kFeatureCount };

struct Range { int lo, hi; };  // at the zone's first and last level

struct ZoneStyle {
  const char* backdrop;
  const char* enemy;      // "" for none
  const char* platform;   // moving platform kind, "" for none
  int background;         // the room's clear colour
  Range widthCells;       // room width
  Range gapCells;         // widest pit
  Range climbCells;       // highest step up
  Range enemies;          // patrols per room
  int bandCells;          // how far the floors rise above the lowest
  int patrolCells;        // narrowest floor a patrol is put on (wider where a hit knocks her back)
  double ledgeRows;       // thickness of a ledge over a pit, in floor pictures
  int weights[kFeatureCount];
};

const ZoneStyle& zoneStyle(int zone);

// The floor pictures of the area a backdrop shows ("" for the plain ones).
struct FloorSkin {
  const char* floor;    // over every `suelo`
  const char* oneWay;   // over every `suelo_atravesar`
};
FloorSkin floorSkin(std::string_view backdrop);

// lo at t = 0, hi at t = 1, rounded to the nearest.
int lerp(Range r, double t);

}  // namespace levelgen
