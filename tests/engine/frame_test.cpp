// The frame loop's contract: the order of events within a frame, creation and removal during
// events, room changes at the frame's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_probe.h"
#include "support/headless_game.h"

namespace {

using enginetest::eventLog;
using enginetest::makeProbe;
using enginetest::Probe;

// Each test gets its own game, but the event log is one static list shared by the whole process.
// SetUp clears it after the room has started, so neither an earlier test nor the start of the room
// leaves entries behind.
struct FrameTest : ::testing::Test {
  mvtest::HeadlessGame g;
  void SetUp() override {
    g.w().startRoom(enginetest::emptyRoom());
    eventLog().clear();
  }
  // Hands over the log and empties it, so each call returns what was logged since the one before.
  // Tests call it just before running a frame to drop the create entries of their setup.
  std::vector<std::string> take() {
    auto out = eventLog();
    eventLog().clear();
    return out;
  }
  // Keeps one probe's entries in order and cuts off the tag: with tag "a", "a:step" becomes
  // "step". The colon is part of the match, so tag "a" does not pick up entries of a probe tagged
  // "ab".
  static std::vector<std::string> only(const std::vector<std::string>& log, const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& e : log)
      if (e.rfind(tag + ":", 0) == 0) out.push_back(e.substr(tag.size() + 1));
    return out;
  }
};

TEST_F(FrameTest, EventsRunInTheFramesOrder) {
  Probe* p = makeProbe(g.w(), "t_probe_anim", "a");
  p->frameSpeed = 4;  // four frames: the animation ends every game frame
  p->setTimer(0, 1);
  g.w().input.keyDown(mv::key::W);
  // W goes down before A, yet the log must show key65 (A) before key87 (W): key events follow the
  // key code, not the order of pressing.
  g.w().input.keyDown(mv::key::A);
  take();
  g.run(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:timer0", "a:key65", "a:key87", "a:step", "a:animend", "a:endstep",
                                              "a:draw", "a:gui"}));
}

TEST_F(FrameTest, PriorityThenCreationOrderWithinEachEvent) {
  makeProbe(g.w(), "t_probe", "b");
  makeProbe(g.w(), "t_probe", "c");
  makeProbe(g.w(), "t_probe_first", "a");  // made last, steps first
  take();
  g.run(1);
  auto log = take();
  std::vector<std::string> steps;
  // ":step" is five characters long. The size check comes first because size() - 5 is unsigned and
  // would wrap on a shorter entry, making substr throw. "a:endstep" ends in "dstep" and is left
  // out.
  for (const auto& e : log)
    if (e.size() > 5 && e.substr(e.size() - 5) == ":step") steps.push_back(e);
  EXPECT_EQ(steps, (std::vector<std::string>{"a:step", "b:step", "c:step"}));
}

TEST_F(FrameTest, RoomFileOrderIsCreationOrder) {
  mv::RoomData room = enginetest::emptyRoom("room_orden");
  // Each probe's x holds its place in the file, so the loop below can read the creation order back
  // from the positions.
  for (int i = 0; i < 5; ++i) room.instances.push_back({"t_probe", double(i), 0});
  g.w().startRoom(room);
  auto all = g.w().all("t_probe");
  ASSERT_EQ(all.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(all[size_t(i)]->x, i);
}

TEST_F(FrameTest, MadeInStepGetsCreateAtOnceEndStepNowAndStepNextFrame) {
  Probe* maker = makeProbe(g.w(), "t_probe", "maker");
  maker->step = [&](Probe& self) {
    // The maker's step runs again in the second frame. Without this check it would make a second
    // child under the same tag and spoil the last expectation.
    if (g.w().frameNumber() != 0) return;
    self.log("before");
    makeProbe(g.w(), "t_probe", "child");
    self.log("after");
  };
  take();
  g.run(1);
  auto log = take();
  // Gives the index of an entry's first occurrence; an entry that is absent gets log.size(), which
  // lies past every real index.
  auto pos = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
  EXPECT_LT(pos("maker:before"), pos("child:create"));
  EXPECT_LT(pos("child:create"), pos("maker:after"));
  EXPECT_EQ(only(log, "child"), (std::vector<std::string>{"create", "endstep", "draw", "gui"}));
  g.run(1);
  EXPECT_EQ(only(take(), "child"), (std::vector<std::string>{"step", "endstep", "draw", "gui"}));
}

TEST_F(FrameTest, DestroyRunsItsHandlerAtOnceAndNoLaterEventVisits) {
  Probe* victim = makeProbe(g.w(), "t_probe", "victim");
  // Priority -1 makes the killer step before the victim. The victim therefore dies before its own
  // step, and "destroy" is its one entry for the frame.
  Probe* killer = makeProbe(g.w(), "t_probe_first", "killer");
  killer->step = [&](Probe& self) {
    self.log("before");
    victim->destroy();
    // Reads the victim through its pointer after destroy(), so a destroyed instance has to stay in
    // memory at least until the running handler ends.
    EXPECT_FALSE(victim->alive());
    self.log("after");  // the handler that destroyed runs to its end
  };
  take();
  g.run(1);
  auto log = take();
  EXPECT_EQ(only(log, "victim"), (std::vector<std::string>{"destroy"}));
  auto pos = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
  EXPECT_LT(pos("killer:before"), pos("victim:destroy"));
  EXPECT_LT(pos("victim:destroy"), pos("killer:after"));
  EXPECT_EQ(g.w().count("t_probe"), 0);
  EXPECT_EQ(g.w().instanceCount(), 1);
}

TEST_F(FrameTest, SelfDestroyInStepStillEndsTheHandlerAndIsGoneFromQueries) {
  // A kind with a picture is needed here: the 32 x 32 block placed at (0, 0) would cover the point
  // (5, 5) if it were still found by collision queries.
  Probe* p = makeProbe(g.w(), "t_block", "self", 0, 0);
  p->step = [&](Probe& self) {
    self.destroy();
    self.destroy();  // a second call does nothing
    self.log("still-here");
    EXPECT_FALSE(g.w().exists("t_block"));
    EXPECT_EQ(g.w().collidePoint(5, 5, mv::kindId("t_block")), nullptr);
  };
  take();
  // The second frame shows that nothing comes late: after "still-here" there is no end step, draw
  // or further step.
  g.run(2);
  EXPECT_EQ(only(take(), "self"), (std::vector<std::string>{"step", "destroy", "still-here"}));
}

TEST_F(FrameTest, RoomChangeTakesEffectAtTheFramesEndAndLaterWritesReachTheNextRoom) {
  mv::RoomData next = enginetest::emptyRoom("room_siguiente");
  // The room makes this probe, not makeProbe, so it keeps the default tag and its create is logged
  // as "?:create".
  next.instances.push_back({"t_probe_first", 0, 0});
  g.w().defineRoom(next);
  Probe* a = makeProbe(g.w(), "t_probe_first", "a");
  makeProbe(g.w(), "t_probe", "b");
  a->step = [&](Probe& self) {
    g.w().gotoRoom("room_siguiente");
    g.state().set("despues", 7);  // written after the request, in the same event
    self.log(g.w().roomName());
    EXPECT_TRUE(g.w().roomChangePending());
  };
  take();
  g.run(1);
  auto log = take();
  // Every later event of the frame still ran in the old room; then every instance ended.
  EXPECT_EQ(only(log, "a"), (std::vector<std::string>{"step", "room_t", "endstep", "draw", "gui", "roomend"}));
  EXPECT_EQ(only(log, "b"), (std::vector<std::string>{"step", "endstep", "draw", "gui", "roomend"}));
  EXPECT_EQ(log.back(), "?:create");  // the next room's instance, made at the frame's end
  EXPECT_EQ(g.w().roomName(), "room_siguiente");
  EXPECT_FALSE(g.w().roomChangePending());
  EXPECT_EQ(g.state().get("despues"), 7);
  EXPECT_EQ(g.w().instanceCount(), 1);
}

TEST_F(FrameTest, ShutdownGivesEveryInstanceItsRoomEnd) {
  makeProbe(g.w(), "t_probe", "a");
  Probe* b = makeProbe(g.w(), "t_probe", "b");
  // Destroyed before take(), so its destroy entry is dropped and the log after shutdown shows that
  // an instance already gone gets no room end.
  b->destroy();
  take();
  g.w().shutdown();
  EXPECT_EQ(take(), (std::vector<std::string>{"a:roomend"}));
  EXPECT_EQ(g.w().instanceCount(), 0);
}

}  // namespace

namespace {

TEST_F(FrameTest, StartingARoomFromAnEventWaitsForTheFramesEnd) {
  mv::RoomData next = enginetest::emptyRoom("room_desde_evento");
  Probe* a = makeProbe(g.w(), "t_probe", "a");
  a->step = [&](Probe& self) {
    // Outside events, as in SetUp, startRoom acts at once. Called from a step it must behave like
    // gotoRoom: the name logged next is still "room_t", and the end step and drawing still run
    // there.
    g.w().startRoom(next);  // the handler goes on in the old room
    self.log(g.w().roomName());
  };
  take();
  g.run(1);
  EXPECT_EQ(only(take(), "a"), (std::vector<std::string>{"step", "room_t", "endstep", "draw", "gui", "roomend"}));
  EXPECT_EQ(g.w().roomName(), "room_desde_evento");
}

}  // namespace
