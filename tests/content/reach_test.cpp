// Every cone, coin and exit sign can be reached from the heroine's start with her movement
// at its weakest, judged under her real speed and jump, and with the one-way floors as the
// level's site number makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/content_rooms.h"
#include "game/level/miravela.h"
#include "support/headless_game.h"

namespace {

TEST(LevelRooms, EveryGoalIsReachableAtHerWeakest) {
  content::Movement m = content::weakestMovement();
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    SCOPED_TRACE(content::levelRoomName(level));
    std::string error;
    mv::RoomData r = content::loadRoom(content::levelRoomName(level), &error);
    ASSERT_EQ(error, "");
    content::Reach reach(r, level, m);
    ASSERT_TRUE(reach.run()) << "no heroine standing at the start";
    for (const auto& t : reach.targets)
      EXPECT_TRUE(t.reached) << t.kind << " at (" << t.box.left << ", " << t.box.top << ") out of reach";
  }
}

// The judge itself: a gap she cannot jump and a shelf she cannot pass above level 75.
TEST(LevelRooms, JudgeRefusesWhatSheCannotDo) {
  content::Movement m = content::weakestMovement();
  auto room = [](double gap, bool shelf) {
    mv::RoomData r = content::fixtureRoom("", 3000, 1440);
    content::place(r, "suelo", 64, 1312, 10, 2);
    content::place(r, "suelo", 704 + gap, 1312, 10, 2);
    content::place(r, "miravela", 200, 1248);
    if (shelf) {  // a one-way floor from wall to wall, a cone on it
      content::place(r, "suelo", 0, 0, 1, 22);
      content::place(r, "suelo", 704, 0, 1, 22);
      content::place(r, "suelo_atravesar", 64, 1152, 5, 1);
      content::place(r, "niveles_cono", 428, 1112);
    } else {
      content::place(r, "niveles_cono", 704 + gap + 200, 1272);
    }
    return r;
  };
  struct Case { double gap; bool shelf; int site; bool reachable; };
  // 448: a leap, seven floor pictures across, which her double jump clears only with the
  // second jump held past the top; a picture more is beyond her.
  const Case cases[] = {{256, false, 1, true}, {448, false, 1, true}, {512, false, 1, false},
                        {640, false, 1, false}, {0, true, 75, true}, {0, true, 76, false}};
  for (const Case& c : cases) {
    content::Reach reach(room(c.gap, c.shelf), c.site, m);
    ASSERT_TRUE(reach.run());
    EXPECT_EQ(reach.targets.at(0).reached, c.reachable) << "gap " << c.gap << " shelf " << c.shelf << " site " << c.site;
  }
}

// A leap as the rooms build it, seven floor pictures across at one height, played in the
// game: from the take-off point the routes use, 8 px before the edge, the second jump at the
// top of the first falls short, and held a few frames past the top it lands; from 30 px
// further back, as a hurried player takes off, even the held jump falls short.
TEST(LevelRooms, ALeapIsClearedOnlyWithTheSecondJumpHeld) {
  constexpr double kEdge = 2048, kTop = 1088, kGap = 7 * 64;
  auto lands = [&](double takeOffBack, double secondAtFall) {
    mvtest::HeadlessGame g;
    mv::RoomData r = content::fixtureRoom("room_leap_fixture", 6400, 1440, "miravela");
    content::place(r, "suelo", 0, 0, 1, 22);
    content::place(r, "suelo", 64, kTop, (kEdge - 64) / 64, (1440 - kTop) / 64);
    content::place(r, "suelo", kEdge + kGap, kTop, 20, (1440 - kTop) / 64);
    content::place(r, "miravela", kEdge - takeOffBack - 400, kTop - 64, 1, 1);
    g.state().set("dificultad", 1);
    g.w().startRoom(r);
    g.run(5);
    int jumps = 0;
    for (int frame = 0; frame < 300; ++frame) {
      auto* h = mv::game::findHeroine(g.w());
      if (!h || g.state().get("muerte") != 0 || h->y > r.height) return false;
      if (jumps == 2 && h->vsp == 0 && std::abs(h->y + 64 - kTop) < 2 && h->x > kEdge + kGap) return true;
      g.keyUp(mv::key::W);
      g.keyDown(mv::key::D);
      if (jumps == 0 && h->x >= kEdge - takeOffBack) { g.keyDown(mv::key::W); jumps = 1; }
      else if (jumps == 1 && h->vsp >= secondAtFall) { g.keyDown(mv::key::W); jumps = 2; }
      g.run(1);
    }
    return false;
  };
  constexpr double kAtTheTop = -1, kHeld = 5;  // the fall speed the second jump waits for
  EXPECT_FALSE(lands(8, kAtTheTop));
  EXPECT_TRUE(lands(8, kHeld));
  EXPECT_FALSE(lands(38, kHeld));
}

// Every zone but the ninjas' ends on leaps: one or more in the last third of each, none in
// its first levels, so that the zone's last rooms cost a fall now and then.
TEST(LevelRooms, LeapsComeLateInEachZone) {
  constexpr double kLeapLeg = 448;  // a route leg this long crosses a leap
  constexpr int kFirstLevels = 5;
  constexpr int kLastZoneWithLeaps = 7;
  std::map<int, std::vector<int>> zones;  // zone -> leaps of each of its levels, in order
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    std::ifstream in(std::string(MV_SOURCE_DIR) + "/assets/rooms/routes/" + content::levelRoomName(level) + ".json");
    nlohmann::json route = nlohmann::json::parse(in, nullptr, false);
    int leaps = 0;
    for (const auto& st : route["steps"]) leaps += double(st["to"]) - double(st["from"]) > kLeapLeg;
    zones[mv::game::siteRow(level)->zone].push_back(leaps);
  }
  for (auto& [zone, leaps] : zones) {
    SCOPED_TRACE("zone " + std::to_string(zone));
    int first = 0, last = 0;
    for (std::size_t i = 0; i < leaps.size(); ++i) {
      if (i < kFirstLevels) first += leaps[i];
      if (i >= leaps.size() - leaps.size() / 3) last += leaps[i];
    }
    EXPECT_EQ(first, 0);
    if (zone <= kLastZoneWithLeaps) {
      EXPECT_GT(last, 0);
    }
  }
}

}  // namespace
