// Overview pictures of the level rooms: each whole room drawn by the game through SDL's
// software renderer, view by view, and scaled down into one PNG.
//   level-overview --out DIR [--scale N] [ROOM...]    (default: every numbered and wave room)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/map/site_table.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_offscreen.h"

namespace {

// The divisor for both sides of the picture: at 4, a room 1440 px high gives a picture 360 px
// high.
constexpr int kDefaultScale = 4;
constexpr int kSettleFrames = 2;  // the room's instances made and drawn once

// The run parameters travel would set for the room, so it draws as it is played.
void setRun(mv::World& w, const std::string& room) {
  // A numbered room returns from inside this loop. The others fall through to the special sites
  // and the fixed difficulty at the end.
  for (int n = 1; n <= mv::game::kLevelCount; ++n) {
    const mv::game::SiteRow* row = mv::game::siteRow(n);
    if (row->room != room) continue;
    w.state.set("mapaseleccionado", n);
    w.state.set(row->kind == mv::game::SiteKind::Gold ? "monedas" : "conosporsalvar", row->count);
    // A level whose table difficulty is 0 is drawn at 1.
    w.state.set("dificultad", std::max(1, row->difficulty));
    return;
  }
  for (int s = 0; s < mv::game::kSpecialCount; ++s) {
    const mv::game::SiteRow* row = mv::game::siteRow(mv::game::kFirstSpecialSite + s);
    if (row->room == room) w.state.set("mapaseleccionado", row->number);
  }
  // Reached by wave rooms and by names found in neither table; the latter get no map number here.
  w.state.set("dificultad", 1);
}

// The room's drawing with the view at (x, y), without the interface layer.
std::vector<mv::RecordingRenderer::Call> roomCalls(mv::World& w, mv::RecordingRenderer& rec, double x, double y) {
  // The view is fixed before the frame runs, so that the recorded calls are those for this
  // position.
  w.viewFix(x, y);
  w.frame();
  std::vector<mv::RecordingRenderer::Call> out;
  for (const auto& c : rec.calls())
    if (!c.gui) out.push_back(c);
  return out;
}

// Draws one room in a World of its own, so no run state carries over from the room before. False
// when the room does not start, the picture cannot be allocated or the PNG is not saved.
bool overview(const std::string& room, const std::filesystem::path& out, int scale, mv::sdl::Offscreen& screen) {
  std::string dir = (std::filesystem::temp_directory_path() / "miravela-overview").string();
  std::filesystem::create_directories(dir);
  mv::RecordingRenderer rec;
  mv::SilentAudio audio;
  mv::LocalServices services(dir + "/services.ini");
  mv::World w(mv::Platform{&rec, &audio, &services}, dir, 1);
  // Set before startRoom, so that the room's instances already find these values when they are
  // made.
  setRun(w, room);
  if (!w.startRoom(room)) return false;
  for (int i = 0; i < kSettleFrames; ++i) w.frame();
  int width = int(w.roomWidth()), height = int(w.roomHeight());
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, width / scale, height / scale, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!big) return false;
  int vw = int(w.view.width), vh = int(w.view.height);
  for (int ty = 0; ty < height; ty += vh)
    for (int tx = 0; tx < width; tx += vw) {
      // The last column and row are pulled back to end at the room's edge, overlapping their
      // neighbours. With a room 3000 wide and a view of 1280, tx runs 0, 1280, 2560 and x becomes
      // 0, 1280, 1720. A room smaller than the view stays at 0.
      int x = std::min(tx, std::max(0, width - vw)), y = std::min(ty, std::max(0, height - vh));
      screen.replay(roomCalls(w, rec, x, y), rec.clearColor());
      // At scale 4 that last view lands at 430, is 320 wide and so ends at 750, which is 3000 / 4.
      SDL_Rect to{x / scale, y / scale, vw / scale, vh / scale};
      SDL_BlitScaled(screen.surface(), nullptr, big, &to);
    }
  bool ok = IMG_SavePNG(big, (out / (room + ".png")).string().c_str()) == 0;
  // Freed whether or not the save worked; ok already holds the result.
  SDL_FreeSurface(big);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  int scale = kDefaultScale;
  std::vector<std::string> rooms;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last, without its value, fails the i + 1 test and ends in the usage message.
    // A scale that is not a number reads as 0 and is raised to 1, since the sizes are divided by
    // it.
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--scale" && i + 1 < argc) scale = std::max(1, std::atoi(argv[++i]));
    else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: level-overview --out DIR [--scale N] [ROOM...]\n");
      return 2;
    } else rooms.push_back(a);
  }
  if (out.empty()) {
    std::fprintf(stderr, "level-overview: --out DIR is required\n");
    return 2;
  }
  if (rooms.empty()) {
    for (int n = 1; n <= mv::game::kLevelCount; ++n) rooms.push_back(mv::game::siteRow(n)->room);
    for (int s = 0; s < mv::game::kSpecialCount; ++s) rooms.push_back(mv::game::siteRow(mv::game::kFirstSpecialSite + s)->room);
  }
  std::filesystem::create_directories(out);
  mv::loadDefaultAssets();
  mv::sdl::Offscreen screen;
  std::string error;
  if (!screen.open(&error)) {
    std::fprintf(stderr, "level-overview: %s\n", error.c_str());
    return 1;
  }
  // A room that fails is reported and the rest are still drawn; the exit code is then 1.
  int status = 0;
  for (const std::string& r : rooms)
    if (!overview(r, out, scale, screen)) {
      std::fprintf(stderr, "level-overview: cannot draw %s\n", r.c_str());
      status = 1;
    }
  return status;
}
