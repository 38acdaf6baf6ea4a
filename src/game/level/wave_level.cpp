// Wave levels: the four controllers `niveles_controlador_especial1` .. `4` send wave enemies
// of one kind in, one at a time on the side away from the heroine, count down the enemies
// still to beat, and pay a clear: money, skill points, one more clear on the level's
// counter, and at the 49th clear the level's artifact.
#include <cmath>
#include <string>

#include "engine/assets.h"
#include "engine/kind.h"
#include "game/core/state.h"
#include "game/level/dialog.h"
#include "game/level/level_frame.h"
#include "game/level/miravela.h"

namespace mv::game {

namespace {

constexpr double kWaveBase = 10;          // W = 10 + floor(d / 2)
constexpr double kPeriodBase = 120;       // P = 120 - d while d is below kFastFrom
constexpr double kFastFrom = 100;
constexpr int kFastPeriod = 20;
constexpr double kMoneyFactor = 10;       // W x d x 10
constexpr double kSkillPointsPerClear = 2;
constexpr double kArtifactClears = 49;
constexpr double kTitleX = 640, kTitleY = 360;

// Which spawn point is used depends on the heroine's x against `threshold`. `counter`, `artifact`
// and `stat` are names of figures in the game state, not values.
struct WaveMember {
  const char* kind;
  int number;  // 1..4, the special level
  const char* enemy;
  double threshold;
  double leftX, leftY, rightX, rightY;
  const char* title;
  const char* counter;
  const char* artifact;
  const char* stat;
  double statValue;
};

const WaveMember kWaves[] = {
    {"niveles_controlador_especial1", 1, "zombie_especial", 1800, 100, 420, 3500, 420, "Nivel ", "nivelespecial01",
     "artefactovida", "maxsalud", 1000},
    {"niveles_controlador_especial2", 2, "gato_especial", 2400, 100, 420, 4560, 420, "Dimensión ", "nivelespecial02",
     "artefactodistancia", "basearma", 100},
    {"niveles_controlador_especial3", 3, "explorador_especial", 2400, 680, 510, 4080, 510, "Nivel ",
     "nivelespecial03", "artefactomelee", "basemelee", 200},
    {"niveles_controlador_especial4", 4, "ninja_especial", 2400, 680, 510, 4080, 510, "Oleada ", "nivelespecial04",
     "artefactoescudo", "maxescudo", 500},
};

// Used for the enemy count at the start and again for the pay at the win: a difficulty of 7 gives
// 10 + 3 = 13 enemies, then 13 x 7 x 10 = 910 money.
double waveSize(double d) { return kWaveBase + std::floor(d / 2); }
// The branches meet without a jump: 99 gives 21 frames, 100 and above give 20, so the period can't
// shrink to zero.
int spawnPeriod(double d) { return d < kFastFrom ? int(kPeriodBase - d) : kFastPeriod; }

// Two counts start equal: `spawn` is what is still to be sent and falls here, while
// `enemigosrestantes` lives in the game state, is never lowered by this class, and decides the
// win.
class WaveController : public LevelFrame {
 public:
  double nivelcompletado = 0;
  double spawn = 0;

  void onCreate() override {
    for (const WaveMember& m : kWaves)
      if (kindName() == m.kind) member_ = &m;
    GameState& s = world().state;
    double w = waveSize(d());
    nivelcompletado = 0;
    s.set("enemigosrestantes", w);
    spawn = w;
    LevelFrame::onCreate();
    setTimer(kPauseTimer, spawnPeriod(d()));
  }

  void onTimer(int t) override {
    if (t == kPauseTimer) spawnTick();
    fireSave(t);
  }

  void onStep() override {
    fadeIn(nivelcompletado != 0);
    // The win test runs later in the step, so the fade to the map starts on the frame after the
    // win.
    if (nivelcompletado == 1) fadeToMap(kWinFadeStep);
    winTest();
    deathSteps();
  }

  void onDrawGui() override {
    static const int font = fontId("font_intro");
    const GameState& s = world().state;
    if (nivelcompletado == 1) drawGoalPicture();
    // The win raises the counter, so a title still on screen would jump from 49 to 50 at the 49th
    // clear.
    if (muerte() == 0 && nivelcompletado == 0) {
      drawFlash(alfa);
      std::string title = member_->title + wholeText(persistent(s, member_->counter) + 1);
      world().renderer().text(font, title, kTitleX, kTitleY, HAlign::Center, VAlign::Middle, kWhite, alfa);
      drawObjectiveBanner(world(), "Enemigos restantes: " + wholeText(s.get("enemigosrestantes")));
    }
    if (muerte() == 4) drawDeathPicture();
  }

 protected:
  void writeSave(World& w) override { saves::specialLevel(w, member_->number); }

 private:
  double d() const { return world().state.get("dificultad"); }

  void spawnTick() {
    // Returning without setting the timer again ends the spawning.
    if (spawn == 0) return;
    if (Miravela* h = findHeroine(world())) {
      bool left = h->x >= member_->threshold;  // at the threshold: the left point
      world().create(member_->enemy, left ? member_->leftX : member_->rightX, left ? member_->leftY : member_->rightY);
      spawn -= 1;
    }
    // Also reached when there is no heroine: nothing is sent or counted then, and the next period
    // tries again.
    setTimer(kPauseTimer, spawnPeriod(d()));
  }

  void winTest() {
    GameState& s = world().state;
    // The second test makes the reward a single payment, since this runs on every step.
    if (s.get("enemigosrestantes") > 0 || nivelcompletado != 0) return;
    s.set("guioculta", 2);
    double money = waveSize(d()) * d() * kMoneyFactor;
    s.add("dinero", money);
    s.add("dinerototal", money);
    nivelcompletado = 1;
    s.add("puntosdehabilidad", kSkillPointsPerClear);
    s.set(member_->counter, persistent(s, member_->counter) + 1);
    // The counter is already raised here, so the 49th clear itself passes. Requiring -1 limits the
    // grant to an artifact not yet owned; without it each later clear would put the artifact's
    // level back to 0 and the stat back to its base.
    if (persistent(s, member_->counter) >= kArtifactClears && persistent(s, member_->artifact) == -1) {
      s.set(member_->artifact, 0);
      s.set(member_->stat, member_->statValue);
    }
    armSave();
  }

  // Stays on the first row if no kind name matches in onCreate, so it is never null.
  const WaveMember* member_ = &kWaves[0];
};

MV_REGISTER([](KindRegistry& r) {
  for (const WaveMember& m : kWaves)
    r.add<WaveController>({.name = m.kind, .mask = "none", .depth = kLevelControllerDepth,
       .priority = kLevelControllerPriority});
});

}  // namespace

}  // namespace mv::game
