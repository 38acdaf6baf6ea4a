/*
 * Answers questions about an entity from its own fields and passes on to the world what reaches
 * beyond them: destruction, drawing and the search for other instances. Those calls need world_ to
 * be set. Collision tests all build on boxAt(), which reads the box of the mask picture, or of the
 * current picture when the mask follows it.
 */
#include "engine/instance.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/world.h"

namespace mv {

std::string_view Instance::kindName() const { return KindRegistry::global().info(kind_).name; }

bool Instance::isA(int k) const { return k >= 0 && KindRegistry::global().isA(kind_, k); }
// An unknown name gives -1, which matches no kind.
bool Instance::isA(std::string_view name) const { return isA(kindId(name)); }

void Instance::destroy() {
  if (!alive_) return;
  world_->destroyInstance(this);
}

void Instance::setSprite(int spr) { sprite = spr; }

void Instance::startSprite(int spr, double speedValue) {
  sprite = spr;
  frame = 0;
  frameSpeed = speedValue;
}

const SpriteInfo* Instance::spriteInfo() const { return mv::spriteInfo(sprite); }

double Instance::spriteHeight() const {
  // A negative scale only mirrors, so the size uses its absolute value.
  const SpriteInfo* s = spriteInfo();
  return s ? s->height * std::fabs(yscale) : 0;
}

double Instance::spriteWidth() const {
  const SpriteInfo* s = spriteInfo();
  return s ? s->width * std::fabs(xscale) : 0;
}

int Instance::frameCount() const {
  const SpriteInfo* s = spriteInfo();
  return s ? s->frames : 0;
}

void Instance::drawSelf() const {
  if (sprite < 0) return;
  world_->renderer().sprite(sprite, frame, x, y, xscale, yscale, rotation, tint, alpha);
}

bool Instance::hasShape() const {
  // kMaskNone is -1, the same as no picture, so it finds no info and gives no shape.
  int m = mask == kMaskFollowSprite ? sprite : mask;
  const SpriteInfo* s = mv::spriteInfo(m);
  return s && s->hasBox;
}

bool Instance::boxAt(double px, double py, Box* out) const {
  int m = mask == kMaskFollowSprite ? sprite : mask;
  const SpriteInfo* s = mv::spriteInfo(m);
  if (!s || !s->hasBox) return false;
  // Edges are taken from the origin, then scaled; rotation plays no part. A negative scale swaps
  // them, hence the min and max below: box 2 to 10, origin 4, xscale -1 gives 2 and -6, so the box
  // runs from px - 6 to px + 2.
  double a = (s->boxLeft - s->originX) * xscale, b = (s->boxRight - s->originX) * xscale;
  double c = (s->boxTop - s->originY) * yscale, d = (s->boxBottom - s->originY) * yscale;
  out->x1 = px + std::min(a, b);
  out->x2 = px + std::max(a, b);
  out->y1 = py + std::min(c, d);
  out->y2 = py + std::max(c, d);
  return true;
}

bool Instance::placeMeeting(double px, double py, int k) const { return instancePlace(px, py, k) != nullptr; }

Instance* Instance::instancePlace(double px, double py, int k) const {
  Box b;
  if (!boxAt(px, py, &b)) return nullptr;
  return world_->collideBox(b, k, this);
}

bool Instance::touching(const Instance& other) const {
  if (!other.alive_) return false;
  Box a, b;
  return box(&a) && other.box(&b) && a.overlaps(b);
}

bool Instance::containsPoint(double px, double py) const {
  Box b;
  return box(&b) && b.contains(px, py);
}

}  // namespace mv
