// A picture of the last drawn frame, as the player would see it (1280 x 720).
//
// The SDL platform implements it with its software renderer on the offscreen driver; builds
// without it link a stand-in that says so and returns false. In the replay driver the world
// draws through a RecordingRenderer (platform/headless/headless.h), whose calls() hold every
// drawing call of the last frame in screen coordinates, ready to be replayed onto a surface.
#pragma once

#include <string>

namespace mv {
class RecordingRenderer;
class World;

// Writes the frame to `path` as a PNG. False (with a one-line message on stderr) on failure.
bool writeScreenshot(World& world, const std::string& path);

// Makes `recorder` measure its texts with the fonts the screenshots draw them in, so that a
// text fitted to its room (a long conversation line) is fitted as the game fits it. False,
// and the recorder keeps its estimate, where there is no renderer to measure with.
bool measureTextAsScreenshots(RecordingRenderer& recorder);

}  // namespace mv
