/*
 * Wires a world to the headless platform and steps it frame by frame, feeding input between
 * frames.
 */
#include "support/headless_game.h"

#include "support/fixtures.h"

namespace mvtest {

HeadlessGame::HeadlessGame(uint64_t seed, std::string dir) : saveDir(dir.empty() ? tempDir() : std::move(dir)) {
  services = std::make_unique<mv::LocalServices>(saveDir + "/services.ini");
  // Platform carries a raw pointer to the services, so they are built before the world.
  mv::Platform p{&renderer, &audio, services.get()};
  world = std::make_unique<mv::World>(p, saveDir, seed);
}

void HeadlessGame::run(int frames) {
  for (int i = 0; i < frames; ++i) world->frame();
}

void HeadlessGame::tapKey(int code) {
  world->input.keyDown(code);
  run(1);
  // No frame follows, so the release waits for the next run.
  world->input.keyUp(code);
}

void HeadlessGame::click(double x, double y) {
  world->input.mouseDown(x, y);
  run(1);
  world->input.mouseUp(x, y);
  run(1);
}

}  // namespace mvtest
