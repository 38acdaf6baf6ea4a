// The game on the desktop: a window, sound, and the loop: the logic's fixed 30 frames a second,
// shown at the display's refresh.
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
#include "platform/present/frame_loop.h"
#include "platform/present/frame_recorder.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_services_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFirstRoom = "room_lanzador";
constexpr const char* kMapRoom = "room_mapa";  // where a controller's buttons travel and close
constexpr auto kFrameTime = std::chrono::microseconds(1000000 / mv::kFramesPerSecond);
constexpr int kMmapThreshold = 256 * 1024;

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

double milliseconds(int64_t ns) { return double(ns) / 1e6; }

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
  // Each logic frame is drawn once, into the recorder; the loop shows it on the window.
  mv::present::FrameRecorder recorder(platform.renderer());
  mv::World world(mv::Platform{&recorder, &platform.audio(), &services}, saveDir, clockSeed());
  // A room that cannot be loaded (here or later) ends the game: the engine names the file and
  // the fault, pending saves are stored, and the exit status says it failed.
  world.startRoom(opt.room);

  mv::sdl::ServicesScreen servicesScreen(services);
  mv::sdl::WindowScreen screen(platform);
  mv::present::SteadyClock clock;
  mv::present::FrameLoop::Hooks hooks;
  hooks.beforeEvents = [&] { platform.gamepads().setLayout(gamepadLayout(world), world.input); };
  hooks.afterFrame = [&] {
    auto kind = servicesScreen.requested();
    return kind == mv::sdl::ServicesScreen::Kind::None || showServicesScreen(platform, world, servicesScreen, kind);
  };
  bool shown = false;
  hooks.afterPicture = [&] {
    if (shown || !opt.timing) return;
    shown = true;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto pictures = platform.pictureMemory();
    std::fprintf(stderr, "miravela: first frame presented after %.1f ms (%s, %d textures, %.1f MB of pictures)\n",
                 ms, platform.onGpu() ? "GPU" : "software", pictures.textures, double(pictures.bytes) / (1 << 20));
  };
  mv::present::FrameLoop loop(world, recorder, screen, clock, hooks);
  loop.run(opt.frames);
  const auto& st = loop.stats();
  if (opt.timing && st.frames > 0)
    std::fprintf(stderr,
                 "miravela: %ld frames, %.2f ms a frame on average, %.2f ms at most; %ld pictures, %.2f ms a picture\n",
                 st.frames, milliseconds(st.frameBusy) / double(st.frames), milliseconds(st.worstFrame), st.pictures,
                 milliseconds(st.pictureBusy) / double(std::max(1L, st.pictures)));
  // Closing the window ends the game cleanly: pending saves are stored first.
  world.shutdown();
  return world.roomError().empty() ? 0 : 1;
}
