#include "platform/present/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/types.h"
#include "engine/world.h"

namespace mv::present {

namespace {
constexpr int64_t kMaxLag = kSecond / 4;  // after a longer stall the clock starts over
// A display that says presenting waits for its refresh but does not (its driver told not to)
// is still held to this many pictures a second.
constexpr int64_t kShortestPicture = kSecond / 240;
}  // namespace

int64_t SteadyClock::now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SteadyClock::sleepUntil(int64_t when) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(when)));
}

FrameLoop::FrameLoop(World& world, FrameRecorder& recorder, Screen& screen, Clock& clock, Hooks hooks)
    : world_(world), recorder_(recorder), screen_(screen), clock_(clock), hooks_(std::move(hooks)) {}

// Frame n is due n thirtieths of a second after the clock's start, counted exactly.
int64_t FrameLoop::dueAt(long frame) const {
  return start_ + int64_t(frame - startFrame_) * kSecond / kFramesPerSecond;
}

void FrameLoop::run(long frames) {
  stop_ = false;
  start_ = clock_.now();
  startFrame_ = stats_.frames;
  pacedFrom_ = start_;
  paced_ = 0;
  while (!stop_) {
    int64_t now = clock_.now();
    if (frames > 0 && stats_.frames >= frames && now >= dueAt(stats_.frames)) break;  // the last one shown
    if (hooks_.beforeEvents) hooks_.beforeEvents();
    if (!screen_.pumpEvents(world_.input)) break;
    if (now - dueAt(stats_.frames) > kMaxLag) {
      start_ = now;
      startFrame_ = stats_.frames;
    }
    runFramesDue(now, frames);
    showPicture(now);
    waitForNextPicture(now);
  }
}

// Presenting waits for the display's refresh; otherwise the loop waits for the next 60th of
// a second (counted from its start, so it never drifts).
void FrameLoop::waitForNextPicture(int64_t began) {
  if (screen_.waitsForRefresh()) {
    if (clock_.now() < began + kShortestPicture) clock_.sleepUntil(began + kShortestPicture);
    return;
  }
  int64_t next = pacedFrom_ + ++paced_ * kSecond / kPaceWithoutRefresh;
  int64_t now = clock_.now();
  if (now - next > kMaxLag) {
    pacedFrom_ = now;
    paced_ = 0;
  } else if (next > now) {
    clock_.sleepUntil(next);
  }
}

// Every logic frame whose time has come, in order.
void FrameLoop::runFramesDue(int64_t now, long limit) {
  while (!stop_ && dueAt(stats_.frames) <= now && (limit <= 0 || stats_.frames < limit)) {
    int64_t begun = clock_.now();
    world_.frame();
    ++stats_.frames;
    int64_t busy = clock_.now() - begun;
    stats_.frameBusy += busy;
    stats_.worstFrame = std::max(stats_.worstFrame, busy);
    if (world_.quitRequested || (hooks_.afterFrame && !hooks_.afterFrame())) stop_ = true;
  }
}

// The last logic frame as it stood at `now`, between the time it was due (0) and the next's.
void FrameLoop::showPicture(int64_t now) {
  if (stats_.frames == 0) return;
  long last = stats_.frames - 1;
  int64_t from = dueAt(last), to = dueAt(last + 1);
  double t = std::clamp(double(now - from) / double(to - from), 0.0, 1.0);
  int64_t begun = clock_.now();
  recorder_.show(screen_.renderer(), t);
  screen_.present();
  ++stats_.pictures;
  stats_.pictureBusy += clock_.now() - begun;
  if (hooks_.afterPicture) hooks_.afterPicture();
}

}  // namespace mv::present
