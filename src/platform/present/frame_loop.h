// The game's loop on a display: the logic runs its fixed 30 frames a second, and the display
// is shown a picture at its own refresh (or 60 times a second when presenting does not wait for
// it), each the last logic frame's drawing as it stood between that frame and the one before.
// Events are read before every picture; the logic reads them at its next frame.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/input.h"
#include "engine/renderer.h"
#include "platform/present/frame_recorder.h"

namespace mv {
class World;
}

namespace mv::present {

constexpr int64_t kSecond = 1000000000;  // ns
constexpr int kPaceWithoutRefresh = 60;  // pictures a second when presenting does not wait

// Time in nanoseconds from any start.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t now() = 0;
  virtual void sleepUntil(int64_t when) = 0;
};

class SteadyClock : public Clock {
 public:
  int64_t now() override;
  void sleepUntil(int64_t when) override;
};

// What the loop shows its pictures on: a window, or a stand-in.
class Screen {
 public:
  virtual ~Screen() = default;
  // Feeds the events that arrived to `input`. False once the window has been closed.
  virtual bool pumpEvents(Input& input) = 0;
  // The renderer the pictures are drawn with.
  virtual Renderer& renderer() = 0;
  virtual void present() = 0;
  // Whether present() waits for the display's refresh; the loop paces itself otherwise.
  virtual bool waitsForRefresh() const { return false; }
};

class FrameLoop {
 public:
  struct Hooks {
    std::function<void()> beforeEvents;  // before every reading of the events
    std::function<bool()> afterFrame;    // after every logic frame; false ends the loop
    std::function<void()> afterPicture;  // after every picture presented
  };
  struct Stats {
    long frames = 0, pictures = 0;
    int64_t frameBusy = 0, pictureBusy = 0, worstFrame = 0;  // ns
  };

  // The world draws through `recorder`; its pictures are shown on `screen`.
  FrameLoop(World& world, FrameRecorder& recorder, Screen& screen, Clock& clock, Hooks hooks = {});
  // Runs until the window closes, the game ends, a hook says so, or `frames` logic frames
  // have run and the last has been shown until the next would be due (0: no limit).
  void run(long frames = 0);
  const Stats& stats() const { return stats_; }

 private:
  int64_t dueAt(long frame) const;
  void runFramesDue(int64_t now, long limit);
  void showPicture(int64_t now);
  void waitForNextPicture(int64_t began);

  World& world_;
  FrameRecorder& recorder_;
  Screen& screen_;
  Clock& clock_;
  Hooks hooks_;
  Stats stats_;
  int64_t start_ = 0;  // when logic frame `startFrame_` was due
  long startFrame_ = 0;
  int64_t pacedFrom_ = 0;  // pictures paced by the loop: when the count began, and how many
  long paced_ = 0;
  bool stop_ = false;
};

}  // namespace mv::present
