// The heroine's move at saved run and jump speeds from the shop's to the largest finite ones,
// in the first level room: D held for a frame, then A, then W, the frames a saved speed
// makes longest (she leaves the room at once and comes back). Reports the time of those
// three frames, and of a run of 520 frames with the keys changing every few frames.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kSettleFrames = 60;  // past the fade-in, standing on the ground
constexpr int kRunFrames = 520;
constexpr int kKeyPeriod = 7;      // frames between key changes in the long run

const double kSpeeds[] = {1, 10, 1e8, 1e9, DBL_MAX};

struct Level {
  mv::NullRenderer renderer;
  mv::SilentAudio audio;
  std::string dir;
  std::unique_ptr<mv::LocalServices> services;
  std::unique_ptr<mv::World> world;

  explicit Level(double extra) {
    dir = std::filesystem::temp_directory_path().string() + "/miravela-bench-speed";
    std::filesystem::create_directories(dir);
    services = std::make_unique<mv::LocalServices>(dir + "/services.ini");
    world = std::make_unique<mv::World>(mv::Platform{&renderer, &audio, services.get()}, dir, 7);
    mv::GameState& s = world->state;
    s.set("dificultad", 1);
    s.set("nivel", 50);
    s.set("extraspeed", extra);
    s.set("extrasalto", extra);
    if (!world->startRoom("room_nivel001")) std::abort();
    for (int i = 0; i < kSettleFrames; ++i) world->frame();
  }
  ~Level() {
    world->shutdown();
    std::filesystem::remove_all(dir);
  }
  void frameWith(int held) {
    for (int code : {mv::key::A, mv::key::D, mv::key::W}) {
      if (code == held) world->input.keyDown(code);
      else world->input.keyUp(code);
    }
    world->frame();
  }
};

void prepare() {
  static bool done = false;
  if (done) return;
  mv::loadDefaultAssets();
  mv::KindRegistry::global().finalize();
  done = true;
}

// Times `frames` of a fresh level (its loading left out of the time).
template <class Frames>
void timeFrames(benchmark::State& state, Frames&& frames) {
  prepare();
  double extra = kSpeeds[state.range(0)];
  for (auto _ : state) {
    Level level(extra);
    auto start = std::chrono::steady_clock::now();
    frames(level);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["extra"] = extra;
}

void BM_ThreeFrames(benchmark::State& state) {
  timeFrames(state, [](Level& level) {
    for (int key : {mv::key::D, mv::key::A, mv::key::W}) level.frameWith(key);
  });
}
BENCHMARK(BM_ThreeFrames)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_RunOf520Frames(benchmark::State& state) {
  timeFrames(state, [](Level& level) {
    const int keys[] = {mv::key::D, mv::key::A, mv::key::W, 0};
    for (int f = 0; f < kRunFrames; ++f) level.frameWith(keys[(f / kKeyPeriod) % 4]);
  });
}
BENCHMARK(BM_RunOf520Frames)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
