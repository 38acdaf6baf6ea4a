/*
 * Draws the boxes, frames and text sheets that the character pages are built from. Nothing is kept
 * between calls except picture and font ids, so a page calls these on every draw, back to front:
 * screen panel, data field, then sheet.
 */
#include "game/character/panel.h"

#include "engine/assets.h"

namespace mv::game {

namespace {
// The title x is the middle of the data field, (400 + 1240) / 2 = 820, and the labels and values
// start 10 pixels inside its edges.
constexpr double kTitleX = 820, kTitleY = 120;
constexpr double kLabelX = 410, kValueX = 1230;
constexpr double kFirstRowY = 160, kRowStep = 40;
}  // namespace

void drawWash(World& w, double x1, double y1, double x2, double y2) {
  w.renderer().roundRect(x1, y1, x2, y2, kBoxCornerRadius, kWashColor, kWashAlpha);
}

void drawScreenPanel(World& w) {
  w.renderer().roundRect(10, 90, 1270, 710, kBoxCornerRadius, kBlue);
  static const int frame = spriteId("spr_marco_perfil");
  w.renderer().sprite(frame, 0, 640, 400);
}

void drawDataField(World& w) {
  w.renderer().roundRect(400, 120, 1240, 600, kBoxCornerRadius, kCyan);
  static const int frame = spriteId("spr_marco_datos");
  w.renderer().sprite(frame, 0, 820, 360);
}

void drawSheet(World& w, std::string_view title, const std::vector<SheetRow>& rows) {
  static const int font = fontId("font_perfil");
  Renderer& r = w.renderer();
  r.text(font, title, kTitleX, kTitleY, HAlign::Center, VAlign::Top, kBlack);
  // Eleven rows end with one at y 560; a twelfth would start at 600, on the field's lower edge.
  double y = kFirstRowY;
  for (const auto& row : rows) {
    r.text(font, row.label, kLabelX, y, HAlign::Left, VAlign::Top, kBlack);
    r.text(font, row.value, kValueX, y, HAlign::Right, VAlign::Top, kBlack);
    y += kRowStep;
  }
}

}  // namespace mv::game
