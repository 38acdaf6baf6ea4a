// The committed map room is what its generator writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/fixtures.h"

namespace {

// Binary mode keeps the bytes as they are, so the comparison also covers line endings.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(MapRoom, TheCommittedRoomIsTheGeneratorsOutput) {
  // Probes for a working python3 first, so a machine without it skips the test instead of failing.
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  std::string out = mvtest::tempDir() + "/room_mapa.json";
  std::string cmd = "python3 '" MV_SOURCE_DIR "/tools/mapgen/mapgen.py' --out '" + out + "' >/dev/null";
  // Stops here if the generator fails, before its output is read.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(readAll(out), readAll(MV_SOURCE_DIR "/assets/rooms/room_mapa.json"));
}

}  // namespace
