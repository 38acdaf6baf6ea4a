// Drawing one frame at 1280 x 720 through SDL's software renderer: a backdrop and 999 more
// sprites of play (the heroine, enemies, coins, floors, a few mirrored and a few turned), and
// 50 strings of text. Median of the repetitions.
#include <benchmark/benchmark.h>

#ifdef MV_HAVE_SDL
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "platform/sdl/sdl_offscreen.h"

namespace {

// Builds one fixed scene, then times drawing it again and again on an offscreen renderer. Renderer
// and scene are function statics, so the repetitions share them and draw the same list. The assets
// must be loaded before the scene is made, because it stores sprite and font ids looked up by
// name. One untimed draw comes before the timed loop.
constexpr int kSprites = 1000;
constexpr int kTexts = 50;
// Both shares are cut from one roll in 0..1: below 0.2 a sprite is mirrored, above 0.98 it is
// turned, so no sprite is both.
constexpr double kMirroredShare = 0.2;
constexpr double kTurnedShare = 0.02;
constexpr int kRepetitions = 9;

const char* const kPictures[] = {
    "spr_miravela01_idle", "spr_miravela01_run", "spr_zombie01_run", "spr_gato01_run", "spr_explorador01_run",
    "spr_ninja01_run",     "spr_moneda",         "spr_suelo",        "spr_suelo2",      "spr_kunai",
    "spr_bala",            "spr_intro_cono",     "spr_boton_e",      "spr_gui_perfil",  "spr_edificio01",
};
const char* const kFonts[] = {"font_intro", "font_conversaciones", "font_nivel", "font_perfil"};

struct Draw {
  int sprite;
  double frame, x, y, xscale, rotation;
};
struct Text {
  int font;
  std::string text;
  double x, y;
};

struct Scene {
  int backdrop = -1;
  std::vector<Draw> draws;
  std::vector<Text> texts;
};

Scene makeScene() {
  Scene s;
  s.backdrop = mv::spriteId("spr_back01");
  std::vector<int> pictures;
  for (const char* name : kPictures)
    if (mv::spriteId(name) >= 0) pictures.push_back(mv::spriteId(name));
  // A fixed seed repeats the same sequence, so runs of the same build time the same scene.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  // Starts at 1 because the backdrop counts as the first sprite, which leaves 999 draws. With no
  // known picture the loop is skipped, which also keeps the modulo from dividing by zero.
  for (int i = 1; i < kSprites && !pictures.empty(); ++i) {
    int spr = pictures[size_t(i) % pictures.size()];
    double roll = u(rng);
    // Braces evaluate left to right, so x takes its random number before y, and a turned sprite
    // takes one more for its angle.
    s.draws.push_back({spr, double(i % 8), u(rng) * 1280, u(rng) * 720, roll < kMirroredShare ? -1.0 : 1.0,
                       roll > 1 - kTurnedShare ? u(rng) * 360 : 0.0});
  }
  // Five columns, ten rows: i = 7 lands at x = 40 + 2 * 240 = 520, y = 20 + 70 = 90. The two
  // digits repeat together after 90 strings, so these 50 all differ.
  for (int i = 0; i < kTexts; ++i)
    s.texts.push_back({mv::fontId(kFonts[i % 4]), "Zona " + std::to_string(i % 9 + 1) + "-0" + std::to_string(i % 10) +
                                                     (i % 2 ? " ¡Rescata a todos los conos!" : " 12.345 $"),
                       40 + (i % 5) * 240.0, 20 + (i / 5) * 70.0});
  return s;
}

void drawFrame(mv::sdl::SdlRenderer& r, const Scene& s) {
  r.beginFrame(mv::kBlack);
  if (s.backdrop >= 0) r.sprite(s.backdrop, 0, 0, 0, 1, 1, 0, mv::kWhite, 1);
  for (const Draw& d : s.draws) r.sprite(d.sprite, d.frame, d.x, d.y, d.xscale, 1, d.rotation, mv::kWhite, 1);
  r.beginGui();
  for (const Text& t : s.texts) r.text(t.font, t.text, t.x, t.y, mv::HAlign::Left, mv::VAlign::Top, mv::kBlack, 1, 1);
  r.endFrame();
  // SDL may hold draw calls back until the present, so it belongs inside the timed work.
  SDL_RenderPresent(r.sdl());
}

void BM_DrawFrame(benchmark::State& state) {
  // The library calls this function several times; the static makes the set-up run once, ahead of
  // makeScene below.
  static mv::sdl::Offscreen* screen = [] {
    mv::loadDefaultAssets();
    auto* o = new mv::sdl::Offscreen();
    std::string error;
    if (!o->open(&error)) std::fprintf(stderr, "draw_frame: %s\n", error.c_str());
    return o;
  }();
  static const Scene scene = makeScene();
  drawFrame(screen->renderer(), scene);  // the strings enter the cache
  for (auto _ : state) drawFrame(screen->renderer(), scene);
  state.counters["sprites"] = double(scene.draws.size() + 1);
  state.counters["texts"] = double(scene.texts.size());
}
// The median is the figure; the fastest repetition shows the cost on a quiet machine.
BENCHMARK(BM_DrawFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
#endif

BENCHMARK_MAIN();
