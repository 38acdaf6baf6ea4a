/*
 * Prepares what the tests share: the engine's asset tables and scratch folders. loadTestAssets
 * fills the tables and adds small synthetic sprites before the kind registry is finalised; tempDir
 * hands out folders and records each in one process-wide list, whose destructor deletes them.
 */
#include "support/fixtures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"

namespace mvtest {

namespace {
void addTestSprite(const char* name, int w, int h, double ox, double oy, int frames = 1, bool box = true) {
  // A name already in the table is left alone, so a repeated call adds no duplicate.
  if (mv::spriteId(name) >= 0) return;
  mv::SpriteInfo s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.frames = frames;
  s.originX = ox;
  s.originY = oy;
  s.hasBox = box;
  s.boxRight = w;
  s.boxBottom = h;
  mv::assets().sprites.add(s);
}

struct TempDirs {
  std::vector<std::string> dirs;
  ~TempDirs() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    for (auto& d : dirs) std::filesystem::remove_all(d, ec);
  }
};
TempDirs& tempDirs() {
  static TempDirs t;
  return t;
}
}  // namespace

void loadTestAssets() {
  std::string error;
  if (!mv::assets().load(MV_SOURCE_DIR "/assets", MV_BINARY_DIR "/assets", &error)) {
    fprintf(stderr, "tests: %s\n", error.c_str());
    std::exit(2);
  }
  addTestSprite("spr_test_block", 32, 32, 0, 0);      // top-left origin
  addTestSprite("spr_test_centre", 32, 64, 16, 32);   // centre origin
  addTestSprite("spr_test_anim", 16, 16, 8, 8, 4);    // four frames
  addTestSprite("spr_test_nobox", 16, 16, 0, 0, 1, false);
  mv::KindRegistry::global().finalize();
}

std::string tempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/miravela-test-XXXXXX";
  // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  std::string dir = made ? made : base;
  tempDirs().dirs.push_back(dir);
  return dir;
}

}  // namespace mvtest
