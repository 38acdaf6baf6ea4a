// A level room as the generator builds it: floors, the places where cones, coins and
// enemies can stand, and the route by which the room is meant to be crossed.
#pragma once

#include <string>
#include <vector>

namespace levelgen {

constexpr int kCell = 64;  // the floor picture's size; every floor stands on this grid

struct Placed {
  std::string kind;
  int x = 0, y = 0;
  double xscale = 1, yscale = 1;
  bool scaled = false;  // writes xscale and yscale
  std::string sprite;   // the picture it is drawn with, "" for its kind's
};

// A place on a floor's top where something can stand: its centre x and the floor's top.
struct Spot {
  int x = 0, top = 0;
  int half = 0;          // half the floor's width around x
  bool special = false;  // on a tower, a shelf or a pyramid's top: preferred for the goals
};

// One leg of the intended route: from `from` on the current floor, with `jumps` jumps
// (0 walks off, 1 or 2), running towards `to`, landing on the floor whose top is `top`.
struct Step {
  int from = 0, to = 0, top = 0, jumps = 0;
};

struct Layout {
  int width = 0, height = 0;
  int startX = 0, startTop = 0;
  std::vector<Placed> floors;
  std::vector<Placed> platforms;
  std::vector<Spot> spots;       // goals
  std::vector<Spot> enemySpots;  // wide floors for patrols
  std::vector<Step> route;
  int endLeft = 0, endRight = 0, endTop = 0;  // the last floor, where the sign stands
  std::string shape;                          // the level's shape, by name
};

}  // namespace levelgen
