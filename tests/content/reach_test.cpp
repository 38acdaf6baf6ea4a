// Every cone, coin and exit sign can be reached from the heroine's start with her movement
// at its weakest, judged under her real speed and jump, and with the one-way floors as the
// level's site number makes them.
#include <gtest/gtest.h>

#include "content/content_rooms.h"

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
    mv::RoomData r;
    r.width = 3000;
    r.height = 1440;
    auto add = [&](std::string kind, double x, double y, double xs = 1, double ys = 1) {
      mv::PlacedInstance p;
      p.kind = std::move(kind);
      p.x = x; p.y = y; p.xscale = xs; p.yscale = ys;
      r.instances.push_back(p);
    };
    add("suelo", 64, 1312, 10, 2);
    add("suelo", 704 + gap, 1312, 10, 2);
    add("miravela", 200, 1248);
    if (shelf) {  // a one-way floor from wall to wall, a cone on it
      add("suelo", 0, 0, 1, 22);
      add("suelo", 704, 0, 1, 22);
      add("suelo_atravesar", 64, 1152, 5, 1);
      add("niveles_cono", 428, 1112);
    } else {
      add("niveles_cono", 704 + gap + 200, 1272);
    }
    return r;
  };
  struct Case { double gap; bool shelf; int site; bool reachable; };
  const Case cases[] = {{256, false, 1, true}, {640, false, 1, false}, {0, true, 75, true}, {0, true, 76, false}};
  for (const Case& c : cases) {
    content::Reach reach(room(c.gap, c.shelf), c.site, m);
    ASSERT_TRUE(reach.run());
    EXPECT_EQ(reach.targets.at(0).reached, c.reachable) << "gap " << c.gap << " shelf " << c.shelf << " site " << c.site;
  }
}

}  // namespace
