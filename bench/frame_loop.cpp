// The frame loop on a synthetic level: 300 static floors (ground, walls and ledges) and 50
// walkers that fall and run with pixel-stepped collisions, as the heroine and the enemies do.
// Reports game frames per second on one core (the game needs 30).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/assets.h"
#include "engine/world.h"

namespace {

constexpr int kFloors = 300;
constexpr int kWalkers = 50;
constexpr double kFloorSize = 64;
constexpr double kRoomWidth = 200 * kFloorSize;
constexpr double kGroundY = 1300;
constexpr double kGravity = 1.5;
constexpr double kMaxFall = 30;
constexpr double kRunSpeed = 9;

int floorKind() {
  static const int k = mv::kindId("bench_suelo");
  return k;
}

// Runs and falls; turns at walls; steps one pixel at a time into what it would meet.
struct Walker : mv::Instance {
  double hsp = kRunSpeed, vsp = 0;
  void onStep() override {
    if (placeMeeting(x + hsp, y, floorKind())) {
      double dir = hsp > 0 ? 1 : -1;
      while (!placeMeeting(x + dir, y, floorKind())) x += dir;
      hsp = -hsp;
    } else {
      x += hsp;
    }
    vsp = std::min(vsp + kGravity, kMaxFall);
    if (placeMeeting(x, y + vsp, floorKind())) {
      double dir = vsp > 0 ? 1 : -1;
      while (!placeMeeting(x, y + dir, floorKind())) y += dir;
      vsp = dir > 0 ? -20 : 0;  // bounce off the ground to keep everyone moving
    } else {
      y += vsp;
    }
  }
};

void addPictures() {
  if (mv::spriteId("spr_bench_floor") >= 0) return;
  mv::SpriteInfo floor;
  floor.name = "spr_bench_floor";
  floor.width = floor.height = int(kFloorSize);
  floor.hasBox = true;
  floor.boxRight = floor.boxBottom = kFloorSize;
  mv::assets().sprites.add(floor);
  mv::SpriteInfo walker;
  walker.name = "spr_bench_walker";
  walker.width = 32;
  walker.height = 64;
  walker.frames = 4;
  walker.speed = 0.25;
  walker.originX = 16;
  walker.originY = 32;
  walker.hasBox = true;
  walker.boxLeft = 4;
  walker.boxRight = 28;
  walker.boxTop = 2;
  walker.boxBottom = 64;
  mv::assets().sprites.add(walker);
}

MV_REGISTER([](mv::KindRegistry& r) {
  r.add({.name = "bench_suelo", .sprite = "spr_bench_floor", .isStatic = true});
  r.add<Walker>({.name = "bench_walker", .sprite = "spr_bench_walker", .depth = -5});
});

mv::RoomData syntheticRoom() {
  mv::RoomData room;
  room.name = "room_bench";
  room.width = kRoomWidth;
  room.height = 1440;
  room.followKind = "bench_walker";
  int made = 0;
  // The ground: 200 floors side by side.
  for (int i = 0; i < 200; ++i, ++made) room.instances.push_back({"bench_suelo", i * kFloorSize, kGroundY});
  // Walls every 1600 px, three floors high.
  for (int w = 0; made < 240; ++w)
    for (int h = 1; h <= 3 && made < 240; ++h, ++made)
      room.instances.push_back({"bench_suelo", 800 + w * 1600.0, kGroundY - h * kFloorSize});
  // Ledges in the air.
  for (int i = 0; made < kFloors; ++i, ++made)
    room.instances.push_back({"bench_suelo", 300 + i * 211.0, 900 + (i % 5) * 60.0});
  for (int i = 0; i < kWalkers; ++i) room.instances.push_back({"bench_walker", 100 + i * 250.0, 600 + (i % 7) * 40.0});
  return room;
}

void BM_FrameLoop(benchmark::State& state) {
  mv::loadDefaultAssets();
  addPictures();
  mv::KindRegistry::global().finalize();
  mv::World world(mv::Platform{}, "", 1);
  world.startRoom(syntheticRoom());
  for (int i = 0; i < 60; ++i) world.frame();  // settle onto the ground
  int64_t frames = 0;
  for (auto _ : state) {
    world.frame();
    ++frames;
  }
  state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["instances"] = double(world.instanceCount());
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
