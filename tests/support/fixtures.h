// Test helpers: assets, temporary folders, headless worlds.
#pragma once

#include <string>

namespace mvtest {

// Loads assets/ from the source tree once, adds the test pictures (spr_test_*), finalises
// the kind registry. Called by the shared test main.
void loadTestAssets();

// A fresh empty folder under the system's temporary folder, removed at process exit.
std::string tempDir();

}  // namespace mvtest
