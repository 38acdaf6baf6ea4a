// Every generated room holds what its row of the site table asks for, in the order the
// level's rules need, with the enemies of its area.
#include <gtest/gtest.h>

#include "content/content_rooms.h"
#include "support/headless_game.h"

namespace {

using content::count;

// The game's areas: a backdrop sets the music and the enemy family that lives there.
struct Area { const char* backdrop; const char* enemy; };
constexpr Area kAreas[] = {
    {"fondo01", ""},           {"fondo03", "zombie01"},     {"fondo04", "gato01"},   {"fondo05", "gato01"},
    {"fondo02", "explorador01"}, {"fondo06", "explorador01"}, {"fondo07", "ninja01"},
};
constexpr const char* kEnemies[] = {"zombie01", "gato01", "explorador01", "ninja01"};
constexpr const char* kPlatforms[] = {"suelo_plataforma", "suelo_plataforma2"};
constexpr double kMinWidth = 2560, kMaxWidth = 9000;
constexpr int kFirstFightingLevel = 31;  // below it nothing reads the difficulty

const Area* areaOf(const mv::RoomData& r, int* backdrops) {
  const Area* found = nullptr;
  *backdrops = 0;
  for (const auto& p : r.instances) {
    if (p.kind.rfind("fondo", 0) != 0) continue;
    ++*backdrops;
    for (const Area& a : kAreas)
      if (p.kind == a.backdrop) found = &a;
  }
  return found;
}

int enemyCount(const mv::RoomData& r) {
  int n = 0;
  for (const char* e : kEnemies) n += count(r, e);
  return n;
}

TEST(LevelRooms, EachMatchesItsSiteRow) {
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    SCOPED_TRACE(content::levelRoomName(level));
    const mv::game::SiteRow* row = mv::game::siteRow(level);
    ASSERT_NE(row, nullptr);
    std::string error;
    mv::RoomData r = content::loadRoom(row->room, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(r.name, row->room);
    ASSERT_FALSE(r.instances.empty());
    bool gold = row->kind == mv::game::SiteKind::Gold;
    EXPECT_EQ(r.instances.front().kind, gold ? "niveles_controlador2" : "niveles_controlador");
    EXPECT_EQ(count(r, "niveles_controlador") + count(r, "niveles_controlador2"), 1);
    EXPECT_EQ(count(r, "miravela"), 1);
    EXPECT_EQ(count(r, gold ? "moneda" : "niveles_cono"), row->count);
    EXPECT_EQ(count(r, gold ? "niveles_cono" : "moneda"), 0);
    EXPECT_EQ(count(r, "niveles_cartel"), gold ? 0 : 1);
    EXPECT_GE(r.width, kMinWidth);
    EXPECT_LE(r.width, kMaxWidth);
    EXPECT_EQ(r.followKind, "miravela");
    int backdrops = 0;
    const Area* area = areaOf(r, &backdrops);
    EXPECT_EQ(backdrops, 1);
    ASSERT_NE(area, nullptr);
    for (const char* e : kEnemies)
      if (count(r, e) > 0) { EXPECT_STREQ(e, area->enemy) << "enemies of another area"; }
    if (level < kFirstFightingLevel) {
      EXPECT_EQ(enemyCount(r), 0);
      for (const char* p : kPlatforms) EXPECT_EQ(count(r, p), 0);
      EXPECT_STREQ(area->enemy, "");
    } else {
      EXPECT_GT(enemyCount(r), 0);
    }
  }
}

TEST(LevelRooms, EnemiesGrowThroughEachZone) {
  std::map<int, std::pair<int, int>> firstLast;  // zone -> enemies in its first and last room
  for (int level = kFirstFightingLevel; level <= mv::game::kLevelCount; ++level) {
    const mv::game::SiteRow* row = mv::game::siteRow(level);
    std::string error;
    int n = enemyCount(content::loadRoom(row->room, &error));
    auto it = firstLast.find(row->zone);
    if (it == firstLast.end()) firstLast[row->zone] = {n, n};
    else it->second.second = n;
  }
  for (auto [zone, fl] : firstLast) {
    SCOPED_TRACE(zone);
    EXPECT_GE(fl.second, fl.first);
  }
}

TEST(WaveRooms, HoldTheirControllerAndAFloorUnderBothSpawnPoints) {
  struct Wave { const char* controller; double leftX, rightX, spawnY, threshold; };
  constexpr Wave kWaves[] = {
      {"niveles_controlador_especial1", 100, 3500, 420, 1800},
      {"niveles_controlador_especial2", 100, 4560, 420, 2400},
      {"niveles_controlador_especial3", 680, 4080, 510, 2400},
      {"niveles_controlador_especial4", 680, 4080, 510, 2400},
  };
  for (int n = 1; n <= content::kSpecialRooms; ++n) {
    SCOPED_TRACE(content::waveRoomName(n));
    const Wave& w = kWaves[n - 1];
    std::string error;
    mv::RoomData r = content::loadRoom(content::waveRoomName(n), &error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(r.instances.empty());
    EXPECT_EQ(r.instances.front().kind, w.controller);
    EXPECT_EQ(count(r, "miravela"), 1);
    EXPECT_EQ(enemyCount(r), 0);
    // Room wide enough for both points, the threshold between them.
    EXPECT_GT(r.width, w.rightX);
    EXPECT_GT(w.threshold, w.leftX);
    EXPECT_LT(w.threshold, w.rightX);
    // A wave enemy stands at a point without meeting a floor, and a solid floor runs
    // without a gap under the whole stretch between the walls.
    mv::PlacedInstance at;
    std::vector<content::Box> solid;
    for (const auto& p : r.instances)
      if (p.kind == "suelo") solid.push_back(content::placedBox(p, "spr_suelo"));
    for (double x : {w.leftX, w.rightX}) {
      at.x = x;
      at.y = w.spawnY;
      content::Box b = content::placedBox(at, "spr_zombie01_run");
      for (const auto& s : solid) EXPECT_FALSE(b.overlaps(s)) << "spawn point inside a floor at " << x;
      bool under = false;
      for (const auto& s : solid) under = under || (s.left <= x && x < s.right && s.top > b.bottom && s.bottom >= r.height);
      EXPECT_TRUE(under) << "no floor under the spawn point at " << x;
    }
    double reach = 0;  // floors reaching the room's bottom under every x
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& s : solid)
        if (s.left <= reach && s.right > reach && s.bottom >= r.height) { reach = s.right; grew = true; }
    }
    EXPECT_GE(reach, r.width) << "a pit in the wave room";
  }
}

}  // namespace

namespace {

// Each room runs in the game: she stands at her start through the fade-in, alive.
TEST(LevelRooms, EachStartsInTheGameWithHerStanding) {
  constexpr int kFrames = 60;
  for (int site = 1; site <= mv::game::kLevelCount + content::kSpecialRooms; ++site) {
    bool wave = site > mv::game::kLevelCount;
    int n = wave ? site - mv::game::kLevelCount : site;
    std::string name = wave ? content::waveRoomName(n) : content::levelRoomName(n);
    SCOPED_TRACE(name);
    mvtest::HeadlessGame g;
    g.state().set("mapaseleccionado", wave ? mv::game::kFirstSpecialSite + n - 1 : n);
    g.state().set("dificultad", 1);
    if (!wave) g.state().set(mv::game::siteRow(n)->kind == mv::game::SiteKind::Gold ? "monedas" : "conosporsalvar", mv::game::siteRow(n)->count);
    ASSERT_TRUE(g.w().startRoom(name));
    auto* h = mv::game::findHeroine(g.w());
    ASSERT_NE(h, nullptr);
    double y0 = h->y;
    g.run(kFrames);
    h = mv::game::findHeroine(g.w());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g.state().get("muerte"), 0);
    EXPECT_NEAR(h->y, y0, 1) << "she does not stand where she starts";
  }
}

}  // namespace

namespace {

// Patrols start standing on a floor, and every moving platform runs between two solid
// floors that turn it.
TEST(LevelRooms, EnemiesStandOnFloorsAndPlatformsHaveEnds) {
  struct Art { const char* kind; const char* picture; };
  constexpr Art kEnemyArt[] = {{"zombie01", "spr_zombie01_run"}, {"gato01", "spr_gato01_run"},
                               {"explorador01", "spr_explorador01_run"}, {"ninja01", "spr_ninja01_run"}};
  constexpr Art kPlatformArt[] = {{"suelo_plataforma", "spr_suelo3_skin"}, {"suelo_plataforma2", "spr_suelo3_skin3"}};
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    SCOPED_TRACE(content::levelRoomName(level));
    std::string error;
    mv::RoomData r = content::loadRoom(content::levelRoomName(level), &error);
    std::vector<content::Box> solid;
    for (const auto& p : r.instances)
      if (p.kind == "suelo") solid.push_back(content::placedBox(p, "spr_suelo"));
    for (const auto& p : r.instances) {
      for (const Art& a : kEnemyArt) {
        if (p.kind != a.kind) continue;
        content::Box b = content::placedBox(p, a.picture);
        content::Box below{b.left, b.bottom, b.right, b.bottom + 1};
        bool inside = false, onFloor = false;
        for (const auto& s : solid) {
          inside = inside || b.overlaps(s);
          onFloor = onFloor || below.overlaps(s);
        }
        EXPECT_FALSE(inside) << p.kind << " inside a floor at " << p.x;
        EXPECT_TRUE(onFloor) << p.kind << " in the air at " << p.x;
      }
      for (const Art& a : kPlatformArt) {
        if (p.kind != a.kind) continue;
        content::Box b = content::placedBox(p, a.picture);
        bool left = false, right = false;
        for (const auto& s : solid) {
          if (s.top >= b.bottom || s.bottom <= b.top) continue;
          left = left || s.right <= b.left;
          right = right || s.left >= b.right;
        }
        EXPECT_TRUE(left && right) << p.kind << " at " << p.x << " has no floor to turn it";
      }
    }
  }
}

}  // namespace
