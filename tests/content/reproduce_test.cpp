// A fresh run of the level generator writes exactly the committed rooms and routes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/content_rooms.h"
#include "support/fixtures.h"

namespace {

// Runs the built levelgen into a temporary directory and compares each file it writes with the one
// at the same relative path under assets/rooms. Files are read in binary mode, so line endings
// count too.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(LevelGenerator, ReproducesTheCommittedRoomsByteForByte) {
  std::filesystem::path tool = std::filesystem::path(MV_BINARY_DIR) / "levelgen";
  ASSERT_TRUE(std::filesystem::exists(tool)) << "build the levelgen target first";
  std::string out = mvtest::tempDir();
  std::string cmd = tool.string() + " --out " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::filesystem::path committed = std::filesystem::path(MV_SOURCE_DIR) / "assets" / "rooms";
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    std::filesystem::path rel = std::filesystem::relative(e.path(), out);
    SCOPED_TRACE(rel.string());
    ASSERT_TRUE(std::filesystem::exists(committed / rel)) << "not committed";
    EXPECT_EQ(readAll(e.path()), readAll(committed / rel));
    ++files;
  }
  // The loop sees only what the tool wrote, so an empty output would pass it; the count demands
  // two files per level and one per special room.
  EXPECT_EQ(files, 2 * mv::game::kLevelCount + content::kSpecialRooms);
}

}  // namespace
