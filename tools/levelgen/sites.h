// What the generator needs of a level's row of the site table.
#pragma once

namespace levelgen {

struct LevelSite {
  bool gold = false;   // gold level (coins) rather than a cone level
  int count = 0;       // cones to rescue or coins to collect
  int difficulty = 0;  // 0 for the levels that set none
  int zone = 1;        // 1..9
  int zoneFirst = 1;   // first level of the zone
  int zoneLast = 1;    // last level of the zone
};

LevelSite levelSite(int level);

}  // namespace levelgen
