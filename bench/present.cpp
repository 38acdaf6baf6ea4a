// The game in a window, played by a script of held keys, as the player sees it: pictures
// presented a second, logic frames a second, the processor time the game takes (all its
// threads, in cores) and its peak memory. Run it under a display, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench_present --scene city --size 1920x1080
// Scenes: menu, city, map, level150, wave4. --seconds N measures for N seconds after one of
// warm-up; --direct draws and presents each logic frame once, straight onto the window (the
// loop before pictures were shown between frames), for comparison.
// --shots DIR also writes the first pictures after the warm-up there (picture_NN.png), to look
// at. bench/present.sh runs every scene at both sizes.
#include <cstdio>

#ifdef MV_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/present/frame_loop.h"
#include "platform/present/frame_recorder.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_screen.h"

namespace {

using mv::present::kSecond;

constexpr double kWarmUp = 1;         // s before measuring
constexpr double kTurnEvery = 2;      // s a run in one direction lasts
constexpr double kJumpEvery = 0.9;    // s between jumps
constexpr double kJumpHeld = 0.15;    // s a jump key is held
constexpr double kStrongHeroine = 1e9;  // health and shield: she lives through the run
constexpr int kMmapThreshold = 256 * 1024;  // as the game sets it
constexpr int kShots = 12;                  // pictures written with --shots

struct Scene {
  const char* name;
  const char* room;
  std::vector<std::pair<const char*, double>> state;
  SDL_Keycode forward, back, jump;  // 0: none
};

const std::vector<std::pair<const char*, double>> kLevelRun = {
    {"saludactual", kStrongHeroine}, {"maxsalud", kStrongHeroine}, {"escudoactual", kStrongHeroine},
    {"maxescudo", kStrongHeroine},   {"municionactual", 6},        {"municionmaxima", 6},
    {"nivel040", 1},                 {"sonidoactivado", 1},        {"musicaactivada", 1},
    {"muerte", 0},                   {"misioncompletada", 0}};

std::vector<Scene> scenes() {
  auto with = [](std::vector<std::pair<const char*, double>> more) {
    auto all = kLevelRun;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  return {
      {"menu", "room_menu_principal", {}, 0, 0, 0},
      {"city", "room_ciudad", with({{"tutorialacabado", 1}, {"xciudad", 2000}, {"yciudad", 2458}}), SDLK_d, SDLK_a,
       SDLK_w},
      {"map", "room_mapa", with({{"tutorialacabado", 1}, {"xmapa", 640}, {"ymapa", 728}}), SDLK_RIGHT, SDLK_DOWN, 0},
      {"level150", "room_nivel150", with({{"mapaseleccionado", 150}, {"monedas", 40}, {"dificultad", 12}}),
       SDLK_d, SDLK_a, SDLK_w},
      {"wave4", "room_especial04",
       with({{"mapaseleccionado", 2004}, {"dificultad", 1}, {"nivelespecial04", 0}}), SDLK_d, SDLK_a, SDLK_w},
  };
}

struct Options {
  std::string scene = "level150";
  int width = 1280, height = 720;
  double seconds = 10;
  bool direct = false;
  std::string shots;
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--scene" && more) o->scene = argv[++i];
    else if (a == "--size" && more && std::sscanf(argv[++i], "%dx%d", &o->width, &o->height) == 2) continue;
    else if (a == "--seconds" && more) o->seconds = std::atof(argv[++i]);
    else if (a == "--direct") o->direct = true;
    else if (a == "--shots" && more) o->shots = argv[++i];
    else return false;
  }
  return o->seconds > 0;
}

void pushKey(SDL_Keycode key, bool down) {
  if (key == 0) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// The player: runs one way, then the other, jumping now and then.
class Player {
 public:
  explicit Player(const Scene& s) : scene_(s) {}
  void at(double seconds) {
    SDL_Keycode run = int(seconds / kTurnEvery) % 2 == 0 ? scene_.forward : scene_.back;
    if (run != running_) {
      pushKey(running_, false);
      pushKey(run, true);
      running_ = run;
    }
    bool jump = std::fmod(seconds, kJumpEvery) < kJumpHeld;
    if (jump != jumping_) pushKey(scene_.jump, jump);
    jumping_ = jump;
  }

 private:
  const Scene& scene_;
  SDL_Keycode running_ = 0;
  bool jumping_ = false;
};

// Pictures as they were presented, kept (writing them as they come would slow the loop down)
// and written to DIR/picture_NN.png at the end.
class Shots {
 public:
  ~Shots() {
    for (SDL_Surface* s : kept_) SDL_FreeSurface(s);
  }
  void keep(mv::sdl::SdlPlatform& platform) {
    if (SDL_Surface* s = platform.readFrame()) kept_.push_back(s);
  }
  int count() const { return int(kept_.size()); }
  void write(const std::string& dir) const {
    for (size_t n = 0; n < kept_.size(); ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "/picture_%02zu.png", n);
      IMG_SavePNG(kept_[n], (dir + name).c_str());
    }
  }

 private:
  std::vector<SDL_Surface*> kept_;
};

double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double seconds(int64_t ns) { return double(ns) / double(kSecond); }

// The loop before pictures came between frames: each logic frame drawn onto the window and
// presented once, 30 a second.
class DirectLoop {
 public:
  DirectLoop(mv::World& world, mv::sdl::SdlPlatform& platform) : world_(world), platform_(platform) {}
  template <class Each, class Shown>
  void run(Each&& each, Shown&& shown) {
    mv::present::SteadyClock clock;
    int64_t start = clock.now();
    for (long frame = 0;; ++frame) {
      if (!each(frames, pictures) || !platform_.pumpEvents(world_.input)) return;
      world_.frame();
      platform_.present();
      ++frames, ++pictures;
      shown();
      int64_t next = start + (frame + 1) * kSecond / mv::kFramesPerSecond;
      if (next > clock.now()) clock.sleepUntil(next);
    }
  }
  long frames = 0, pictures = 0;

 private:
  mv::World& world_;
  mv::sdl::SdlPlatform& platform_;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, &opt)) {
    std::fprintf(stderr, "usage: bench_present [--scene NAME] [--size WxH] [--seconds N] [--direct] [--shots DIR]\n");
    return 2;
  }
  const Scene* scene = nullptr;
  static const std::vector<Scene> all = scenes();
  for (const Scene& s : all)
    if (opt.scene == s.name) scene = &s;
  if (!scene) {
    std::fprintf(stderr, "bench_present: no scene %s\n", opt.scene.c_str());
    return 2;
  }
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mv::loadDefaultAssets();
  mv::KindRegistry::global().finalize();
  mv::sdl::SdlPlatform platform;
  std::string error;
  if (!platform.open({opt.width, opt.height}, &error)) {
    std::fprintf(stderr, "bench_present: %s\n", error.c_str());
    return 1;
  }
  std::string dir = (std::filesystem::temp_directory_path() / ("bench_present_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  mv::LocalServices services(dir + "/services.ini");
  mv::present::FrameRecorder recorder(platform.renderer());
  mv::Renderer* drawTo = opt.direct ? static_cast<mv::Renderer*>(&platform.renderer()) : &recorder;
  mv::World world(mv::Platform{drawTo, &platform.audio(), &services}, dir, 7);
  for (const auto& [name, value] : scene->state) world.state.set(name, value);
  if (!world.startRoom(scene->room)) return 1;

  Player player(*scene);
  mv::present::SteadyClock clock;
  const int64_t begun = clock.now();
  int64_t measuredFrom = 0;
  long framesFrom = 0, picturesFrom = 0;
  double cpuFrom = 0;
  bool measuring = false;
  // Called before each reading of the events: plays, and starts and ends the measure.
  auto each = [&](long frames, long pictures) {
    double at = seconds(clock.now() - begun);
    player.at(at);
    if (!measuring && at >= kWarmUp) {
      measuring = true;
      measuredFrom = clock.now();
      framesFrom = frames;
      picturesFrom = pictures;
      cpuFrom = processorSeconds();
    }
    return at < kWarmUp + opt.seconds;
  };
  Shots shots;
  auto shown = [&] {
    if (measuring && !opt.shots.empty() && shots.count() < kShots) shots.keep(platform);
  };
  long frames = 0, pictures = 0;
  if (opt.direct) {
    DirectLoop loop(world, platform);
    loop.run(each, shown);
    frames = loop.frames;
    pictures = loop.pictures;
  } else {
    mv::sdl::WindowScreen screen(platform);
    mv::present::FrameLoop::Hooks hooks;
    mv::present::FrameLoop* running = nullptr;
    bool go = true;
    hooks.beforeEvents = [&] { go = each(running->stats().frames, running->stats().pictures); };
    hooks.afterFrame = [&] { return go; };
    hooks.afterPicture = shown;
    mv::present::FrameLoop loop(world, recorder, screen, clock, hooks);
    running = &loop;
    loop.run();  // to the first logic frame past the time
    frames = loop.stats().frames;
    pictures = loop.stats().pictures;
  }
  double wall = seconds(clock.now() - measuredFrom);
  double cpu = processorSeconds() - cpuFrom;
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("%-9s %4dx%-4d %-6s %6.1f pictures/s %5.1f frames/s %5.3f cores  peak %ld MB  (room %s)\n",
              scene->name, opt.width, opt.height, opt.direct ? "direct" : "loop", double(pictures - picturesFrom) / wall,
              double(frames - framesFrom) / wall, cpu / wall, u.ru_maxrss / 1024, world.roomName().c_str());
  world.shutdown();
  std::filesystem::remove_all(dir);
  if (!opt.shots.empty()) shots.write(opt.shots);
  return 0;
}
#else
int main() {
  std::fprintf(stderr, "bench_present: built without the SDL front end\n");
  return 1;
}
#endif
