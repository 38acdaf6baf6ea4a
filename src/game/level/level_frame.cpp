/*
 * Fades a level in, builds its HUD, and fades out to the map after a win or a death. One value,
 * alfa, serves all of it: fadeIn lowers it from 1, fadeToMap raises it and then changes room, and
 * the pictures are drawn with it. A derived controller calls these steps from its own onStep,
 * supplies writeSave and passes its timer events to fireSave, without which an armed save does not
 * fire on time.
 */
#include "game/level/level_frame.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/assets.h"
#include "game/hud/hud_set.h"

namespace mv::game {

namespace {

constexpr double kFadeInStep = 0.02;
constexpr double kDeathFadeStep = 0.1;
constexpr int kSaveDelay = 2;  // frames
constexpr double kCentreX = 640, kCentreY = 360;
constexpr int kLevelCount = 200;
constexpr std::string_view kLevelRoomPrefix = "room_nivel";

}  // namespace

std::string wholeText(double v) {
  char buf[32];
  // Truncating first shows 2.7 as "2", where the format alone would round it to 3; the test for 0
  // keeps -0.4 from printing as "-0".
  std::snprintf(buf, sizeof buf, "%.0f", std::trunc(v) == 0 ? 0.0 : std::trunc(v));
  return buf;
}

int levelOfRoom(std::string_view room) {
  if (room.size() != kLevelRoomPrefix.size() + 3 || room.substr(0, kLevelRoomPrefix.size()) != kLevelRoomPrefix)
    return 0;
  int n = 0;
  for (char c : room.substr(kLevelRoomPrefix.size())) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kLevelCount ? n : 0;
}

std::string levelFlagName(int level) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "nivel%03d", level);
  return buf;
}

void LevelFrame::onCreate() {
  intro = 1;
  alfa = 1;
}

void LevelFrame::onRoomEnd() { save_.flush(world()); }

bool ePressed(const World& w) { return w.input.pressed(key::E); }

void LevelFrame::fadeIn(bool goalStops) {
  // Steps of 0.02 take about 50 frames from 1. A win or a death during the fade also ends it, so
  // the other branch then runs early, and intro lets it run only once.
  if (approxGt(alfa, 0) && muerte() == 0 && !goalStops) {
    alfa -= kFadeInStep;
  } else if (intro == 1) {
    intro = 2;
    buildHud();
  }
}

// While she dies the HUD state goes back to 2 in this same step (deathSteps), so a set built
// now would be drawn for one frame and gone: nothing of it is made.
void LevelFrame::buildHud() {
  world().state.set("guioculta", 0);
  if (muerte() == 0) makeHudSet(world(), HudSet::Level);
}

void LevelFrame::fadeToMap(double step) {
  if (approxLt(alfa, 1)) alfa += step;
  else world().gotoRoom("room_mapa");
}

void LevelFrame::deathSteps() {
  GameState& s = world().state;
  if (muerte() > 0) s.set("guioculta", 2);
  // State 3 lasts for one pass, so the save is armed once. The state is read again below, so the
  // death fade starts in this same step.
  if (muerte() == 3) {
    s.set("muerte", 4);
    armSave();
  }
  if (muerte() == 4) fadeToMap(kDeathFadeStep);
}

void LevelFrame::armSave() {
  save_.start(*this, kSaveTimer, kSaveDelay, [this](World& w) { writeSave(w); });
}

void LevelFrame::fireSave(int timer) {
  if (timer == kSaveTimer) save_.fire(world());
}

void LevelFrame::drawFlash(double a) const {
  static const int flash = spriteId("spr_intro_flash2");
  world().renderer().sprite(flash, 0, 0, 0, kGuiWidth, kGuiHeight, 0, kWhite, a);
}

void LevelFrame::drawCentredPicture(int spr, double a) const {
  world().renderer().sprite(spr, 0, kCentreX, kCentreY, 1, 1, 0, kWhite, a);
}

void LevelFrame::drawDeathPicture() const {
  static const int spr = spriteId("spr_muerte");
  drawFlash(alfa);
  drawCentredPicture(spr, alfa);
}

void LevelFrame::drawGoalPicture() const {
  static const int spr = spriteId("spr_misioncompletada");
  drawFlash(alfa);
  drawCentredPicture(spr, alfa);
}

}  // namespace mv::game
