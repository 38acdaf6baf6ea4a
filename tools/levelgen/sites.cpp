// The level rows of the site table, as the rooms must match them.
#include "sites.h"

#include "game/map/site_table.h"

namespace levelgen {

LevelSite levelSite(int level) {
  const mv::game::SiteRow* row = mv::game::siteRow(level);
  LevelSite s;
  if (!row) return s;
  s.gold = row->kind == mv::game::SiteKind::Gold;
  s.count = row->count;
  s.difficulty = row->difficulty;
  s.zone = row->zone;
  s.zoneFirst = level - row->zonePosition + 1;
  s.zoneLast = level;
  while (s.zoneLast < mv::game::kLevelCount) {
    const mv::game::SiteRow* next = mv::game::siteRow(s.zoneLast + 1);
    if (!next || next->zone != s.zone) break;
    ++s.zoneLast;
  }
  return s;
}

}  // namespace levelgen
