// The window as the frame loop's screen.
#pragma once

#include "platform/present/frame_loop.h"
#include "platform/sdl/sdl_platform.h"

namespace mv::sdl {

// Passes the frame loop's event, drawing and presenting calls straight to one SdlPlatform, keeping
// no state of its own.
class WindowScreen : public present::Screen {
 public:
  explicit WindowScreen(SdlPlatform& platform) : platform_(platform) {}
  bool pumpEvents(Input& input) override { return platform_.pumpEvents(input); }
  Renderer& renderer() override { return platform_.renderer(); }
  void present() override { platform_.present(); }
  bool waitsForRefresh() const override { return platform_.presentWaitsForRefresh(); }

 private:
  // Borrowed, not owned: the platform must outlive this object.
  SdlPlatform& platform_;
};

}  // namespace mv::sdl
