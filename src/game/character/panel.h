// Drawing shared by the pages of the character screens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"

namespace mv::game {

// Page backdrops lie beneath buttons and cards, in front of the tabs of the other pages (depth
// 2000) and behind the tab of the page shown (100): the page covers the foot of every tab but
// its own, which runs on over the page's border.
constexpr double kPageDepth = 1000;
constexpr double kBoxCornerRadius = 10;  // every rounded box of the pages

// The cream wash laid over a bright fill beneath what the box holds, so the fill shows as a
// soft tint (the same wash as the frame pictures that hold nothing lay over theirs).
constexpr Color kWashColor = 0xE3F6FD;  // #fdf6e3
constexpr double kWashAlpha = 0.72;
void drawWash(World& w, double x1, double y1, double x2, double y2);

// The screen panel: the blue rounded box from (10,90) to (1270,710) and its frame picture.
void drawScreenPanel(World& w);
// The cyan data field from (400,120) to (1240,600) and its frame picture.
void drawDataField(World& w);
// A sheet of rows: the title centred on x 820 at y 120, labels at x 410, values ending at
// x 1230, the first row at y 160 and each further row 40 lower.
struct SheetRow {
  std::string label;
  std::string value;
};
void drawSheet(World& w, std::string_view title, const std::vector<SheetRow>& rows);

}  // namespace mv::game
