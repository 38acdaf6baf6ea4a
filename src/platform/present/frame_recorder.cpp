/*
 * Keeps the drawing of one logic frame as a list of calls and draws it again with each part
 * shifted back along its own movement. Calls are cut into consecutive groups that share one
 * motion; add() stamps each call with the group open at that moment. show() walks the list in
 * order and turns the motions of the view and of the groups into offsets on the target. It leaves
 * the recording unchanged, so one frame can be shown many times at different points in time.
 */
#include "platform/present/frame_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"

namespace mv::present {

namespace {

// How far back a move puts what made it, `back` of the way (0 none, 1 the whole move); a jump
// puts it nowhere.
struct Shift {
  double x = 0, y = 0;
};
// With `back` 0.25 a move of 10 px gives 2.5. A move of (80, 80) is about 113 px long, over the
// limit, and gives no shift.
Shift backAlong(double dx, double dy, double back) {
  if (std::hypot(dx, dy) > kLongestStep) return {};
  return {dx * back, dy * back};
}

}  // namespace

// Needs the group that beginFrame opens. The reference holds only until the next add(), which may
// grow the list and move its calls.
FrameRecorder::Call& FrameRecorder::add(Op op) {
  if (used_ == calls_.size()) calls_.emplace_back();
  Call& c = calls_[used_++];
  // The text is moved out while the other fields return to their defaults, then moved back and
  // emptied, so its storage survives and nothing from an earlier frame leaks in.
  std::string keep = std::move(c.text);
  c = Call{op};
  c.text = std::move(keep);
  c.text.clear();
  c.group = int(groups_.size()) - 1;
  groups_.back().end = used_;
  return c;
}

void FrameRecorder::beginFrame(Color clear) {
  clear_ = clear;
  used_ = 0;
  // An opening group without motion takes the calls made before the first drawingMoved.
  groups_.assign(1, Group{});
  viewDx_ = viewDy_ = 0;
  // From here until endFrame show() draws nothing, because the previous frame's calls are being
  // overwritten.
  recording_ = true;
}

void FrameRecorder::endFrame() {
  recording_ = false;
  finished_ = true;
}

void FrameRecorder::setOffset(double dx, double dy) {
  Call& c = add(Op::Offset);
  c.x = dx;
  c.y = dy;
}

void FrameRecorder::beginGui() { add(Op::Gui); }

void FrameRecorder::viewMoved(double dx, double dy) {
  // Applies to the whole frame, even to calls already recorded, since show() reads it before
  // drawing; the last call wins.
  viewDx_ = dx;
  viewDy_ = dy;
}

void FrameRecorder::drawingMoved(const Motion& motion) {
  Group& last = groups_.back();
  if (last.end == last.first) {  // nothing drawn under the last motion: it is replaced
    last.motion = motion;
    return;
  }
  // The new group starts empty at the next free call, and add() extends its end. Offset and GUI
  // changes count as calls too.
  groups_.push_back({motion, used_, used_});
}

void FrameRecorder::sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation,
                           Color tint, double alpha) {
  Call& c = add(Op::Sprite);
  c.id = spr;
  c.frame = frame;
  c.x = x;
  c.y = y;
  c.xscale = xscale;
  c.yscale = yscale;
  c.rotation = rotation;
  c.color = tint;
  c.alpha = alpha;
}

void FrameRecorder::text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                         double alpha, double scale) {
  Call& c = add(Op::Text);
  c.id = font;
  c.text.assign(utf8);
  c.x = x;
  c.y = y;
  c.h = h;
  c.v = v;
  c.color = color;
  c.alpha = alpha;
  c.xscale = scale;
}

void FrameRecorder::rimmedText(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                               Color rim, double width, double alpha, double scale) {
  text(font, utf8, x, y, h, v, color, alpha, scale);
  // The call just added by text() is turned into the rimmed kind, so both share one way of filling
  // it.
  Call& c = calls_[used_ - 1];
  c.op = Op::RimmedText;
  c.rim = rim;
  c.rimWidth = width;
}

void FrameRecorder::rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) {
  Call& c = add(Op::Rect);
  c.x = x1;
  c.y = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.color = color;
  c.alpha = alpha;
  c.outline = outline;
}

void FrameRecorder::roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                              bool outline) {
  rect(x1, y1, x2, y2, color, alpha, outline);
  Call& c = calls_[used_ - 1];
  c.op = Op::RoundRect;
  c.radius = radius;
}

void FrameRecorder::drawCall(Renderer& target, const Call& c) const {
  switch (c.op) {
    case Op::Sprite: target.sprite(c.id, c.frame, c.x, c.y, c.xscale, c.yscale, c.rotation, c.color, c.alpha); break;
    case Op::Text: target.text(c.id, c.text, c.x, c.y, c.h, c.v, c.color, c.alpha, c.xscale); break;
    case Op::RimmedText:
      target.rimmedText(c.id, c.text, c.x, c.y, c.h, c.v, c.color, c.rim, c.rimWidth, c.alpha, c.xscale);
      break;
    case Op::Rect: target.rect(c.x, c.y, c.x2, c.y2, c.color, c.alpha, c.outline); break;
    case Op::RoundRect: target.roundRect(c.x, c.y, c.x2, c.y2, c.radius, c.color, c.alpha, c.outline); break;
    // show() handles these itself, because they change the base offset that the groups' shifts are
    // added to.
    case Op::Offset:
    case Op::Gui: break;
  }
}

// A repeated layer shown shifted could leave a strip of the screen bare at the edge it moves
// away from: its repeats are drawn once more around the grid the frame drew (what lies off the
// screen costs nothing).
void FrameRecorder::drawRepeats(Renderer& target, const Group& g) const {
  const Call* first = nullptr;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (size_t n = g.first; n < g.end; ++n) {
    const Call& c = calls_[n];
    if (c.op != Op::Sprite) continue;
    if (!first) {
      first = &c;
      x0 = x1 = c.x;
      y0 = y1 = c.y;
    }
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  const SpriteInfo* s = first ? spriteInfo(first->id) : nullptr;
  // Without a sprite there is nothing to repeat, and a size of 0 would be divided by below.
  if (!s || s->width <= 0 || s->height <= 0) return;
  double w = s->width, h = s->height;
  // The outermost positions give the grid: 64 px sprites from x -20 to 300 make 320 / 64 + 1 = 6
  // columns. Tiled across only, the loops then add columns -1 and 6 on each row.
  int columns = int(std::lround((x1 - x0) / w)) + 1, rows = int(std::lround((y1 - y0) / h)) + 1;
  int ex = g.motion.tiledX ? 1 : 0, ey = g.motion.tiledY ? 1 : 0;
  Call c = *first;
  for (int j = -ey; j < rows + ey; ++j)
    for (int i = -ex; i < columns + ex; ++i) {
      if (i >= 0 && i < columns && j >= 0 && j < rows) continue;  // drawn by the frame
      c.x = x0 + i * w;
      c.y = y0 + j * h;
      drawCall(target, c);
    }
}

void FrameRecorder::show(Renderer& target, double t) const {
  if (!finished_ || recording_) return;
  // At `t` 0.25 three quarters of each move are taken back; at 1 the frame appears as it was
  // recorded.
  double back = 1 - std::clamp(t, 0.0, 1.0);
  Shift view = backAlong(viewDx_, viewDy_, back);
  target.beginFrame(clear_);
  double baseX = 0, baseY = 0;  // the frame's own offset, the view taken back in the room
  bool gui = false;
  int group = -1;
  auto place = [&](int g) {
    group = g;
    const Motion& m = groups_[size_t(g)].motion;
    Shift own = backAlong(m.dx, m.dy, back);
    // Offsets are subtracted from positions, so adding the group's shift moves it back. If it
    // moved 4 px and `back` is 0.75, the offset grows by 3 and it is drawn 3 px short of its
    // place.
    target.setOffset(baseX + own.x, baseY + own.y);
  };
  auto leave = [&] {  // the end of a group's calls
    if (group < 0) return;
    const Group& g = groups_[size_t(group)];
    // The extra repeats need the group's own offset, so this must run before the base changes or
    // another group is placed.
    if (g.motion.tiledX || g.motion.tiledY) drawRepeats(target, g);
    group = -1;
  };
  for (size_t n = 0; n < used_; ++n) {
    const Call& c = calls_[n];
    if (c.op == Op::Gui) {
      leave();
      target.beginGui();
      gui = true;
      baseX = baseY = 0;
      place(c.group);
    } else if (c.op == Op::Offset) {
      leave();
      // The view is taken back the opposite way: with an offset of 200 after a move of 8, `back`
      // 0.75 gives 194. GUI drawing does not follow the view.
      baseX = c.x - (gui ? 0 : view.x);
      baseY = c.y - (gui ? 0 : view.y);
      place(c.group);
    } else {
      // Also true for the first drawing call, as no group is placed yet.
      if (c.group != group) {
        leave();
        place(c.group);
      }
      drawCall(target, c);
    }
  }
  // No later call closes the last group, so its repeats are drawn here.
  leave();
  target.endFrame();
}

}  // namespace mv::present
