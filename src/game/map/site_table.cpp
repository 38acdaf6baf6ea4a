/*
 * Holds the fixed description of each site on the map and the few rules that combine it with the
 * game state. Level rows are worked out from their number through two lists of ranges, while
 * special and temple rows are copied from four-entry lists. They are all built together on the
 * first lookup and then stay unchanged, so callers may keep the pointers. Whatever varies during
 * play, such as completion, stage and difficulty, is read from the state or passed in at each
 * call.
 */
#include "game/map/site_table.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/numbers.h"

namespace mv::game {
namespace {

constexpr double kEliteClears = 100;  // from here a special level is "ELITE" and doubles
constexpr const char* kMissionHeader = "Objetivo de la Misión";
constexpr const char* kCompletedSuffix = "(Completado)";
constexpr const char* kEliteSuffix = " (ELITE)";

// Both ends are included. A level outside every zone would keep the row's default zone and
// position.
struct Zone {
  int number, first, last;
};
// The nine zones of the map, by level range.
constexpr std::array<Zone, 9> kZones{{
    {1, 1, 30}, {2, 31, 40}, {3, 41, 75}, {4, 76, 100}, {5, 101, 125},
    {6, 126, 140}, {7, 141, 170}, {8, 171, 190}, {9, 191, 200},
}};

// Both ends are included, and the runs need not line up with the zones: zone 3 alone spans five of
// them. `kNoDifficulty` makes travel leave the current difficulty as it is.
struct Range {
  int first, last;
  SiteKind kind;
  int count;  // -1: the level number minus 29
  int difficulty;
};
// What each run of levels asks for.
constexpr int kCountFromNumber = -1;
// Level 31 asks for 2 coins and level 40 for 11.
constexpr int kGoldCountOffset = 29;
constexpr std::array<Range, 22> kRanges{{
    {1, 5, SiteKind::Cone, 2, kNoDifficulty},
    {6, 10, SiteKind::Cone, 3, kNoDifficulty},
    {11, 15, SiteKind::Cone, 4, kNoDifficulty},
    {16, 20, SiteKind::Cone, 5, kNoDifficulty},
    {21, 25, SiteKind::Cone, 6, kNoDifficulty},
    {26, 30, SiteKind::Cone, 8, kNoDifficulty},
    {31, 35, SiteKind::Gold, kCountFromNumber, 1},
    {36, 40, SiteKind::Gold, kCountFromNumber, 2},
    {41, 50, SiteKind::Cone, 6, 1},
    {51, 60, SiteKind::Cone, 6, 2},
    {61, 70, SiteKind::Cone, 6, 3},
    {71, 75, SiteKind::Cone, 6, 4},
    {76, 100, SiteKind::Cone, 1, 4},
    {101, 110, SiteKind::Cone, 1, 5},
    {111, 120, SiteKind::Cone, 1, 6},
    {121, 125, SiteKind::Cone, 1, 7},
    {126, 140, SiteKind::Gold, 10, 7},
    {141, 150, SiteKind::Gold, 10, 8},
    {151, 160, SiteKind::Gold, 10, 9},
    {161, 170, SiteKind::Gold, 10, 10},
    {171, 190, SiteKind::Cone, 4, 11},
    {191, 200, SiteKind::Cone, 5, 12},
}};

// Found by position: the third entry belongs to counter `nivelespecial03` and room
// `room_especial03`. The reward is only text for the panel, so changing it changes no payment.
struct Special {
  const char* title;
  const char* reward;
};
constexpr std::array<Special, kSpecialCount> kSpecials{{
    {"Antiguas Minas", "+25% Vida   +2 PH"},
    {"Portal de Caramelo", "+25% Dmg Distancia   +2 PH"},
    {"Gran Pirámide", "+25% Dmg Melee   +2 PH"},
    {"Zona Pantanosa", "+25% Escudo   +2 PH"},
}};

// `step` is the text shown and `increment` the number used, so the two must be changed together.
// `base` equals the value the wave level gives `stat` when the artifact is first won.
struct Temple {
  const char* title;
  const char* header;
  const char* prefix;
  const char* step;
  const char* artifact;
  const char* textField;
  const char* priceField;
  const char* stat;
  double base, increment;
};
constexpr std::array<Temple, kSpecialCount> kTemples{{
    {"Templo Ancestral", "Armadura Ancestral", "Vida Base +", "Mejorar +100", "artefactovida",
     "textoartefactovida", "preciovida", "maxsalud", 1000, 100},
    {"Templo Mágico", "Pintura Mágica", "Daño Pistola Base +", "Mejorar +10", "artefactodistancia",
     "textoartefactodistancia", "preciodistancia", "basearma", 100, 10},
    {"Templo Bendito", "Cuchilla Bendita", "Daño Melee Base +", "Mejorar +20", "artefactomelee",
     "textoartefactomelee", "preciomelee", "basemelee", 200, 20},
    {"Templo Celestial", "Escudo Celestial", "Escudo Base +", "Mejorar +50", "artefactoescudo",
     "textoartefactoescudo", "precioescudo", "maxescudo", 500, 50},
}};

std::string levelObjective(SiteKind kind, int count) {
  // Coins need no singular form, as the smallest coin count in the ranges is 2.
  if (kind == SiteKind::Gold) return "Consigue " + std::to_string(count) + " monedas.";
  if (count == 1) return "Rescatar a 1 cono.";
  return "Rescatar a " + std::to_string(count) + " conos.";
}

// Level 37 falls in zone 2 at position 37 - 31 + 1 = 7, so its title is "Zona 2-07"; its range
// makes it a gold level with 37 - 29 = 8 coins and difficulty 2. The title has to wait for the
// zone loop and the objective for the range loop.
SiteRow levelRow(int n) {
  SiteRow row;
  row.number = n;
  row.header = kMissionHeader;
  row.room = "room_nivel" + padNumber(n, 3);
  row.flag = "nivel" + padNumber(n, 3);
  for (const Zone& z : kZones) {
    // The loop doesn't stop at a match, so if ranges overlapped the last one would win.
    if (n < z.first || n > z.last) continue;
    row.zone = z.number;
    row.zonePosition = n - z.first + 1;
  }
  row.title = "Zona " + std::to_string(row.zone) + "-" + padNumber(row.zonePosition, 2);
  for (const Range& r : kRanges) {
    if (n < r.first || n > r.last) continue;
    row.kind = r.kind;
    row.count = r.count == kCountFromNumber ? n - kGoldCountOffset : r.count;
    row.difficulty = r.difficulty;
  }
  row.objective = levelObjective(row.kind, row.count);
  return row;
}

SiteRow specialRow(int k) {
  const Special& sp = kSpecials[size_t(k - 1)];
  SiteRow row;
  row.number = kFirstSpecialSite + k - 1;
  row.kind = SiteKind::Special;
  row.title = sp.title;
  row.header = kMissionHeader;
  // Counted from 1; the panel subtracts 1 to index the controller's arrays.
  row.special = k;
  row.counter = "nivelespecial" + padNumber(k, 2);
  row.room = "room_especial" + padNumber(k, 2);
  row.stageField = "textonivelespecial" + padNumber(k, 2);
  row.sectionTitle = "Recompensas";
  row.rewardLine = sp.reward;
  return row;
}

SiteRow templeRow(int k) {
  const Temple& t = kTemples[size_t(k - 1)];
  SiteRow row;
  row.number = kFirstTempleSite + k - 1;
  row.kind = SiteKind::Temple;
  row.title = t.title;
  row.header = t.header;
  row.special = k;
  row.linePrefix = t.prefix;
  // This is the upgrade text, whereas the row's own `step` below takes the numeric increment.
  row.sectionTitle = t.step;
  row.artifactLevel = t.artifact;
  row.textField = t.textField;
  row.priceField = t.priceField;
  row.stat = t.stat;
  row.base = t.base;
  row.step = t.increment;
  return row;
}

// The rows are added in number order because siteRow finds them by index alone.
struct Table {
  std::vector<SiteRow> levels, specials, temples;
  Table() {
    for (int n = 1; n <= kLevelCount; ++n) levels.push_back(levelRow(n));
    for (int k = 1; k <= kSpecialCount; ++k) specials.push_back(specialRow(k));
    for (int k = 1; k <= kSpecialCount; ++k) temples.push_back(templeRow(k));
  }
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

// The width is a minimum: 7 at width 3 gives "007", and 1234 stays "1234". The buffer holds 15
// characters, enough for any int, but a larger width would be cut short.
std::string padNumber(int n, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, n);
  return buf;
}

// Returns null for a number in none of the three runs, including 0 for no selection and the -1 the
// map controller uses for a fraction, so callers must test it.
const SiteRow* siteRow(int n) {
  const Table& t = table();
  if (n >= 1 && n <= kLevelCount) return &t.levels[size_t(n - 1)];
  if (n >= kFirstSpecialSite && n < kFirstSpecialSite + kSpecialCount)
    return &t.specials[size_t(n - kFirstSpecialSite)];
  if (n >= kFirstTempleSite && n < kFirstTempleSite + kSpecialCount)
    return &t.temples[size_t(n - kFirstTempleSite)];
  return nullptr;
}

bool levelWon(const GameState& s, int level) {
  return s.get("nivel" + padNumber(level, 3)) == 1;
}

// The first visit has difficulty 1 and 99 clears give 100, but the 100th clear jumps to 200.
double specialDifficulty(double clears) {
  return clears < kEliteClears ? 1 + clears : 2 * clears;
}

// `stage` matters only for special levels, where the caller passes clears + 1. The elite mark
// reads the counter itself, so it first appears with stage 101.
std::string siteObjective(const SiteRow& row, const GameState& s, double stage) {
  switch (row.kind) {
    case SiteKind::Cone:
    case SiteKind::Gold:
      return s.get(row.flag) == 1 ? row.objective + kCompletedSuffix : row.objective;
    case SiteKind::Special: {
      std::string line = "Superar el nivel " + std::to_string(mv::toInt64(std::floor(stage)));
      if (s.get(row.counter) >= kEliteClears) line += kEliteSuffix;
      return line;
    }
    // The panel builds a temple's line from its prefix and current stat value instead.
    case SiteKind::Temple:
      return "";
  }
  return "";
}

}  // namespace mv::game
