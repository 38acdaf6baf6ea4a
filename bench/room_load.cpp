// Loading a level room: reading its file and creating its instances, from the start of the
// room to its first frame. Every numbered and wave room, median of its repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "platform/headless/headless.h"

namespace {

// Registers one benchmark per room name and times World::startRoom on a single world that they
// share, so a load also replaces the room left by the one before. main loads the assets and
// finalizes the kinds first; the world itself is built when the first benchmark calls game().
constexpr int kLevels = 200;
constexpr int kWaveRooms = 4;
constexpr int kIterations = 9;
constexpr int kRepetitions = 5;

// The world holds pointers to the other members. It is declared last and so destroyed first, while
// they still exist.
struct Headless {
  mv::RecordingRenderer renderer;
  mv::SilentAudio audio;
  std::string dir = (std::filesystem::temp_directory_path() / "miravela-bench").string();
  std::unique_ptr<mv::LocalServices> services;
  std::unique_ptr<mv::World> world;
  Headless() {
    std::filesystem::create_directories(dir);
    services = std::make_unique<mv::LocalServices>(dir + "/services.ini");
    world = std::make_unique<mv::World>(mv::Platform{&renderer, &audio, services.get()}, dir, 1);
  }
};

Headless& game() {
  static Headless g;
  return g;
}

std::string roomName(int n) {
  char buf[32];
  // Numbers past kLevels are wave rooms: 200 gives room_nivel200, 201 gives room_especial01.
  if (n <= kLevels) std::snprintf(buf, sizeof buf, "room_nivel%03d", n);
  else std::snprintf(buf, sizeof buf, "room_especial%02d", n - kLevels);
  return buf;
}

void loadRoom(benchmark::State& state, std::string name) {
  mv::World& w = *game().world;
  for (auto _ : state) {
    bool ok = w.startRoom(name);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("room does not load");
  }
}

}  // namespace

int main(int argc, char** argv) {
  mv::loadDefaultAssets();
  mv::KindRegistry::global().finalize();
  // Registration has to come before the run. Each room gets 9 loads in each of 5 repetitions, 45
  // timed loads.
  for (int n = 1; n <= kLevels + kWaveRooms; ++n)
    benchmark::RegisterBenchmark(roomName(n).c_str(), loadRoom, roomName(n))
        ->Iterations(kIterations)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
