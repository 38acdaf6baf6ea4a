// Writes the rooms of the 200 numbered levels and the four wave levels, and the route of
// each numbered level beside it:
//   levelgen [--out DIR]      (DIR defaults to assets/rooms; routes go to DIR/routes)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/map/site_table.h"
#include "rooms.h"

namespace {

constexpr int kSpecialRooms = 4;

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "assets/rooms";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) dir = argv[++i];
    else {
      std::fprintf(stderr, "usage: levelgen [--out DIR]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(dir / "routes");
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    levelgen::RoomText t = levelgen::levelRoom(level);
    if (!writeFile(dir / (t.name + ".json"), t.room) || !writeFile(dir / "routes" / (t.name + ".json"), t.route)) {
      std::fprintf(stderr, "levelgen: cannot write %s\n", t.name.c_str());
      return 1;
    }
  }
  for (int n = 1; n <= kSpecialRooms; ++n) {
    levelgen::RoomText t = levelgen::waveRoom(n);
    if (!writeFile(dir / (t.name + ".json"), t.room)) {
      std::fprintf(stderr, "levelgen: cannot write %s\n", t.name.c_str());
      return 1;
    }
  }
  return 0;
}
