/*
 * Checks the site table by looking rows up by number and comparing their fields and texts with
 * literals written here. Levels use 1 to 200, special sites 2001 to 2004 and temples 10001 to
 * 10004. The objective text is built from a row plus the game state, so those tests set flags or
 * clear counts in a GameState first. Boundary rows are compared in full, while sums over all
 * levels catch a wrong count in the rows between them.
 */
#include "game/map/site_table.h"

#include <gtest/gtest.h>

namespace {

using mv::GameState;
using mv::game::SiteKind;
using mv::game::siteObjective;
using mv::game::siteRow;

// One expected level row. The count also appears inside the objective text, and the zone is the
// first number of the title, so a changed row usually needs several fields edited together.
struct LevelCase {
  int level;
  const char* title;
  const char* objective;
  SiteKind kind;
  int count;
  int difficulty;  // 0: none
  int zone;
};

// The cases sit on both sides of the points where the values change, such as 30/31 and 125/126.
// Numbering restarts in each zone: level 45 is the fifth after 40, hence "Zona 3-05". Count 1
// takes the singular "cono".
TEST(SiteTable, LevelRowsAtTheZoneAndRangeBoundaries) {
  const LevelCase cases[] = {
      {1, "Zona 1-01", "Rescatar a 2 conos.", SiteKind::Cone, 2, 0, 1},
      {30, "Zona 1-30", "Rescatar a 8 conos.", SiteKind::Cone, 8, 0, 1},
      {31, "Zona 2-01", "Consigue 2 monedas.", SiteKind::Gold, 2, 1, 2},
      {40, "Zona 2-10", "Consigue 11 monedas.", SiteKind::Gold, 11, 2, 2},
      {41, "Zona 3-01", "Rescatar a 6 conos.", SiteKind::Cone, 6, 1, 3},
      {45, "Zona 3-05", "Rescatar a 6 conos.", SiteKind::Cone, 6, 1, 3},
      {75, "Zona 3-35", "Rescatar a 6 conos.", SiteKind::Cone, 6, 4, 3},
      {76, "Zona 4-01", "Rescatar a 1 cono.", SiteKind::Cone, 1, 4, 4},
      {100, "Zona 4-25", "Rescatar a 1 cono.", SiteKind::Cone, 1, 4, 4},
      {125, "Zona 5-25", "Rescatar a 1 cono.", SiteKind::Cone, 1, 7, 5},
      {126, "Zona 6-01", "Consigue 10 monedas.", SiteKind::Gold, 10, 7, 6},
      {140, "Zona 6-15", "Consigue 10 monedas.", SiteKind::Gold, 10, 7, 6},
      {141, "Zona 7-01", "Consigue 10 monedas.", SiteKind::Gold, 10, 8, 7},
      {170, "Zona 7-30", "Consigue 10 monedas.", SiteKind::Gold, 10, 10, 7},
      {171, "Zona 8-01", "Rescatar a 4 conos.", SiteKind::Cone, 4, 11, 8},
      {200, "Zona 9-10", "Rescatar a 5 conos.", SiteKind::Cone, 5, 12, 9},
  };
  GameState s;
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    const auto* row = siteRow(c.level);
    // An assertion rather than an expectation, because the row is dereferenced right below and a
    // null would crash the test.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->number, c.level);
    EXPECT_EQ(row->title, c.title);
    EXPECT_EQ(row->header, "Objetivo de la Misión");
    EXPECT_EQ(siteObjective(*row, s, 0), c.objective);
    EXPECT_EQ(row->kind, c.kind);
    EXPECT_EQ(row->count, c.count);
    EXPECT_EQ(row->difficulty, c.difficulty);
    EXPECT_EQ(row->zone, c.zone);
  }
  // Room and flag names pad the level to three digits: 1 gives 001 and 57 gives 057.
  EXPECT_EQ(siteRow(1)->room, "room_nivel001");
  EXPECT_EQ(siteRow(200)->room, "room_nivel200");
  EXPECT_EQ(siteRow(57)->flag, "nivel057");
}

TEST(SiteTable, WonLevelObjectiveEndsInCompletadoWithoutASpace) {
  GameState s;
  s.set("nivel001", 1);
  s.set("nivel031", 1);
  EXPECT_EQ(siteObjective(*siteRow(1), s, 0), "Rescatar a 2 conos.(Completado)");
  EXPECT_EQ(siteObjective(*siteRow(31), s, 0), "Consigue 2 monedas.(Completado)");
  // Level 2 has no flag set, so its text stays plain even though its neighbour is won.
  EXPECT_EQ(siteObjective(*siteRow(2), s, 0), "Rescatar a 2 conos.");
  // Only the value 1 counts as won.
  s.set("nivel003", 2);
  EXPECT_EQ(siteObjective(*siteRow(3), s, 0), "Rescatar a 2 conos.");
}

// Guards the levels that the boundary cases skip. The coin total fits 2 to 11 coins on levels
// 31-40 (65) plus 10 on each of levels 126-170 (450), which makes 515.
TEST(SiteTable, TotalsOverAllLevels) {
  int coneLevels = 0, cones = 0, goldLevels = 0, coins = 0;
  for (int n = 1; n <= 200; ++n) {
    const auto* row = siteRow(n);
    ASSERT_NE(row, nullptr);
    if (row->kind == SiteKind::Cone) {
      ++coneLevels;
      cones += row->count;
    } else {
      ASSERT_EQ(row->kind, SiteKind::Gold);
      ++goldLevels;
      coins += row->count;
    }
    // Levels 1-30 set no difficulty, every later one 1 to 12.
    if (n <= 30) EXPECT_EQ(row->difficulty, 0) << n;
    else EXPECT_TRUE(row->difficulty >= 1 && row->difficulty <= 12) << n;
  }
  EXPECT_EQ(coneLevels, 145);
  EXPECT_EQ(cones, 530);
  EXPECT_EQ(goldLevels, 55);
  EXPECT_EQ(coins, 515);
}

TEST(SiteTable, SpecialRows) {
  const char* titles[] = {"Antiguas Minas", "Portal de Caramelo", "Gran Pirámide", "Zona Pantanosa"};
  const char* rewards[] = {"+25% Vida   +2 PH", "+25% Dmg Distancia   +2 PH", "+25% Dmg Melee   +2 PH",
                           "+25% Escudo   +2 PH"};
  // Site numbers count from 2001 but the arrays from 0, hence k - 1.
  for (int k = 1; k <= 4; ++k) {
    const auto* row = siteRow(2000 + k);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SiteKind::Special);
    EXPECT_EQ(row->title, titles[k - 1]);
    EXPECT_EQ(row->header, "Objetivo de la Misión");
    EXPECT_EQ(row->sectionTitle, "Recompensas");
    EXPECT_EQ(row->rewardLine, rewards[k - 1]);
    EXPECT_EQ(row->room, "room_especial0" + std::to_string(k));
    EXPECT_EQ(row->counter, "nivelespecial0" + std::to_string(k));
  }
}

// Clears are the levels already beaten, so the objective names the next one: 98 clears ask for
// level 99. From 100 clears on, the text gains "(ELITE)" and the expected difficulty jumps from
// clears + 1 to twice the clears, so 99 gives 100 but 100 gives 200.
TEST(SiteTable, SpecialObjectiveAndDifficultyByClears) {
  struct Case {
    double clears;
    const char* objective;
    double difficulty;
  };
  const Case cases[] = {
      {0, "Superar el nivel 1", 1},
      {98, "Superar el nivel 99", 99},
      {99, "Superar el nivel 100", 100},
      {100, "Superar el nivel 101 (ELITE)", 200},
      {150, "Superar el nivel 151 (ELITE)", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clears);
    GameState s;
    s.set("nivelespecial01", c.clears);
    // The caller passes the level to attempt as the third argument; the level rows above pass 0.
    EXPECT_EQ(siteObjective(*siteRow(2001), s, c.clears + 1), c.objective);
    EXPECT_DOUBLE_EQ(mv::game::specialDifficulty(c.clears), c.difficulty);
  }
}

TEST(SiteTable, TempleRows) {
  struct Case {
    int site;
    const char* title;
    const char* header;
    const char* prefix;
    // The upgrade text, held in the row's sectionTitle; its number must agree with increment
    // below, as in "Mejorar +100" and 100.
    const char* step;
    const char* artifact;
    const char* stat;
    double base, increment;
  };
  const Case cases[] = {
      {10001, "Templo Ancestral", "Armadura Ancestral", "Vida Base +", "Mejorar +100", "artefactovida", "maxsalud",
       1000, 100},
      {10002, "Templo Mágico", "Pintura Mágica", "Daño Pistola Base +", "Mejorar +10", "artefactodistancia",
       "basearma", 100, 10},
      {10003, "Templo Bendito", "Cuchilla Bendita", "Daño Melee Base +", "Mejorar +20", "artefactomelee",
       "basemelee", 200, 20},
      {10004, "Templo Celestial", "Escudo Celestial", "Escudo Base +", "Mejorar +50", "artefactoescudo",
       "maxescudo", 500, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    const auto* row = siteRow(c.site);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, SiteKind::Temple);
    EXPECT_EQ(row->title, c.title);
    EXPECT_EQ(row->header, c.header);
    EXPECT_EQ(row->linePrefix, c.prefix);
    EXPECT_EQ(row->sectionTitle, c.step);
    EXPECT_EQ(row->artifactLevel, c.artifact);
    EXPECT_EQ(row->stat, c.stat);
    EXPECT_EQ(row->base, c.base);
    EXPECT_EQ(row->step, c.increment);
    // A temple has no room to enter.
    EXPECT_EQ(row->room, "");
  }
}

TEST(SiteTable, NumbersWithoutARow) {
  // The numbers just outside each range, plus 5000 in the gap between special sites and temples.
  for (int n : {0, -1, 201, 2000, 2005, 10000, 10005, 5000})
    EXPECT_EQ(siteRow(n), nullptr) << n;
}

}  // namespace
