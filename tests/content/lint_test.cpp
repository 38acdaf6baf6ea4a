// The level lint passes every generated room, and fails small rooms that break each rule.
#include <gtest/gtest.h>

#include "content/level_lint.h"

namespace {

// Holds the lint to both sides: the game's rooms must come back without faults, while small rooms
// built around one broken rule must report it. Lists of things pass through fixture, and runs of
// blocks through blockRun before it, to become a room that the lint judges; describe turns the
// faults into failure text. A test that judges rooms against the HUD sends them through one
// LevelLint, which starts a bare room of the same size before each. LevelLint keeps only a
// reference to the HUD boxes, so they come from levelHudRects, whose static list outlives it.
std::string describe(const std::vector<content::LintFault>& faults) {
  std::string s;
  for (const auto& f : faults) s += "  " + f.rule + ": " + f.what + " at (" + std::to_string(int(f.x)) + ", " + std::to_string(int(f.y)) + ")\n";
  return s;
}

TEST(LevelLint, PassesEveryRoom) {
  content::LevelLint lint(content::levelHudRects());
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    std::string name = content::levelRoomName(level);
    std::string error;
    mv::RoomData r = content::loadRoom(name, &error);
    // A room that fails to load ends the test here, since judging it would mean nothing; a lint
    // fault below is only recorded, so one run reports the faults of many rooms.
    ASSERT_EQ(error, "") << name;
    // A level whose route cannot be read gives no landings, so just its layout is judged.
    auto faults = lint.levelRoom(r, content::routeLandings(name));
    EXPECT_TRUE(faults.empty()) << name << "\n" << describe(faults);
  }
  for (int n = 1; n <= content::kSpecialRooms; ++n) {
    std::string name = content::waveRoomName(n);
    std::string error;
    mv::RoomData r = content::loadRoom(name, &error);
    ASSERT_EQ(error, "") << name;
    auto faults = lint.waveRoom(r);
    EXPECT_TRUE(faults.empty()) << name << "\n" << describe(faults);
  }
}

// The rooms of the story, the tutorial fields, the city site and the city: no floor hangs at
// her head over where she walks.
TEST(LevelLint, NoHubRoomHangsAFloorAtHerHead) {
  for (const char* name : {"room_intro", "room_campo01", "room_campo02", "room_campo_entrada", "room_ciudad"}) {
    std::string error;
    mv::RoomData r = content::loadRoom(name, &error);
    ASSERT_EQ(error, "") << name;
    // With false, one-way floors count as open and only solid ones can stop her.
    auto faults = content::lowCeilings(r, false);
    EXPECT_TRUE(faults.empty()) << name << "\n" << describe(faults);
  }
}

// The HUD the lint measures is the one the game draws: the portrait, the pad, the four
// action buttons, the leave button and the objective banner.
TEST(LevelLint, MeasuresTheGamesHud) {
  const auto& hud = content::levelHudRects();
  struct Point { const char* what; double x, y; };
  // Points in screen pixels, one well inside each part of the HUD.
  constexpr Point kCovered[] = {{"portrait", 100, 100}, {"health bar", 300, 75}, {"pad", 170, 550},
                                {"E", 1060, 430},      {"jump", 1060, 630},     {"shoot", 930, 530},
                                {"strike", 1190, 530}, {"leave", 1210, 70},     {"banner", 640, 675}};
  for (const Point& p : kCovered) {
    bool in = false;
    for (const auto& b : hud) in = in || (b.left <= p.x && p.x < b.right && b.top <= p.y && p.y < b.bottom);
    EXPECT_TRUE(in) << p.what;
  }
  // The other direction matters too: a full-screen picture counted as HUD would put everything in
  // a room under it.
  for (const auto& b : hud) EXPECT_FALSE(b.left <= 640 && 640 < b.right && b.top <= 360 && 360 < b.bottom) << "the middle is covered";
}

struct Thing { const char* kind; double x, y, xscale = 1, yscale = 1; };

// The default height suits a ground at 1312 two floor pictures thick: 1312 + 2 * 64 = 1440, so it
// reaches the room's bottom and counts as ground.
mv::RoomData fixture(const std::vector<Thing>& things, double height = 1440) {
  mv::RoomData r = content::fixtureRoom("room_lint_fixture", 3840, height);
  for (const Thing& t : things) content::place(r, t.kind, t.x, t.y, t.xscale, t.yscale);
  return r;
}

TEST(LevelLint, FailsRoomsThatBreakARule) {
  const Thing ground{"suelo", 0, 1312, 60, 2};
  // Her feet are 64 below her position, so at 1248 she stands on the 1312 ground. At x 416 she is
  // clear of the pad, which the last case's start at 224 is not.
  const Thing start{"miravela", 416, 1248};
  struct Case {
    const char* name;
    std::vector<Thing> extra;
    std::vector<content::LevelLint::Landing> landings;
    const char* rule;  // "" for a clean room
  };
  // Each broken room must break one rule only, as every fault is compared with the expected one.
  // So the floor around the sign spans 1216 to 1312 and rests on the ground, leaving no gap for
  // the head rule. The coin under the portrait has its own floor at 200, because the view is taken
  // from the floor beneath an item.
  const std::vector<Case> cases = {
      {"clean", {{"niveles_cono", 1600, 1272}, {"niveles_cartel", 2400, 1272}}, {{1800, 1312}}, ""},
      {"cones closer than a cone's width", {{"niveles_cono", 1600, 1272}, {"niveles_cono", 1630, 1272}}, {}, "close"},
      {"two coins on one point", {{"moneda", 1600, 1272}, {"moneda", 1600, 1272}}, {}, "close"},
      {"cone in a patrol", {{"niveles_cono", 1600, 1272}, {"zombie01", 1620, 1248}}, {}, "inside"},
      {"coin in the ground", {{"moneda", 1600, 1300}}, {}, "inside"},
      {"sign in a floor", {{"niveles_cartel", 1600, 1272}, {"suelo", 1600, 1216, 2, 1.5}}, {}, "inside"},
      {"sign among the buttons at the room's end", {{"niveles_cartel", 3840 - 224, 1272}}, {}, "hud"},
      {"cone under the pad by the left wall", {{"niveles_cono", 100, 1272}}, {}, "hud"},
      {"coin under the portrait at the room's top", {{"moneda", 100, 160}, {"suelo", 0, 200, 4, 1}}, {}, "hud"},
      {"landing among the buttons at the room's end", {}, {{3840 - 250, 1312}}, "hud"},
      {"start under the pad by the left wall", {{"miravela", 224, 1248}}, {}, "hud"},
  };
  content::LevelLint lint(content::levelHudRects());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Thing> all{ground};
    bool ownStart = false;
    // A case that places the heroine itself replaces the usual start, so the room never holds two.
    for (const Thing& t : c.extra) ownStart = ownStart || std::string(t.kind) == "miravela";
    if (!ownStart) all.push_back(start);
    all.insert(all.end(), c.extra.begin(), c.extra.end());
    auto faults = lint.levelRoom(fixture(all), c.landings);
    if (!*c.rule) {
      EXPECT_TRUE(faults.empty()) << describe(faults);
      continue;
    }
    ASSERT_FALSE(faults.empty());
    for (const auto& f : faults) EXPECT_EQ(f.rule, c.rule) << describe(faults);
  }
}

TEST(LevelLint, FailsWaveRoomLedgesUnderTheHud) {
  struct Case { const char* name; double ledgeTop; bool fault; };
  // On the ground at 1088 the view, 720 high, is held at the room's bottom and starts at 1280 -
  // 720 = 560. The ledge tops 640, 1024 and 896 then show at 80, 464 and 336. The last also leaves
  // 1088 - 960 = 128 px of air, enough for the head rule.
  constexpr Case kCases[] = {
      {"ledge in the portrait's band", 1088 - 7 * 64, true},
      {"ledge low in the buttons' band", 1088 - 64, true},
      {"ledge between them", 1088 - 3 * 64, false},
  };
  content::LevelLint lint(content::levelHudRects());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The side walls start at 0, which keeps them from being taken for the ground or for ledges.
    mv::RoomData r = fixture({{"suelo", 0, 0, 1, 20}, {"suelo", 3776, 0, 1, 20}, {"suelo", 64, 1088, 58, 3},
                              {"suelo", 1600, c.ledgeTop, 3, 1}, {"miravela", 1000, 1024}},
                             1280);
    auto faults = lint.waveRoom(r);
    EXPECT_EQ(!faults.empty(), c.fault) << describe(faults);
  }
}

// Floors over a pit, left to right from x 640 at one height; a floor picture is 64 px.
struct Block { double width, gap, top = 1120, rows = 1; };

mv::RoomData blockRun(const std::vector<Block>& blocks, bool groundUnder = false) {
  std::vector<Thing> things{{"suelo", 0, 1312, 10, 2}, {"miravela", 416, 1248}};
  double x = 640;
  for (const Block& b : blocks) {
    // The gap comes before its block, so the first one parts the run from the left ground, which
    // ends at 640.
    x += b.gap;
    things.push_back({"suelo", x, b.top, b.width / 64, b.rows});
    x += b.width;
  }
  // Ground resumes 128 px past the last block and fills the room's width. After four blocks of 192
  // with gaps of 128, x is 1920 and this floor runs from 2048 to 3840.
  things.push_back({"suelo", x + 128, 1312, (3840 - x - 128) / 64, 2});
  // Joins the two grounds beneath the blocks, so no gap between them is a pit any more.
  if (groundUnder) things.push_back({"suelo", 640, 1312, (x + 128 - 640) / 64, 2});
  return fixture(things);
}

TEST(LevelLint, FailsRunsOfOneBlock) {
  struct Case {
    const char* name;
    std::vector<Block> blocks;
    bool groundUnder;
    bool fault;
  };
  // Differences up to 64 px still count as alike: widths of 192 and 128 pass, 256 beside 128 does
  // not. An odd third block splits four into runs too short to report.
  const std::vector<Case> cases = {
      {"three alike", {{192, 128}, {192, 128}, {192, 128}}, false, false},
      {"four alike", {{192, 128}, {192, 128}, {192, 128}, {192, 128}}, false, true},
      {"four within a floor picture of each other", {{192, 128}, {128, 192}, {192, 128}, {128, 192}}, false, true},
      {"the third a floor picture higher", {{192, 128}, {192, 128}, {192, 128, 1056}, {192, 128}}, false, false},
      {"the third thicker", {{192, 128}, {192, 128}, {192, 128, 1120, 2}, {192, 128}}, false, false},
      {"one two pictures wider", {{128, 128}, {128, 128}, {256, 128}, {128, 128}}, false, false},
      {"one pit two pictures wider", {{192, 128}, {192, 128}, {192, 256}, {192, 128}}, false, false},
      {"four alike over the ground", {{192, 128}, {192, 128}, {192, 128}, {192, 128}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto faults = content::repeatedBlocks(blockRun(c.blocks, c.groundUnder));
    EXPECT_EQ(!faults.empty(), c.fault) << describe(faults);
    for (const auto& f : faults) EXPECT_EQ(f.rule, "repeat");
  }
}

// Her box spans 108 px above her feet (y 1204..1312 on the fixture's ground).
TEST(LevelLint, FailsFloorsHangingAtHerHead) {
  struct Case {
    const char* name;
    const char* kind;
    double top, rows;
    bool oneWaySolid, fault;
  };
  // A floor one row thick at 1140 has its underside at 1204, leaving exactly her 108 px, which is
  // enough; at 1141 only 107 remain. The step's underside is at 1216 + 96 = 1312, flush with the
  // ground, so there is no gap to judge.
  constexpr Case kCases[] = {
      {"underside at her chest", "suelo", 1184, 1, false, true},
      {"underside just under her head", "suelo", 1141, 1, false, true},
      {"underside at her head: she walks under", "suelo", 1140, 1, false, false},
      {"a block standing on the ground: a step", "suelo", 1216, 1.5, false, false},
      {"one-way floor she passes through", "suelo_atravesar", 1224, 1, false, false},
      {"one-way floor that stays solid", "suelo_atravesar", 1224, 1, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    mv::RoomData r = fixture({{"suelo", 0, 1312, 60, 2}, {c.kind, 1600, c.top, 3, c.rows}});
    auto faults = content::lowCeilings(r, c.oneWaySolid);
    EXPECT_EQ(!faults.empty(), c.fault) << describe(faults);
    for (const auto& f : faults) EXPECT_EQ(f.rule, "head");
  }
}

}  // namespace
