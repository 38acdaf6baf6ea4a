// Shared main of every test program: loads the game's manifests, adds the runtime's
// test pictures, and finalises the kind registry.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/kind.h"
#include "support/fixtures.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  mvtest::loadTestAssets();
  return RUN_ALL_TESTS();
}
