// Input: keys pressed and held, touch regions, and the pointer's events on instances.
#include <gtest/gtest.h>

#include <string>

#include "engine_probe.h"
#include "support/headless_game.h"

namespace {

using enginetest::eventLog;
using enginetest::makeProbe;
using enginetest::Probe;

TEST(Keys, PressedForTheWholeFrameItWentDownHeldWhileDown) {
  mv::Input in;
  in.keyDown(mv::key::W);
  in.beginFrame();
  EXPECT_TRUE(in.pressed(mv::key::W));
  EXPECT_TRUE(in.held(mv::key::W));
  in.keyDown(mv::key::W);  // key repeat: no second press
  in.beginFrame();
  EXPECT_FALSE(in.pressed(mv::key::W));
  EXPECT_TRUE(in.held(mv::key::W));
  in.keyUp(mv::key::W);
  in.beginFrame();
  EXPECT_FALSE(in.held(mv::key::W));
  EXPECT_TRUE(in.released(mv::key::W));
  // Down and up between two frames: pressed once, never held.
  in.keyDown(mv::key::Z);
  in.keyUp(mv::key::Z);
  in.beginFrame();
  EXPECT_TRUE(in.pressed(mv::key::Z));
  EXPECT_FALSE(in.held(mv::key::Z));
  in.beginFrame();
  EXPECT_FALSE(in.pressed(mv::key::Z));
  // Codes out of range are ignored.
  in.keyDown(-1);
  in.keyDown(9999);
  EXPECT_FALSE(in.held(9999));
}

TEST(Keys, AKeyHeldFromTheKeyboardAndAGamepadStaysHeldUntilBothLetGo) {
  using mv::KeySource;
  struct Step {
    KeySource from;
    bool down;
    bool held, pressed;
  } steps[] = {
      {KeySource::Keyboard, true, true, true},
      {KeySource::Gamepad, true, true, true},  // a second source going down presses again
      {KeySource::Gamepad, false, true, false},  // the keyboard still holds it
      {KeySource::Gamepad, true, true, true},
      {KeySource::Keyboard, false, true, false},
      {KeySource::Gamepad, false, false, false},
  };
  mv::Input in;
  for (const Step& s : steps) {
    if (s.down) in.keyDown(mv::key::W, s.from);
    else in.keyUp(mv::key::W, s.from);
    in.beginFrame();
    SCOPED_TRACE(int(&s - steps));
    EXPECT_EQ(in.held(mv::key::W), s.held);
    EXPECT_EQ(in.pressed(mv::key::W), s.pressed);
  }
  // Letting go of everything lets go of every source.
  in.keyDown(mv::key::D, KeySource::Keyboard);
  in.keyDown(mv::key::D, KeySource::Gamepad);
  in.releaseAll();
  in.beginFrame();
  EXPECT_FALSE(in.held(mv::key::D));
}

TEST(Input, WhatWasPressedLastCountsFromTheFrameAfter) {
  mv::Input in;
  EXPECT_EQ(in.lastSource(), mv::InputSource::None);
  in.beginFrame();
  EXPECT_EQ(in.lastSource(), mv::InputSource::None) << "frames without input change nothing";
  in.fingerDown(1, 10, 10);
  in.keyDown(mv::key::D, mv::KeySource::Gamepad);
  EXPECT_EQ(in.lastSource(), mv::InputSource::None) << "not before the frame";
  in.beginFrame();
  EXPECT_EQ(in.lastSource(), mv::InputSource::Keys) << "the later of the two";
  in.fingerUp(1, 10, 10);
  in.keyUp(mv::key::D, mv::KeySource::Gamepad);
  in.mouseMove(20, 20);
  in.beginFrame();
  EXPECT_EQ(in.lastSource(), mv::InputSource::Keys) << "lettings-go and moves are not presses";
  in.mouseDown(20, 20);
  in.beginFrame();
  EXPECT_EQ(in.lastSource(), mv::InputSource::Pointer);
  in.beginFrame();
  EXPECT_EQ(in.lastSource(), mv::InputSource::Pointer) << "it lasts";
}

TEST(TouchRegions, HeldWhileTouchedPressedWhenATouchLands) {
  mv::Input in;
  int r = in.addRegion(20, 500, 120, 600, mv::key::A);
  in.fingerDown(1, 50, 550);
  in.beginFrame();
  EXPECT_TRUE(in.pressed(mv::key::A));
  EXPECT_TRUE(in.held(mv::key::A));
  in.beginFrame();
  EXPECT_FALSE(in.pressed(mv::key::A));
  EXPECT_TRUE(in.held(mv::key::A));
  // Sliding off the region lets go of its key; sliding back holds it without a press.
  in.fingerMove(1, 300, 550);
  in.beginFrame();
  EXPECT_FALSE(in.held(mv::key::A));
  in.fingerMove(1, 60, 560);
  in.beginFrame();
  EXPECT_TRUE(in.held(mv::key::A));
  EXPECT_FALSE(in.pressed(mv::key::A));
  // A second finger landing on it presses it again.
  in.fingerDown(2, 70, 570);
  in.beginFrame();
  EXPECT_TRUE(in.pressed(mv::key::A));
  in.fingerUp(1, 60, 560);
  in.fingerUp(2, 70, 570);
  in.beginFrame();
  EXPECT_FALSE(in.held(mv::key::A));
  EXPECT_TRUE(in.released(mv::key::A));
  // A tap shorter than a frame presses it once.
  in.fingerDown(3, 50, 550);
  in.fingerUp(3, 50, 550);
  in.beginFrame();
  EXPECT_TRUE(in.pressed(mv::key::A));
  EXPECT_FALSE(in.held(mv::key::A));
  // Deleted by handle: no longer raises its key.
  in.removeRegion(r);
  EXPECT_FALSE(in.regionExists(r));
  in.fingerDown(4, 50, 550);
  in.beginFrame();
  EXPECT_FALSE(in.held(mv::key::A));
  EXPECT_FALSE(in.pressed(mv::key::A));
}

TEST(TouchRegions, ARegionMadeUnderAFingerAlreadyDownIsHeldNotPressed) {
  mv::Input in;
  in.fingerDown(1, 1010, 580);
  in.beginFrame();
  int r = in.addRegion(960, 530, 1060, 630, mv::key::W);  // made during the frame
  in.beginFrame();
  EXPECT_TRUE(in.held(mv::key::W));
  EXPECT_FALSE(in.pressed(mv::key::W));
  EXPECT_GT(r, 0);
}

TEST(TouchRegions, KeyboardAndRegionsAreOredAndHandlesAreNeverReused) {
  mv::Input in;
  int a = in.addRegion(0, 0, 100, 100, mv::key::D);
  int b = in.addRegion(0, 0, 100, 100, mv::key::W);  // a diagonal: two keys on one rectangle
  in.keyDown(mv::key::D);
  in.fingerDown(1, 50, 50);
  in.beginFrame();
  EXPECT_TRUE(in.held(mv::key::D));
  EXPECT_TRUE(in.held(mv::key::W));
  in.fingerUp(1, 50, 50);
  in.beginFrame();
  EXPECT_TRUE(in.held(mv::key::D));  // still held on the keyboard
  EXPECT_FALSE(in.held(mv::key::W));
  in.removeRegion(a);
  in.removeRegion(a);  // twice is harmless
  int c = in.addRegion(0, 0, 10, 10, mv::key::S);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(in.regionCount(), 2);
}

// The left mouse button is one more finger on the regions: each step of a gesture, fed by
// the mouse alone, by a finger alone, or by both at once, gives the same key states.
TEST(TouchRegions, TheMouseButtonActsAsOneMoreFinger) {
  enum Act { Down, Move, Up, Tap };
  struct Step {
    Act act;
    double x, y;
    bool held, pressed, released;
  } gesture[] = {
      {Down, 50, 550, true, true, false},     // lands on the region
      {Move, 60, 560, true, false, false},    // held on it
      {Move, 300, 550, false, false, true},   // slides off
      {Move, 70, 570, true, false, false},    // slides back: held, no press
      {Up, 70, 570, false, false, true},      // lifts
      {Tap, 50, 550, false, true, false},     // a tap shorter than a frame presses once
      {Down, 300, 300, false, false, false},  // lands elsewhere
      {Up, 300, 300, false, false, false},
  };
  struct Feed {
    const char* name;
    void (*down)(mv::Input&, double, double);
    void (*move)(mv::Input&, double, double);
    void (*up)(mv::Input&, double, double);
  } feeds[] = {
      {"mouse", [](mv::Input& in, double x, double y) { in.mouseDown(x, y); },
       [](mv::Input& in, double x, double y) { in.mouseMove(x, y); },
       [](mv::Input& in, double x, double y) { in.mouseUp(x, y); }},
      {"finger", [](mv::Input& in, double x, double y) { in.fingerDown(1, x, y); },
       [](mv::Input& in, double x, double y) { in.fingerMove(1, x, y); },
       [](mv::Input& in, double x, double y) { in.fingerUp(1, x, y); }},
      // A finger is the pointer first; the mouse still counts for the regions.
      {"mouse beside a finger", [](mv::Input& in, double x, double y) { in.mouseDown(x, y); },
       [](mv::Input& in, double x, double y) { in.mouseMove(x, y); },
       [](mv::Input& in, double x, double y) { in.mouseUp(x, y); }},
  };
  for (const Feed& feed : feeds) {
    mv::Input in;
    in.addRegion(20, 500, 120, 600, mv::key::A);
    if (std::string(feed.name) == "mouse beside a finger") in.fingerDown(9, 640, 100);
    in.beginFrame();
    for (const Step& s : gesture) {
      if (s.act == Down || s.act == Tap) feed.down(in, s.x, s.y);
      if (s.act == Move) feed.move(in, s.x, s.y);
      if (s.act == Up || s.act == Tap) feed.up(in, s.x, s.y);
      in.beginFrame();
      SCOPED_TRACE(std::string(feed.name) + " at " + std::to_string(int(&s - gesture)));
      EXPECT_EQ(in.held(mv::key::A), s.held);
      EXPECT_EQ(in.pressed(mv::key::A), s.pressed);
      EXPECT_EQ(in.released(mv::key::A), s.released);
    }
  }
  // A region made under the mouse button already down is held, not pressed; letting go of
  // every input (the window lost focus) lets go of the mouse's region too.
  mv::Input in;
  in.mouseDown(1010, 580);
  in.beginFrame();
  in.addRegion(960, 530, 1060, 630, mv::key::W);
  in.beginFrame();
  EXPECT_TRUE(in.held(mv::key::W));
  EXPECT_FALSE(in.pressed(mv::key::W));
  EXPECT_TRUE(in.fingers().empty());  // the mouse is not listed among the fingers
  in.releaseAll();
  in.beginFrame();
  EXPECT_FALSE(in.held(mv::key::W));
  EXPECT_FALSE(in.pointerHeld());
}

struct PointerTest : ::testing::Test {
  mvtest::HeadlessGame g;
  void SetUp() override {
    mv::RoomData room = enginetest::emptyRoom();
    g.w().startRoom(room);
    g.w().viewFix(1000, 500);
    eventLog().clear();
  }
  std::vector<std::string> frame() {
    eventLog().clear();
    g.run(1);
    std::vector<std::string> out;
    for (const auto& e : eventLog())
      if (e.find(":press") != std::string::npos || e.find(":release") != std::string::npos ||
          e.find(":left") != std::string::npos)
        out.push_back(e);
    return out;
  }
};

TEST_F(PointerTest, PressReleaseAndLeaveGoToTheInstanceUnderThePointer) {
  makeProbe(g.w(), "t_button", "room", 1100, 600);  // room [1100,1132) x [600,632): screen (100,100)
  makeProbe(g.w(), "t_gui_button", "gui", 300, 100);  // interface [300,332) x [100,132)
  makeProbe(g.w(), "t_button", "elsewhere", 0, 0);
  g.w().input.mouseDown(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"room:press"}));
  g.w().input.mouseUp(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"room:release"}));
  g.w().input.mouseDown(310, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"room:left", "gui:press"}));
  g.w().input.mouseMove(500, 500);
  EXPECT_EQ(frame(), (std::vector<std::string>{"gui:left"}));
  g.w().input.mouseUp(500, 500);
  EXPECT_EQ(frame(), (std::vector<std::string>{}));  // released over nothing
  // A finger is the pointer too.
  g.w().input.fingerDown(7, 105, 105);
  g.w().input.fingerUp(7, 105, 105);
  EXPECT_EQ(frame(), (std::vector<std::string>{"room:press", "room:release"}));
}

TEST_F(PointerTest, ATouchRegionOfTheInterfaceTakesThePointerFromTheRoom) {
  makeProbe(g.w(), "t_button", "room", 1100, 600);        // screen (100,100)
  makeProbe(g.w(), "t_gui_button", "hud", 100, 100);      // the HUD button over it
  int region = g.w().input.addRegion(100, 100, 132, 132, mv::key::E);
  g.w().input.mouseDown(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"hud:press"}));
  g.w().input.mouseUp(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"hud:release"}));
  g.w().input.removeRegion(region);
  // Without its region the HUD button, an interface kind that takes the pointer, still
  // covers the room; once it is gone the room has the pointer again.
  g.w().input.mouseDown(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"hud:press"}));
  g.w().input.mouseUp(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"hud:release"}));
  g.w().first("t_gui_button")->destroy();
  g.w().input.mouseDown(110, 110);
  EXPECT_EQ(frame(), (std::vector<std::string>{"room:press"}));
}

}  // namespace
