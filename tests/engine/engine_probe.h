// Probes for the runtime's tests: instances that write every event they see into one log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace enginetest {

// The shared log of the current test ("tag:event" entries).
std::vector<std::string>& eventLog();

// A probe logs its events under its tag; hooks let a test act inside an event.
struct Probe : mv::Instance {
  std::string tag = "?";
  std::function<void(Probe&)> create, step, endStep, timer, destroyed, roomEnd;
  std::function<void(Probe&, int)> key;
  void log(const std::string& what) { eventLog().push_back(tag + ":" + what); }
  void onCreate() override { log("create"); if (create) create(*this); }
  void onTimer(int i) override { log("timer" + std::to_string(i)); if (timer) timer(*this); }
  void onKeyPressed(int code) override { log("key" + std::to_string(code)); if (key) key(*this, code); }
  void onPointerPressed() override { log("press"); }
  void onPointerReleased() override { log("release"); }
  void onPointerLeft() override { log("left"); }
  void onStep() override { log("step"); if (step) step(*this); }
  void onAnimationEnd() override { log("animend"); }
  void onEndStep() override { log("endstep"); if (endStep) endStep(*this); }
  void onDraw() override { log("draw"); drawSelf(); }
  void onDrawGui() override { log("gui"); }
  void onDestroy() override { log("destroy"); if (destroyed) destroyed(*this); }
  void onRoomEnd() override { log("roomend"); if (roomEnd) roomEnd(*this); }
};

// Kinds of probes registered for the tests:
//   t_probe (no picture), t_probe_first (step priority -1), t_probe_anim (spr_test_anim),
//   t_block (spr_test_block, static) with child t_block_child (not static),
//   t_mover (spr_test_centre), t_ghost (spr_test_nobox), t_button (room pointer button),
//   t_gui_button (interface pointer button).
Probe* makeProbe(mv::World& w, const char* kind, const std::string& tag, double x = 0, double y = 0);

// An empty 2560 x 1440 room named `name`.
mv::RoomData emptyRoom(const std::string& name = "room_t");

}  // namespace enginetest
