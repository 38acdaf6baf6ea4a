// The base of every entity: its common fields and the events it may answer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/kind.h"
#include "engine/types.h"

namespace mv {

class World;
struct SpriteInfo;

constexpr int kTimerCount = 12;

class Instance {
 public:
  virtual ~Instance() = default;

  // ---- events (see World::frame for their order) ----
  virtual void onCreate() {}
  virtual void onTimer(int /*index*/) {}
  virtual void onKeyPressed(int /*code*/) {}
  virtual void onPointerPressed() {}
  virtual void onPointerReleased() {}
  virtual void onPointerLeft() {}
  virtual void onStep() {}
  virtual void onAnimationEnd() {}
  virtual void onEndStep() {}
  virtual void onDraw() { drawSelf(); }  // in the room, through the view
  virtual void onDrawGui() {}           // on the interface layer
  virtual void onDestroy() {}
  // The room ends (or the program closes) with this instance in it: release touch regions
  // and emitters, and store a delayed save that is still pending. No other game effects.
  virtual void onRoomEnd() {}

  // ---- common fields ----
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  double xprevious = 0, yprevious = 0;  // position at the start of the frame
  int sprite = -1;                      // current picture, -1 for none
  double frame = 0;                     // frame of the picture (real; drawn at its whole part)
  double frameSpeed = 1;                // picture frames advanced per game frame
  double xscale = 1, yscale = 1;        // negative mirrors about the origin
  double rotation = 0;                  // degrees, counter-clockwise (drawing only)
  Color tint = kWhite;
  double alpha = 1;
  double depth = 0;
  bool visible = true;
  double speed = 0;      // moved each frame along `direction`
  double direction = 0;  // degrees, 0 right, 90 up
  std::array<int, kTimerCount> timers{};  // frames left; 0 or less is idle
  int mask = kMaskFollowSprite;           // collision picture, kMaskNone or kMaskFollowSprite

  // ---- identity ----
  World& world() const { return *world_; }
  int kind() const { return kind_; }
  std::string_view kindName() const;
  uint64_t id() const { return id_; }
  bool alive() const { return alive_; }
  bool isA(int kind) const;
  bool isA(std::string_view kindName) const;

  // ---- actions ----
  // Runs onDestroy at once and marks the instance; no later event of the frame visits it.
  void destroy();
  // Sets a timer to fire after exactly `frames` frames (0 or less stops it). A timer set in
  // frame F with n fires in the timer phase of frame F + n, whoever sets it and whenever.
  void setTimer(int index, int frames) {
    if (index < 0 || index >= kTimerCount) return;
    timers[size_t(index)] = frames;
    timerDue_ &= uint16_t(~(1u << index));
  }
  // Changes the picture, keeping the frame (wrapped into the new picture on drawing).
  void setSprite(int spr);
  // Starts a picture over from its first frame at the given speed.
  void startSprite(int spr, double speed);
  const SpriteInfo* spriteInfo() const;
  // Height and width of the current picture (scaled, positive), 0 without one.
  double spriteHeight() const;
  double spriteWidth() const;
  int frameCount() const;
  // Draws the current picture with the instance's fields.
  void drawSelf() const;

  // ---- collision ----
  bool hasShape() const;
  // The collision box placed at (px, py); false when there is no shape.
  bool boxAt(double px, double py, Box* out) const;
  bool box(Box* out) const { return boxAt(x, y, out); }
  // Would my shape at (px, py) meet an instance of `kind` (or of its descendants)?
  bool placeMeeting(double px, double py, int kind) const;
  Instance* instancePlace(double px, double py, int kind) const;
  // Is my shape touching `other` now?
  bool touching(const Instance& other) const;
  // Does the interface/room point lie on my shape?
  bool containsPoint(double px, double py) const;

 private:
  friend class World;
  World* world_ = nullptr;
  int kind_ = -1;
  uint64_t id_ = 0;
  bool alive_ = true;
  bool joined_ = false;       // takes part in events (from the event after its creation)
  bool pointerOver_ = false;  // for pointer-left events
  uint32_t queryStamp_ = 0;
  uint16_t timerDue_ = 0;     // timers that reached 0 in this frame's timer phase
};

}  // namespace mv
