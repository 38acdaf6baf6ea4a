#include "platform/sdl/sdl_services_screen.h"

#include <algorithm>
#include <string>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr double kPanelAlpha = 0.92;
constexpr Color kPanel = 0x402010;     // dark blue (blue in the high byte)
constexpr Color kUnlocked = 0x40C0F0;  // warm yellow
constexpr Color kLocked = 0x6A4E42;
constexpr Color kHeading = 0xF0D8C0;   // pale blue
constexpr Color kLockedText = 0xE8DCD4;
constexpr double kTitleY = 76, kSubtitleY = 110, kFooterY = 650;

// The achievements: a row per figure, its heading on the left and its achievements after it
// in cells, from the first reached up (running on to a further line should they not fit).
constexpr double kListTop = 140;
constexpr double kHeadingLeft = 56, kHeadingGap = 12;  // the cells start past the widest heading
constexpr double kCellsRight = 1230;
constexpr double kLineHeight = 26;
constexpr double kCellHeight = 21, kCellPad = 4, kCellGap = 2.5, kCellRadius = 5, kCellLeast = 30;
constexpr const char* kListFont = "font_servicios";  // drawn at its own size: scaled down, an i loses its dot

// The leaderboards: what each receives on the left, its best score on the right.
constexpr double kBoardsTop = 190, kBoardStep = 54;
constexpr double kBoardLeft = 290, kBoardRight = 990, kBoardBand = 22;

void frame(Renderer& r, const std::string& title, const std::string& subtitle) {
  r.beginGui();
  r.rect(0, 0, kGuiWidth, kGuiHeight, kBlack, 0.5, false);
  r.roundRect(40, 40, kGuiWidth - 40, kGuiHeight - 40, 20, kPanel, kPanelAlpha, false);
  r.text(fontId("font_conversaciones"), title, kGuiWidth / 2, kTitleY, HAlign::Center, VAlign::Middle, kWhite, 1, 1);
  r.text(fontId("font_perfil"), subtitle, kGuiWidth / 2, kSubtitleY, HAlign::Center, VAlign::Middle, kHeading, 1, 1);
  r.text(fontId("font_perfil"), "Pulsa cualquier tecla o toca la pantalla para volver", kGuiWidth / 2, kFooterY,
         HAlign::Center, VAlign::Middle, kWhite, 0.8, 1);
}

// A score with a "." before every three digits from the right, as the character screens write.
std::string grouped(int64_t value) {
  uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  std::string digits = std::to_string(magnitude), out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

}  // namespace

// Both counts are marked as seen on each call, so when both have changed, achievements win and the
// leaderboard request is dropped.
ServicesScreen::Kind ServicesScreen::requested() {
  Kind k = Kind::None;
  if (services_.achievementScreens != achievementsSeen_) k = Kind::Achievements;
  else if (services_.leaderboardScreens != leaderboardsSeen_) k = Kind::Leaderboards;
  achievementsSeen_ = services_.achievementScreens;
  leaderboardsSeen_ = services_.leaderboardScreens;
  return k;
}

void ServicesScreen::draw(Renderer& r, Kind kind) const {
  if (kind == Kind::Achievements) drawAchievements(r);
  else if (kind == Kind::Leaderboards) drawLeaderboards(r);
  r.endFrame();
}

void ServicesScreen::drawAchievements(Renderer& r) const {
  int total = 0, unlocked = 0;
  for (const ServiceGoalGroup& g : description_.achievements)
    for (const ServiceGoal& goal : g.goals) {
      ++total;
      unlocked += services_.unlocked().count(goal.number) > 0;
    }
  frame(r, "Logros", std::to_string(unlocked) + " de " + std::to_string(total) + " conseguidos");
  int font = fontId(kListFont);
  double cellsLeft = 0;
  for (const ServiceGoalGroup& g : description_.achievements)
    cellsLeft = std::max(cellsLeft, kHeadingLeft + r.textWidth(font, g.title) + kHeadingGap);
  double y = kListTop;
  for (const ServiceGoalGroup& g : description_.achievements) {
    r.text(font, g.title, kHeadingLeft, y + kCellHeight / 2, HAlign::Left, VAlign::Middle, kHeading, 1, 1);
    double x = cellsLeft;
    for (const ServiceGoal& goal : g.goals) {
      double w = std::max(kCellLeast, r.textWidth(font, goal.text) + 2 * kCellPad);
      if (x > cellsLeft && x + w > kCellsRight) {
        x = cellsLeft;
        y += kLineHeight;
      }
      bool on = services_.unlocked().count(goal.number) > 0;
      r.roundRect(x, y, x + w, y + kCellHeight, kCellRadius, on ? kUnlocked : kLocked, 1, false);
      r.text(font, goal.text, x + w / 2, y + kCellHeight / 2, HAlign::Center, VAlign::Middle,
             on ? kBlack : kLockedText, 1, 1);
      x += w + kCellGap;
    }
    y += kLineHeight;
  }
}

void ServicesScreen::drawLeaderboards(Renderer& r) const {
  frame(r, "Marcadores", "Tus mejores puntuaciones");
  int font = fontId("font_nivel");
  double y = kBoardsTop;
  for (const ServiceGoal& board : description_.leaderboards) {
    auto it = services_.best().find(board.number);
    std::string value = it == services_.best().end() ? "-" : grouped(it->second);
    r.roundRect(kBoardLeft - kBoardBand, y - kBoardStep / 2 + 4, kBoardRight + kBoardBand, y + kBoardStep / 2 - 4,
                kCellRadius * 2, kLocked, 0.6, false);
    r.text(font, board.text, kBoardLeft, y, HAlign::Left, VAlign::Middle, kWhite, 1, 1);
    r.text(font, value, kBoardRight, y, HAlign::Right, VAlign::Middle, kUnlocked, 1, 1);
    y += kBoardStep;
  }
}

}  // namespace mv::sdl
