// Collision: boxes from the picture manifest, [left, right) x [top, bottom), scaled and
// mirrored about the origin; tests against a kind meet its descendants; no shape meets nothing.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine_probe.h"
#include "support/headless_game.h"

namespace {

using enginetest::makeProbe;
using enginetest::Probe;

struct CollisionTest : ::testing::Test {
  mvtest::HeadlessGame g;
  int block = mv::kindId("t_block");
  int child = mv::kindId("t_block_child");
  int grandchild = mv::kindId("t_block_grandchild");
  int mover = mv::kindId("t_mover");
  void SetUp() override { g.w().startRoom(enginetest::emptyRoom()); }
};

TEST_F(CollisionTest, ATestAgainstAKindMeetsItsDescendantsStaticOrNot) {
  Probe* probe = makeProbe(g.w(), "t_mover", "probe", 0, 0);  // 32 x 64, centre origin
  makeProbe(g.w(), "t_block_child", "child", 500, 0);          // moving kind under a static parent
  makeProbe(g.w(), "t_block_grandchild", "grand", 1000, 0);    // static again
  EXPECT_TRUE(probe->placeMeeting(510, 10, block));
  EXPECT_TRUE(probe->placeMeeting(1010, 10, block));
  EXPECT_TRUE(probe->placeMeeting(1010, 10, child));
  EXPECT_FALSE(probe->placeMeeting(510, 10, grandchild));  // a parent is not its child
  EXPECT_FALSE(probe->placeMeeting(200, 10, block));
  EXPECT_EQ(g.w().count(block), 2);
}

TEST_F(CollisionTest, NoShapeMeetsNothing) {
  Probe* ghost = makeProbe(g.w(), "t_ghost", "ghost", 0, 0);  // a picture without a box
  Probe* bare = makeProbe(g.w(), "t_probe", "bare", 0, 0);    // no picture at all
  Probe* masked = makeProbe(g.w(), "t_mover", "masked", 0, 0);
  masked->mask = mv::kMaskNone;
  Probe* solid = makeProbe(g.w(), "t_block", "solid", 0, 0);
  int ghostKind = mv::kindId("t_ghost");
  for (Probe* p : {ghost, bare, masked}) {
    SCOPED_TRACE(p->tag);
    EXPECT_FALSE(p->hasShape());
    EXPECT_FALSE(p->placeMeeting(0, 0, block));
    EXPECT_FALSE(p->touching(*solid));
    EXPECT_FALSE(solid->touching(*p));
    EXPECT_FALSE(p->containsPoint(p->x + 1, p->y + 1));
  }
  EXPECT_FALSE(solid->placeMeeting(0, 0, ghostKind));
  EXPECT_EQ(g.w().collidePoint(4, 4, ghostKind), nullptr);
  // Given a picture's shape at run time, it meets again.
  masked->mask = mv::spriteId("spr_test_block");
  EXPECT_TRUE(masked->placeMeeting(0, 0, block));
}

TEST_F(CollisionTest, BoxesAreHalfOpenScaledAndMirroredAboutTheOrigin) {
  Probe* floor = makeProbe(g.w(), "t_block", "floor", 100, 100);  // [100,132) x [100,132)
  Probe* m = makeProbe(g.w(), "t_mover", "m", 0, 0);              // [x-16,x+16) x [y-32,y+32)
  struct Case {
    const char* what;
    double x, y, xscale, yscale;
    bool meets;
  };
  const Case cases[] = {
      {"resting on top: bottom edge at the floor's top", 116, 68, 1, 1, false},
      {"one pixel into the top", 116, 69, 1, 1, true},
      {"flush left of the floor", 84, 116, 1, 1, false},
      {"one pixel into the left side", 85, 116, 1, 1, true},
      {"flush right of the floor", 148, 116, 1, 1, false},
      {"a fraction into the right side", 147.5, 116, 1, 1, true},
      {"mirrored: same box about a centre origin", 85, 116, -1, 1, true},
      {"doubled width reaches from further away", 69, 116, 2, 1, true},
      {"doubled width, just out of reach", 68, 116, 2, 1, false},
      {"flipped upside down", 116, 69, 1, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m->xscale = c.xscale;
    m->yscale = c.yscale;
    EXPECT_EQ(m->placeMeeting(c.x, c.y, block), c.meets);
    EXPECT_EQ(m->instancePlace(c.x, c.y, block), c.meets ? floor : nullptr);
  }
  // A top-left origin mirrors to the left of its position.
  Probe* mirrored = makeProbe(g.w(), "t_block_child", "mirrored", 200, 100);
  mirrored->xscale = -1;  // [168,200)
  EXPECT_TRUE(g.w().collidePoint(168, 100, child) == mirrored);
  EXPECT_EQ(g.w().collidePoint(200, 100, child), nullptr);
  EXPECT_TRUE(g.w().collidePoint(199.9, 131.9, child) == mirrored);
}

TEST_F(CollisionTest, TheGridFindsWideAndFarFloorsAndFollowsTheirShape) {
  mv::RoomData room = enginetest::emptyRoom("room_suelos");
  room.width = 20000;
  mv::PlacedInstance wide{"t_block", -300, 1000, 300, 1};  // 9600 px wide, from x = -300
  room.instances.push_back(wide);
  for (int i = 0; i < 300; ++i) room.instances.push_back({"t_block", 64.0 * i, 1300});
  g.w().startRoom(room);
  Probe* m = makeProbe(g.w(), "t_mover", "m", 0, 0);
  EXPECT_TRUE(m->placeMeeting(-290, 1000, block));
  EXPECT_TRUE(m->placeMeeting(9280, 1000, block));
  EXPECT_FALSE(m->placeMeeting(9317, 1000, block));
  EXPECT_TRUE(m->placeMeeting(64.0 * 299 + 20, 1290, block));
  EXPECT_FALSE(m->placeMeeting(64.0 * 299 + 50, 1290, block));  // the gap after the last
  // A static floor that opens (no shape) and closes again, as a one-way floor does.
  auto* f = static_cast<Probe*>(g.w().collidePoint(5, 1305, block));
  ASSERT_NE(f, nullptr);
  f->mask = mv::kMaskNone;
  EXPECT_EQ(g.w().collidePoint(5, 1305, block), nullptr);
  f->mask = mv::kMaskFollowSprite;
  EXPECT_EQ(g.w().collidePoint(5, 1305, block), f);
  // A removed floor is met no more, within its frame and after.
  f->destroy();
  EXPECT_EQ(g.w().collidePoint(5, 1305, block), nullptr);
  g.run(1);
  EXPECT_EQ(g.w().collidePoint(5, 1305, block), nullptr);
  EXPECT_EQ(g.w().count(block), 300);
}

// Floors and queries far past the room, however large, visit only the room's own cells and
// still meet what they overlap.
TEST_F(CollisionTest, TheGridVisitsOnlyTheRoomsCells) {
  mv::RoomData room = enginetest::emptyRoom("room_lejos");  // 2560 x 1440: 10 x 6 cells
  constexpr uint64_t kRoomCells = 10 * 6;
  room.instances.push_back({"t_block", 100, 1000, -1e12, 1});  // from x = 100 back to -3.2e13
  room.instances.push_back({"t_block", 0, 1e12, 1, 1});        // far below the room
  room.instances.push_back({"t_block", 500, 200, 1e15, 1e15});
  uint64_t before = g.w().gridVisits();
  g.w().startRoom(room);
  EXPECT_LE(g.w().gridVisits() - before, 3 * kRoomCells);
  struct Query {
    const char* what;
    mv::Box box;
    bool meets;
  };
  const Query queries[] = {
      {"the mirrored floor, far to the left", {-1e11, 1010, -1e11 + 5, 1020}, true},
      {"a box a billion pixels wide", {-1e9, 1010, 1e9, 1020}, true},
      {"the floor far below", {0, 1e12 + 5, 1, 1e12 + 6}, true},
      {"nothing there", {-1e9, -2e9, 1e9, -2e9 + 10}, false},
      {"a box of every real", {-1e308, -1e308, 1e308, 1e308}, true},
      {"not a number", {std::nan(""), 0, std::nan(""), 10}, false},
  };
  for (const auto& q : queries) {
    SCOPED_TRACE(q.what);
    before = g.w().gridVisits();
    EXPECT_EQ(g.w().collideBox(q.box, block, nullptr) != nullptr, q.meets);
    EXPECT_LE(g.w().gridVisits() - before, kRoomCells);
  }
}

TEST_F(CollisionTest, InstancePlaceGivesTheEarliestMadeAndNeverItself) {
  Probe* a = makeProbe(g.w(), "t_block_child", "a", 0, 0);
  makeProbe(g.w(), "t_block", "b", 10, 0);
  EXPECT_EQ(a->instancePlace(0, 0, child), nullptr);  // only itself there
  Probe* m = makeProbe(g.w(), "t_mover", "m", 20, 20);
  EXPECT_EQ(m->instancePlace(20, 20, block), a);
  EXPECT_TRUE(m->touching(*a));
}

TEST_F(CollisionTest, PixelSteppingStopsFlushWithAWall) {
  makeProbe(g.w(), "t_block", "wall", 200, 0);  // left side at x = 200
  Probe* m = makeProbe(g.w(), "t_mover", "m", 150, 16);
  double hsp = 13;
  for (int frame = 0; frame < 10; ++frame) {
    if (m->placeMeeting(m->x + hsp, m->y, block)) {
      while (!m->placeMeeting(m->x + 1, m->y, block)) m->x += 1;
      hsp = 0;
    }
    m->x += hsp;
  }
  EXPECT_EQ(m->x, 184);  // its right edge at 200
}

}  // namespace
