/*
 * Registers a minimal static kind, starts a room that places one instance of it, then checks that
 * it is counted and that one frame advances the frame number to 1.
 */
#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

struct Block : mv::Instance {};

MV_REGISTER([](mv::KindRegistry& r) {
  r.add<Block>({.name = "test_block", .sprite = "spr_test_block", .isStatic = true});
});

TEST(WorldSmoke, CreatesAndFinds) {
  mv::World w({}, "");
  mv::RoomData room;
  room.name = "room_test";
  room.instances.push_back({"test_block", 0, 0});
  w.startRoom(room);
  EXPECT_EQ(w.count("test_block"), 1);
  w.frame();
  EXPECT_EQ(w.frameNumber(), 1u);
}

}  // namespace
