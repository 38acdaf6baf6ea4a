// The button rule of the character screens: a press arms the button, the pointer leaving
// it disarms it, and a release while armed acts.
#pragma once

#include <string>
#include <string_view>

#include "engine/instance.h"
#include "engine/world.h"
#include "game/core/button.h"

namespace mv::game {

// A button of the character screens: the shared button rule, plus its drawing and click.
class PageButton : public ScreenButton {
 protected:
  // The button's own picture at its running frame, at 0.9 scale while armed when `shrink`.
  void drawPicture(int spr, bool shrink) const;
  void click() const;
};

// Plain decimal digits of a whole number (a fraction, should one appear, is kept).
std::string plainNumber(double v);

// Registers a character-screen button kind: a pointer button in the room.
template <class T>
void addButtonKind(KindRegistry& r, std::string name, std::string sprite, double depth = 0) {
  r.add<T>({.name = std::move(name), .sprite = std::move(sprite), .depth = depth, .pointer = true});
}

}  // namespace mv::game
