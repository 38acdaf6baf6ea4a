// The table of the world map's sites: the 200 numbered levels, the four special (wave)
// levels and the four temples, keyed by the site number `mapaseleccionado`.
//
// The table is constant, built once on first use from the zone and parameter ranges. The
// values that change (level flags, clear counters, artifact levels) live in the game state;
// a row names them and never copies them.
#pragma once

#include <string>
#include <string_view>

#include "engine/gamestate.h"

namespace mv::game {

enum class SiteKind { Cone, Gold, Special, Temple };

constexpr int kLevelCount = 200;
constexpr int kFirstSpecialSite = 2001;  // 2001..2004
constexpr int kFirstTempleSite = 10001;  // 10001..10004
constexpr int kSpecialCount = 4;
constexpr int kNoDifficulty = 0;  // levels 1-30 leave `dificultad` as it is

struct SiteRow {
  int number = 0;
  SiteKind kind = SiteKind::Cone;
  std::string title;   // first line of the panel
  std::string header;  // "Objetivo de la Misión", or the artifact's name for a temple
  std::string room;    // room entered by travel; "" for a temple

  // ---- levels 1..200 ----
  int zone = 0;          // 1..9
  int zonePosition = 0;  // position of the level within its zone, from 1
  int count = 0;         // cones to rescue or coins to collect
  int difficulty = kNoDifficulty;  // 1..12, or kNoDifficulty
  std::string flag;      // "nivel001".."nivel200"
  std::string objective; // without the completion suffix

  // ---- special levels 2001..2004 ----
  int special = 0;           // 1..4
  std::string counter;       // "nivelespecial01".."nivelespecial04"
  std::string stageField;    // controller field "textonivelespecial01".."04"
  std::string sectionTitle;  // "Recompensas", or the temple's upgrade step
  std::string rewardLine;

  // ---- temples 10001..10004 ----
  std::string artifactLevel;  // "artefactovida", ...
  std::string linePrefix;     // "Vida Base +", ...
  std::string textField;      // controller field "textoartefactovida", ...
  std::string priceField;     // controller field "preciovida", ...
  std::string stat;           // the base stat a purchase sets: "maxsalud", ...
  double base = 0;            // stat at artifact level 0
  double step = 0;            // stat added per artifact level

  bool isLevel() const { return kind == SiteKind::Cone || kind == SiteKind::Gold; }
};

// The row of a site number; nullptr for 0 and for every number without a row.
const SiteRow* siteRow(int siteNumber);

// The objective line against the current game state: a level's objective with
// "(Completado)" once won; a special level's "Superar el nivel " + `stage`, with " (ELITE)"
// from 100 clears on. "" for a temple (its line is the prefix and the stat value).
std::string siteObjective(const SiteRow& row, const GameState& s, double stage);

// Difficulty of a special level after `clears` clears: 1 + clears below 100, else twice it.
double specialDifficulty(double clears);

// Is level N (1..200) won?
bool levelWon(const GameState& s, int level);

// "001".."200" style padding.
std::string padNumber(int n, int width);

}  // namespace mv::game
