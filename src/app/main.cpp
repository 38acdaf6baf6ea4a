// The game on the desktop: a window, sound, and the fixed 30-frames-a-second loop.
//   miravela [--room NAME] [--frames N] [--save-dir DIR] [--timing]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <thread>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_services_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstRoom = "room_lanzador";
constexpr const char* kMapRoom = "room_mapa";  // where a controller's buttons travel and close
constexpr auto kFrameTime = std::chrono::microseconds(1000000 / mv::kFramesPerSecond);
constexpr int kMmapThreshold = 256 * 1024;
constexpr auto kMaxLag = std::chrono::milliseconds(250);  // after a stall, the clock starts over

struct Options {
  std::string room = kFirstRoom;
  long frames = 0;  // 0: until the window closes
  std::string saveDir;
  bool timing = false;
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--room" && hasValue) o->room = argv[++i];
    else if (a == "--frames" && hasValue) o->frames = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--save-dir" && hasValue) o->saveDir = argv[++i];
    else if (a == "--timing") o->timing = true;
    else return false;
  }
  return true;
}

// Keeps a list screen of the game services up until a key, a click or a touch; the game
// waits meanwhile. False when the window was closed.
bool showServicesScreen(mv::sdl::SdlPlatform& platform, mv::World& world, mv::sdl::ServicesScreen& screen,
                        mv::sdl::ServicesScreen::Kind kind) {
  screen.draw(platform.renderer(), kind);
  mv::Input scratch;  // the game does not see what closes the screen
  for (;;) {
    platform.present();
    std::this_thread::sleep_for(kFrameTime);
    if (!platform.pumpEvents(scratch)) return false;
    scratch.beginFrame();
    bool any = scratch.pointerPressed();
    for (int code = 0; code < mv::key::Count && !any; ++code) any = scratch.pressed(code);
    if (any) break;
  }
  world.input.releaseAll();
  return true;
}

mv::sdl::Gamepads::Layout gamepadLayout(const mv::World& world) {
  return world.roomName() == kMapRoom ? mv::sdl::Gamepads::Layout::Map : mv::sdl::Gamepads::Layout::Play;
}

uint64_t clockSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^ uint64_t(Clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
  auto start = Clock::now();
  // The pictures pass through large temporary buffers at start-up: give them back to the
  // system when freed rather than keeping them in the heap.
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  Options opt;
  if (!parse(argc, argv, &opt)) {
    std::fprintf(stderr, "usage: miravela [--room NAME] [--frames N] [--save-dir DIR] [--timing]\n");
    return 2;
  }
  mv::loadDefaultAssets();
  mv::KindRegistry::global().finalize();

  mv::sdl::SdlPlatform platform;
  std::string error;
  if (!platform.open({}, &error)) {
    std::fprintf(stderr, "miravela: %s\n", error.c_str());
    return 1;
  }
  std::string saveDir = opt.saveDir.empty() ? mv::defaultSaveDir() : opt.saveDir;
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  mv::LocalServices services(saveDir + "/services.ini");
  mv::World world(mv::Platform{&platform.renderer(), &platform.audio(), &services}, saveDir, clockSeed());
  // A room that cannot be loaded (here or later) ends the game: the engine names the file and
  // the fault, pending saves are stored, and the exit status says it failed.
  world.startRoom(opt.room);

  mv::sdl::ServicesScreen servicesScreen(services);
  double busyMs = 0, worstMs = 0;
  long framesRun = 0;
  auto next = Clock::now();
  for (long frame = 0; (opt.frames == 0 || frame < opt.frames) && !world.quitRequested; ++frame) {
    platform.gamepads().setLayout(gamepadLayout(world), world.input);
    if (!platform.pumpEvents(world.input)) break;
    auto begun = Clock::now();
    world.frame();
    platform.present();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
    busyMs += ms;
    worstMs = std::max(worstMs, ms);
    ++framesRun;
    if (frame == 0 && opt.timing) {
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      auto pictures = platform.pictureMemory();
      std::fprintf(stderr, "miravela: first frame presented after %.1f ms (%s, %d textures, %.1f MB of pictures)\n",
                   ms, platform.onGpu() ? "GPU" : "software", pictures.textures, double(pictures.bytes) / (1 << 20));
    }
    if (world.quitRequested) break;
    if (auto kind = servicesScreen.requested(); kind != mv::sdl::ServicesScreen::Kind::None) {
      if (!showServicesScreen(platform, world, servicesScreen, kind)) break;
      next = Clock::now();
    }
    next += kFrameTime;
    auto now = Clock::now();
    if (now > next + kMaxLag) next = now;
    else if (next > now) std::this_thread::sleep_until(next);
  }
  if (opt.timing && framesRun > 0)
    std::fprintf(stderr, "miravela: %ld frames, %.2f ms a frame on average, %.2f ms at most\n", framesRun,
                 busyMs / double(framesRun), worstMs);
  // Closing the window ends the game cleanly: pending saves are stored first.
  world.shutdown();
  return world.roomError().empty() ? 0 : 1;
}
