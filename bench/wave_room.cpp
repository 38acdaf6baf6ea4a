// The frame loop on the wave test room with 40 wave enemies alive around the heroine:
// walking, falling, turning at walls, attacking her, drawing their bars. Reports frames per
// second (items_per_second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kEnemies = 40;
constexpr double kFirstX = 200, kSpacing = 80, kY = 1216;

struct WaveRoom {
  mv::NullRenderer renderer;
  mv::SilentAudio audio;
  mv::LocalServices services;
  std::unique_ptr<mv::World> world;

  explicit WaveRoom(const std::string& dir) : services(dir + "/services.ini") {
    world = std::make_unique<mv::World>(mv::Platform{&renderer, &audio, &services}, dir, 7);
    mv::GameState& s = world->state;
    s.set("sonidoactivado", 1);
    s.set("dificultad", 1);
    s.set("nivel", 50);
    s.set("maxescudo", 1e12);
    s.set("escudoactual", 1e12);
    s.set("saludactual", 1000);
    s.set("muerte", 0);
    s.set("nivelespecial01", 0);
    if (!world->startRoom("room_prueba_oleada")) std::abort();
    s.set("enemigosrestantes", 1e9);  // the wave is never beaten while we measure
    for (int i = 0; i < kEnemies; ++i) world->create("zombie_especial", kFirstX + kSpacing * i, kY);
  }
  // Keeps exactly kEnemies alive: the controller sends in a few more now and then.
  void trim() {
    static const int kind = mv::kindId("zombie_especial");
    int extra = world->count(kind) - kEnemies;
    if (extra <= 0) return;
    auto all = world->all(kind);
    for (int i = 0; i < extra; ++i) all[all.size() - 1 - size_t(i)]->destroy();
  }
};

void BM_WaveRoomFrame(benchmark::State& state) {
  mv::loadDefaultAssets();
  mv::KindRegistry::global().finalize();
  std::string dir = std::filesystem::temp_directory_path().string() + "/miravela-bench-wave";
  std::filesystem::create_directories(dir);
  WaveRoom room(dir);
  for (int i = 0; i < 60; ++i) room.world->frame();  // past the fade-in, the HUD built
  for (auto _ : state) {
    room.world->frame();
    room.trim();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["enemies"] = double(room.world->count("zombie_especial"));
  state.counters["instances"] = double(room.world->instanceCount());
  room.world->shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WaveRoomFrame)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
