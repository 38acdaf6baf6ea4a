// A room file may name the picture of an instance it places: the instance has it from
// before its create event on, with that picture's animation speed.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/instance.h"
#include "engine/kind.h"
#include "support/headless_game.h"

namespace {

// Remembers what it was given when it was made.
struct PictureWitness : mv::Instance {
  int pictureAtCreate = -2;
  double speedAtCreate = -1;
  void onCreate() override {
    pictureAtCreate = sprite;
    speedAtCreate = frameSpeed;
  }
};

MV_REGISTER([](mv::KindRegistry& r) {
  r.add<PictureWitness>({.name = "t_picture_witness", .sprite = "spr_test_block"});
});

mv::RoomData roomOf(const char* instances) {
  mv::RoomData r;
  std::string error;
  std::string text = std::string(R"({"name": "room_t_pictures", "instances": [)") + instances + "]}";
  EXPECT_TRUE(mv::parseRoomJson(text, &r, &error)) << error;
  return r;
}

TEST(PlacedPicture, TheRoomsPictureIsSetBeforeCreateAndTheKindsStaysTheDefault) {
  mvtest::HeadlessGame g;
  mv::RoomData r = roomOf(R"({"kind": "t_picture_witness", "x": 0, "y": 0},
                             {"kind": "t_picture_witness", "x": 100, "y": 0, "sprite": "spr_moneda"},
                             {"kind": "t_picture_witness", "x": 200, "y": 0, "sprite": "spr_no_such_picture"})");
  ASSERT_EQ(r.instances.size(), 3u);
  EXPECT_EQ(r.instances[0].sprite, -1);
  EXPECT_EQ(r.instances[1].sprite, mv::spriteId("spr_moneda"));
  EXPECT_EQ(r.instances[2].sprite, -1);  // an unknown name leaves the kind's picture
  ASSERT_TRUE(g.w().startRoom(r));
  auto all = g.w().all("t_picture_witness");
  ASSERT_EQ(all.size(), 3u);
  const int block = mv::spriteId("spr_test_block"), coin = mv::spriteId("spr_moneda");
  ASSERT_NE(mv::spriteInfo(block)->speed, mv::spriteInfo(coin)->speed);
  struct Want { int picture; double speed; };
  const Want want[] = {{block, mv::spriteInfo(block)->speed}, {coin, mv::spriteInfo(coin)->speed},
                       {block, mv::spriteInfo(block)->speed}};
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    auto* w = dynamic_cast<PictureWitness*>(all[i]);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pictureAtCreate, want[i].picture);
    EXPECT_EQ(w->sprite, want[i].picture);
    EXPECT_EQ(w->speedAtCreate, want[i].speed);
  }
  // Made by the game rather than placed, it has its kind's picture.
  auto* made = dynamic_cast<PictureWitness*>(g.w().create("t_picture_witness", 0, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pictureAtCreate, block);
}

TEST(PlacedPicture, APictureThatIsNotANameIsRefused) {
  for (const char* text : {R"({"instances": [{"kind": "a", "sprite": 3}]})",
                           R"({"instances": [{"kind": "a", "sprite": ["spr_test_block"]}]})"}) {
    SCOPED_TRACE(text);
    mv::RoomData r;
    std::string error;
    EXPECT_FALSE(mv::parseRoomJson(text, &r, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
