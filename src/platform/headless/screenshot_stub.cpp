// Stand-in for builds without the SDL platform: screenshots cannot be drawn.
#include <cstdio>

#include "platform/screenshot.h"

namespace mv {

bool writeScreenshot(World&, const std::string& path) {
  std::fprintf(stderr, "miravela-replay: no screenshot %s: this build has no SDL renderer\n", path.c_str());
  return false;
}

bool measureTextAsScreenshots(RecordingRenderer&) { return false; }

}  // namespace mv
