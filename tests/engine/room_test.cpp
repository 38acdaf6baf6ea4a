// Room files: what the loader reads, and wrong files refused without a crash.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/world.h"

namespace {

TEST(RoomFile, ReadsSizeViewLayersAndPlacedInstancesInOrder) {
  mv::RoomData r;
  std::string error;
  ASSERT_TRUE(mv::parseRoomJson(R"({"name": "room_x", "width": 2560, "height": 1440, "background": 255,
    "view": {"follow": "miravela"},
    "layers": [{"name": "fondo", "sprite": "spr_test_block", "x": 5, "y": 6, "tilex": true, "alpha": 0.5}],
    "instances": [{"kind": "a", "x": 1, "y": 2}, {"kind": "b", "x": 3, "y": 4, "xscale": 20, "yscale": -1, "depth": 7}]})",
                                &r, &error))
      << error;
  EXPECT_EQ(r.name, "room_x");
  EXPECT_EQ(r.width, 2560);
  EXPECT_EQ(r.background, mv::kRed);
  EXPECT_EQ(r.followKind, "miravela");
  ASSERT_EQ(r.layers.size(), 1u);
  EXPECT_EQ(r.layers[0].sprite, mv::spriteId("spr_test_block"));
  EXPECT_TRUE(r.layers[0].tileX);
  EXPECT_FALSE(r.layers[0].tileY);
  EXPECT_EQ(r.layers[0].alpha, 0.5);
  ASSERT_EQ(r.instances.size(), 2u);
  EXPECT_EQ(r.instances[0].kind, "a");
  EXPECT_FALSE(r.instances[0].hasDepth);
  EXPECT_EQ(r.instances[1].xscale, 20);
  EXPECT_EQ(r.instances[1].yscale, -1);
  EXPECT_TRUE(r.instances[1].hasDepth);
  EXPECT_EQ(r.instances[1].depth, 7);
}

TEST(RoomFile, WrongFilesAreRefusedWithAMessage) {
  const char* bad[] = {"", "{", "[1, 2]", R"({"name": 5})", R"({"view": {"follow": 3}})",
                       R"({"layers": [{"sprite": [1]}]})", R"({"instances": [{"kind": {"x": 1}}]})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    mv::RoomData r;
    std::string error;
    EXPECT_FALSE(mv::parseRoomJson(text, &r, &error));
    EXPECT_FALSE(error.empty());
  }
  mv::World w({}, "");
  EXPECT_FALSE(w.startRoom("room_that_does_not_exist"));
}

}  // namespace
