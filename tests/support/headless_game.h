// A whole game on the headless platform, for scenario tests: a world with a recording
// renderer, silent audio and local services, its saved game in a fresh temporary folder.
#pragma once

#include <memory>
#include <string>

#include "engine/world.h"
#include "platform/headless/headless.h"

namespace mvtest {

struct HeadlessGame {
  explicit HeadlessGame(uint64_t seed = 1, std::string saveDir = "");
  mv::RecordingRenderer renderer;
  mv::SilentAudio audio;
  std::unique_ptr<mv::LocalServices> services;
  std::unique_ptr<mv::World> world;
  std::string saveDir;

  mv::World& w() { return *world; }
  mv::GameState& state() { return world->state; }
  // Runs n frames.
  void run(int frames = 1);
  // Keyboard: down now (pressed in the next frame), up now.
  void keyDown(int code) { world->input.keyDown(code); }
  void keyUp(int code) { world->input.keyUp(code); }
  // Down, one frame, up.
  void tapKey(int code);
  // Pointer press and release at an interface point, one frame each.
  void click(double x, double y);
};

}  // namespace mvtest
