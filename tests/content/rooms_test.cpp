// Every generated room holds what its row of the site table asks for, in the order the
// level's rules need, with the enemies of its area.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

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

// ---- where the patrols walk ----

// The solid floors of a room, the walls at its two ends among them (no pit lies past a room's
// end; a wall reaches the room's top, so it is no floor at any patrol's height).
std::vector<content::Box> solidFloors(const mv::RoomData& r) {
  std::vector<content::Box> out;
  for (const auto& p : r.instances)
    if (p.kind == "suelo") out.push_back(content::placedBox(p, "spr_suelo"));
  return out;
}

// The stretch an enemy walks: the floor under its feet and the floors that go on from it at
// the same height.
struct Stretch { double left = 0, right = 0, top = 0; };
Stretch stretchUnder(const std::vector<content::Box>& floors, double x, double feet) {
  Stretch s{x, x, feet};
  auto at = [&](double px) {
    for (const content::Box& f : floors)
      if (std::abs(f.top - feet) < 1 && f.left <= px && px < f.right) return &f;
    return static_cast<const content::Box*>(nullptr);
  };
  while (const content::Box* f = at(s.left - 1)) s.left = f->left;
  while (const content::Box* f = at(s.right)) s.right = f->right;
  return s;
}

bool pitAt(const std::vector<content::Box>& floors, double x) {
  return std::none_of(floors.begin(), floors.end(), [&](const content::Box& f) { return f.left <= x && x < f.right; });
}

bool higherFloorAt(const std::vector<content::Box>& floors, double x, double feet) {
  return std::any_of(floors.begin(), floors.end(), [&](const content::Box& f) { return f.left <= x && x < f.right && f.top < feet; });
}

// Every enemy with the stretch it walks, room by room.
template <class Check>
void forEachPatrol(int firstLevel, int lastLevel, Check check) {
  for (int level = firstLevel; level <= lastLevel; ++level) {
    SCOPED_TRACE(content::levelRoomName(level));
    std::string error;
    mv::RoomData r = content::loadRoom(content::levelRoomName(level), &error);
    ASSERT_EQ(error, "");
    std::vector<content::Box> floors = solidFloors(r);
    for (const auto& p : r.instances)
      if (content::isEnemyKind(p.kind)) {
        Stretch s = stretchUnder(floors, p.x, content::placedBox(p, content::boxPicture(p.kind)).bottom);
        ASSERT_LT(s.left, s.right) << p.kind << " at " << p.x << " stands on no floor";
        check(floors, p, s);
      }
  }
}

// A hit throws her back the way she came: where she lands from a jump over a pit, a patrol
// would throw her into it.
TEST(LevelRooms, NoPatrolWalksWhereSheLandsOverAPit) {
  forEachPatrol(kFirstFightingLevel, mv::game::kLevelCount, [](const auto& floors, const auto& p, const Stretch& s) {
    EXPECT_FALSE(pitAt(floors, s.left - 1)) << p.kind << " at " << p.x << " walks to the pit's edge at " << s.left;
  });
}

// The height of the floor rising beside x above `feet`, 0 for none (or the room's end).
double riseAt(const std::vector<content::Box>& floors, double x, double feet) {
  double rise = 0;
  for (const content::Box& f : floors)
    if (f.left <= x && x < f.right && f.top < feet && f.top > 0) rise = std::max(rise, feet - f.top);
  return rise;
}

// An explorer's blow throws her up and back, ~110 px. Where she walks down among several
// (below the difficulty at which they run faster), their floor rises a cell at most at either
// end, so that a blow throws her up onto the floor beside it; against a higher wall she fell
// back into their reach, hit after hit.
TEST(LevelRooms, ExplorersSheWalksDownAmongThrowHerOntoAFloor) {
  constexpr int kFastFrom = 10;  // the difficulty from which they run 7 px a frame
  constexpr double kThrowClears = 64;
  for (int level = kFirstFightingLevel; level <= mv::game::kLevelCount; ++level) {
    const mv::game::SiteRow* row = mv::game::siteRow(level);
    mv::RoomData r = content::loadRoom(content::levelRoomName(level), nullptr);
    if (row->difficulty >= kFastFrom || count(r, "explorador01") == 0) continue;
    SCOPED_TRACE(content::levelRoomName(level));
    std::ifstream in(std::string(MV_SOURCE_DIR) + "/assets/rooms/routes/" + content::levelRoomName(level) + ".json");
    nlohmann::json route = nlohmann::json::parse(in);
    std::vector<content::Box> floors = solidFloors(r);
    double fromTop = route["start"][1];
    for (const auto& st : route["steps"]) {
      double top = st["top"], drop = top - fromTop;
      fromTop = top;
      if (st["jumps"] != 0 || drop <= 0) continue;
      Stretch s = stretchUnder(floors, st["to"], top);
      int explorers = 0;
      for (const auto& p : r.instances)
        if (p.kind == "explorador01" && p.x >= s.left && p.x < s.right &&
            std::abs(content::placedBox(p, content::boxPicture(p.kind)).bottom - top) < 1)
          ++explorers;
      if (explorers < 2) continue;
      EXPECT_LE(riseAt(floors, s.left - 1, top), kThrowClears) << "floor " << s.left << "-" << s.right;
      EXPECT_LE(riseAt(floors, s.right, top), kThrowClears) << "floor " << s.left << "-" << s.right;
    }
  }
}

// The first patrols of a family that walks off ledges stand between walls, where the first
// fights find them.
TEST(LevelRooms, TheFirstZombiesKeepBetweenWalls) {
  constexpr int kFirstLevels = 2;
  std::map<int, int> first;  // zone -> its first level
  for (int level = 1; level <= mv::game::kLevelCount; ++level) first.emplace(mv::game::siteRow(level)->zone, level);
  for (auto [zone, level] : first) {
    mv::RoomData r = content::loadRoom(content::levelRoomName(level), nullptr);
    if (count(r, "zombie01") == 0) continue;
    forEachPatrol(level, level + kFirstLevels - 1, [](const auto& floors, const auto& p, const Stretch& s) {
      EXPECT_TRUE(higherFloorAt(floors, s.left - 1, s.top) && higherFloorAt(floors, s.right, s.top))
          << p.kind << " at " << p.x << " can walk off " << s.left << "-" << s.right;
    });
  }
}

// Each room's shape, named in its route file, shows in the room.
TEST(LevelRooms, EachShapeHoldsTheStretchItIsNamedFor) {
  struct Named { const char* shape; const char* holds; int platforms, raised; };  // raised: floors over open ground
  constexpr Named kNamed[] = {{"plataformas", "a moving platform", 1, 0}, {"cornisas", "a run of ledges", 0, 2},
                              {"torres", "a tower's ledges", 0, 3}};
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    std::string name = content::levelRoomName(level);
    SCOPED_TRACE(name);
    std::ifstream in(std::string(MV_SOURCE_DIR) + "/assets/rooms/routes/" + name + ".json");
    std::string shape = nlohmann::json::parse(in, nullptr, false).value("shape", "");
    mv::RoomData r = content::loadRoom(name, nullptr);
    std::vector<content::Box> floors = solidFloors(r);
    int raised = int(std::count_if(floors.begin(), floors.end(), [&](const content::Box& f) { return f.bottom < r.height; }));
    int platforms = 0;
    for (const char* p : kPlatforms) platforms += count(r, p);
    for (const Named& n : kNamed)
      if (shape == n.shape) EXPECT_TRUE(platforms >= n.platforms && raised >= n.raised) << shape << " without " << n.holds;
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

namespace {

// A floor that stands on the room's bottom reaches it: a wall or column that stops short
// leaves a strip of the backdrop's depth under it, on the screen wherever the view rests on
// the room's bottom. Floating ledges end a cell or more above it.
TEST(LevelRooms, FloorsThatStandOnTheBottomReachIt) {
  const double cell = mv::spriteInfo(mv::spriteId("spr_suelo"))->height;
  auto check = [&](const std::string& room) {
    SCOPED_TRACE(room);
    std::string error;
    mv::RoomData r = content::loadRoom(room, &error);
    ASSERT_EQ(error, "");
    for (const auto& p : r.instances) {
      if (p.kind != "suelo") continue;
      double bottom = content::placedBox(p, "spr_suelo").bottom;
      bool standsOnIt = bottom > r.height - cell;
      if (standsOnIt) EXPECT_GE(bottom, r.height) << "the floor at " << p.x << " stops " << r.height - bottom << " px short";
    }
  };
  for (int level = 1; level <= mv::game::kLevelCount; ++level) check(content::levelRoomName(level));
  for (int n = 1; n <= content::kSpecialRooms; ++n) check(content::waveRoomName(n));
}

}  // namespace
