// Timers fire after exactly the frames they were given, whoever sets them and in whichever
// event, and stop for good when their instance goes.
#include <gtest/gtest.h>

#include "engine_probe.h"
#include "support/headless_game.h"

namespace {

using enginetest::eventLog;
using enginetest::makeProbe;
using enginetest::Probe;

struct TimerTest : ::testing::Test {
  mvtest::HeadlessGame g;
  void SetUp() override {
    g.w().startRoom(enginetest::emptyRoom());
    eventLog().clear();
  }
  // Frame numbers (0-based, counted from now) in which `tag` logged `event`.
  std::vector<uint64_t> firings(int frames, const std::string& entry) {
    std::vector<uint64_t> out;
    for (int f = 0; f < frames; ++f) {
      eventLog().clear();
      uint64_t n = g.w().frameNumber();
      g.run(1);
      for (const auto& e : eventLog())
        if (e == entry) out.push_back(n);
    }
    return out;
  }
};

TEST_F(TimerTest, FiresAfterExactlyNFramesFromEveryPlaceItCanBeSet) {
  for (int n : {1, 2, 5, 30}) {
    SCOPED_TRACE(n);
    // Set between frames (start-up code, tests): fires in the n-th frame from now.
    Probe* outside = makeProbe(g.w(), "t_probe", "outside");
    outside->setTimer(3, n);
    // Set in its own create event during a step: counts from the next frame.
    Probe* maker = makeProbe(g.w(), "t_probe", "maker");
    uint64_t start = g.w().frameNumber();
    maker->step = [&, n](Probe&) {
      if (g.w().frameNumber() != start) return;
      Probe* c = makeProbe(g.w(), "t_probe", "created");
      c->setTimer(0, n);
    };
    // Set by the timer of an instance earlier in the order, for an instance later in it.
    Probe* early = makeProbe(g.w(), "t_probe_first", "early");
    Probe* late = makeProbe(g.w(), "t_probe", "late");
    early->setTimer(0, 1);
    early->timer = [&, n](Probe&) { late->setTimer(1, n); };
    // Set by its own earlier timer, for a later timer of the same instance.
    Probe* own = makeProbe(g.w(), "t_probe", "own");
    own->setTimer(0, 1);
    own->timer = [n, once = true](Probe& self) mutable {
      if (once) self.setTimer(5, n);  // from timer 0's event
      once = false;
    };

    std::vector<std::string> entries = {"outside:timer3", "created:timer0", "late:timer1", "own:timer5"};
    std::map<std::string, std::vector<uint64_t>> seen;
    for (int f = 0; f < n + 4; ++f) {
      eventLog().clear();
      uint64_t now = g.w().frameNumber();
      g.run(1);
      for (const auto& e : eventLog()) seen[e].push_back(now - start);
    }
    EXPECT_EQ(seen["outside:timer3"], (std::vector<uint64_t>{uint64_t(n - 1)}));
    EXPECT_EQ(seen["created:timer0"], (std::vector<uint64_t>{uint64_t(n)}));
    EXPECT_EQ(seen["late:timer1"], (std::vector<uint64_t>{uint64_t(n)}));
    EXPECT_EQ(seen["own:timer5"], (std::vector<uint64_t>{uint64_t(n)}));
    g.w().startRoom(enginetest::emptyRoom());
  }
}

TEST_F(TimerTest, ARestartingTimerKeepsItsPeriod) {
  Probe* p = makeProbe(g.w(), "t_probe", "p");
  p->setTimer(2, 30);
  p->timer = [](Probe& self) { self.setTimer(2, 30); };
  auto f = firings(100, "p:timer2");
  EXPECT_EQ(f, (std::vector<uint64_t>{29, 59, 89}));
}

TEST_F(TimerTest, StopsForGoodWhenItsInstanceGoesOrIsStopped) {
  Probe* doomed = makeProbe(g.w(), "t_probe", "doomed");
  doomed->setTimer(0, 3);
  Probe* stopped = makeProbe(g.w(), "t_probe", "stopped");
  stopped->setTimer(0, 3);
  Probe* killer = makeProbe(g.w(), "t_probe_first", "killer");
  // Both due in the same frame: the earlier one's timer removes and stops the later ones.
  killer->setTimer(0, 3);
  killer->timer = [&](Probe&) {
    doomed->destroy();
    stopped->setTimer(0, 0);
  };
  EXPECT_EQ(firings(6, "doomed:timer0").size(), 0u);
  eventLog().clear();
  g.run(5);
  for (const auto& e : eventLog()) EXPECT_EQ(e.find("stopped:timer"), std::string::npos) << e;

  // A timer still running when its room ends never fires in the next room.
  Probe* leaver = makeProbe(g.w(), "t_probe", "leaver");
  leaver->setTimer(0, 2);
  g.w().startRoom(enginetest::emptyRoom("room_otra"));
  eventLog().clear();
  g.run(5);
  for (const auto& e : eventLog()) EXPECT_EQ(e.find("leaver:"), std::string::npos) << e;
}

}  // namespace
