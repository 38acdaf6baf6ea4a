#include "platform/sdl/sdl_services_screen.h"

#include <string>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr int kAchievementCount = 150;
constexpr int kColumns = 15;
constexpr double kCellW = 76, kCellH = 40;
constexpr double kGridLeft = 70, kGridTop = 190;
constexpr double kPanelAlpha = 0.92;
constexpr Color kPanel = 0x402010;      // dark blue (blue in the high byte)
constexpr Color kUnlocked = 0x40C0F0;   // warm yellow
constexpr Color kLocked = 0x806050;

void frame(Renderer& r, const char* title, const std::string& subtitle) {
  r.beginGui();
  r.rect(0, 0, kGuiWidth, kGuiHeight, kBlack, 0.5, false);
  r.roundRect(40, 40, kGuiWidth - 40, kGuiHeight - 40, 20, kPanel, kPanelAlpha, false);
  r.text(fontId("font_perfil"), title, kGuiWidth / 2, 90, HAlign::Center, VAlign::Middle, kWhite, 1, 1);
  r.text(fontId("font_conversaciones"), subtitle, kGuiWidth / 2, 140, HAlign::Center, VAlign::Middle, kWhite, 1, 1);
  r.text(fontId("font_nivel"), "Pulsa cualquier tecla o toca la pantalla para volver", kGuiWidth / 2, 640,
         HAlign::Center, VAlign::Middle, kWhite, 0.8, 1);
}

}  // namespace

ServicesScreen::Kind ServicesScreen::requested() {
  Kind k = Kind::None;
  if (services_.achievementScreens != achievementsSeen_) k = Kind::Achievements;
  else if (services_.leaderboardScreens != leaderboardsSeen_) k = Kind::Leaderboards;
  achievementsSeen_ = services_.achievementScreens;
  leaderboardsSeen_ = services_.leaderboardScreens;
  return k;
}

void ServicesScreen::draw(Renderer& r, Kind kind) const {
  if (kind == Kind::Achievements) {
    int unlocked = int(services_.unlocked().size());
    frame(r, "Logros", std::to_string(unlocked) + " de " + std::to_string(kAchievementCount) + " conseguidos");
    // Every achievement by its number, lit once it is unlocked (numbers 9 to 159 without 23).
    int cell = 0;
    for (int n = 9; n <= 159; ++n) {
      if (n == 23) continue;
      double x = kGridLeft + (cell % kColumns) * kCellW, y = kGridTop + double(cell / kColumns) * kCellH;
      bool on = services_.unlocked().count(n) > 0;
      r.roundRect(x, y, x + kCellW - 8, y + kCellH - 8, 6, on ? kUnlocked : kLocked, 1, false);
      r.text(fontId("font_nivel"), std::to_string(n), x + (kCellW - 8) / 2, y + (kCellH - 8) / 2, HAlign::Center,
             VAlign::Middle, on ? kBlack : kWhite, 1, 0.7);
      ++cell;
    }
  } else if (kind == Kind::Leaderboards) {
    frame(r, "Marcadores", "Tus mejores puntuaciones");
    for (int board = 1; board <= 8; ++board) {
      auto it = services_.best().find(board);
      std::string value = it == services_.best().end() ? "-" : std::to_string(it->second);
      double y = 200 + (board - 1) * 50;
      r.text(fontId("font_conversaciones"), "Marcador " + std::to_string(board), 360, y, HAlign::Left,
             VAlign::Middle, kWhite, 1, 1);
      r.text(fontId("font_conversaciones"), value, 920, y, HAlign::Right, VAlign::Middle, kUnlocked, 1, 1);
    }
  }
  r.endFrame();
}

}  // namespace mv::sdl
