// Room files: what the loader reads, and wrong files refused without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/world.h"
#include "engine_probe.h"
#include "support/fixtures.h"

namespace {

// Fields left out matter as much as those given: without "tiley" the layer does not tile
// downwards, and without "depth" the instance has hasDepth false, which tells "not given" apart
// from a depth of 0.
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
  // A colour is a number with red in its lowest byte, so 255 is pure red.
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
  // The first two texts are not JSON at all, the third is valid JSON but not an object, and the
  // rest hold a value of the wrong type at a different level: the room, its view, a layer, an
  // instance.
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

TEST(RoomFile, NumbersOutOfRangeAreRefusedNamingTheEntry) {
  struct Case {
    const char* text;
    const char* says;  // the entry and the field named
  };
  // 16777216 is 2^24, one more than the largest 24-bit colour, and 2.5 is refused as a colour with
  // the same "out of range" wording. Entries are counted from 0 in file order with their name or
  // kind in brackets: the bad xscale sits in the second instance, so the message says "instance 1
  // (suelo)".
  const Case cases[] = {
      {R"({"width": 1e12})", "room: width"},
      {R"({"height": -5})", "room: height"},
      {R"({"background": 16777216})", "room: background"},
      {R"({"background": 2.5})", "room: background"},
      {R"({"view": {"x": 1e300}})", "view: x"},
      {R"({"layers": [{"name": "fondo", "alpha": 7}]})", "layer 0 (fondo): alpha"},
      {R"({"layers": [{"name": "fondo", "y": -1e9}]})", "layer 0 (fondo): y"},
      {R"({"instances": [{"kind": "suelo"}, {"kind": "suelo", "xscale": -1e12}]})", "instance 1 (suelo): xscale"},
      {R"({"instances": [{"kind": "suelo", "y": 1e308}]})", "instance 0 (suelo): y"},
      {R"({"instances": [{"kind": "suelo", "depth": 1e300}]})", "instance 0 (suelo): depth"},
      {R"({"instances": [{"kind": "suelo", "yscale": 1e5}]})", "instance 0 (suelo): yscale"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    mv::RoomData r;
    std::string error;
    EXPECT_FALSE(mv::parseRoomJson(c.text, &r, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  }
}

// A room the game asks for and cannot load, from the room it is in: one line names the file
// and the fault, the game is asked to end (however often it asks again), and the room it was in
// still gets its room-end cleanup when the program ends, so pending saves are stored.
TEST(RoomFile, ARoomThatCannotBeLoadedEndsTheGameAfterOneMessage) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    const char* fault;
  };
  const Case cases[] = {
      {"truncated", R"({"name": "room_rota", "instances": [{"kind": "t_pro)", "not valid JSON"},
      {"wrong shape", R"({"name": "room_rota", "instances": [{"kind": {"x": 1}}]})", "wrong shape"},
      {"missing", nullptr, "cannot be read"},
  };
  // The source directory is global to the process. Each round points it at its own folder and must
  // put it back, or later tests would look for their rooms there.
  std::string keep = mv::assets().sourceDir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = mvtest::tempDir();
    std::filesystem::create_directories(dir + "/rooms");
    if (c.text) std::ofstream(dir + "/rooms/room_rota.json") << c.text;
    mv::assets().sourceDir = dir;
    // Cleared for each round, so the "p:roomend" found at the end cannot come from the round
    // before.
    enginetest::eventLog().clear();
    mv::World w({}, "");
    w.startRoom(enginetest::emptyRoom("room_t"));
    enginetest::Probe* p = enginetest::makeProbe(w, "t_probe", "p");
    // The request is repeated in every step, which is what puts the single message to the test:
    // the extra frame below asks for the broken room again.
    p->step = [](enginetest::Probe& self) { self.world().gotoRoom("room_rota"); };  // every frame
    testing::internal::CaptureStderr();
    // Five frames are only an upper limit, so the test ends even if quitting is never requested.
    for (int f = 0; f < 5 && !w.quitRequested; ++f) w.frame();
    w.frame();  // a frame more, as a careless caller would run: nothing more is said
    std::string said = testing::internal::GetCapturedStderr();
    mv::assets().sourceDir = keep;
    EXPECT_TRUE(w.quitRequested);
    // One frame from the loop and the extra one make 2, which proves that the game was asked to
    // end in the very frame that requested the room.
    EXPECT_EQ(w.frameNumber(), 2u);
    EXPECT_EQ(w.roomName(), "room_t");
    // Standard error was captured over both frames, so a single line break means that the second
    // request added nothing.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(dir + "/rooms/room_rota.json"), std::string::npos) << said;
    EXPECT_NE(said.find(c.fault), std::string::npos) << said;
    EXPECT_NE(w.roomError().find(c.fault), std::string::npos) << w.roomError();
    // The failed change left room_t and its probe in place, so shutdown still has an instance to
    // give its room end.
    w.shutdown();
    EXPECT_NE(std::find(enginetest::eventLog().begin(), enginetest::eventLog().end(), "p:roomend"),
              enginetest::eventLog().end());
  }
}

}  // namespace
