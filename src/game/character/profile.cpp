// The profile page of room_perfil and the three small frames of the character screens.
#include <cmath>

#include "engine/assets.h"
#include "game/character/button.h"
#include "game/character/panel.h"
#include "game/core/format.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

constexpr double kPortraitSpeed = 0.4;
constexpr double kFrameHalfWidth = 150, kFrameHalfHeight = 240;
constexpr double kPointsBoxLeft = 147, kPointsBoxRight = 146, kPointsBoxHalfHeight = 28;
// Must equal the step of the relic rows in cards.cpp, or this page and the cards would show
// different bonuses for the same state value.
constexpr double kRelicPercentPerClear = 25;

// Mixes two kinds of figures: the members below are fixed when the page is created, while the rest
// of the sheet is read from the state on every draw.
class ProfilePage : public Instance {
 public:
  double maxexp = 0, statdistancia = 0, statmelee = 0;
  std::string statsalud, statescudo;

  void onCreate() override {
    const GameState& s = world().state;
    maxexp = experienceThreshold(s);
    // The fraction is dropped before grouping, so script_comas gets a whole number to split into
    // threes with dots.
    statsalud = script_comas(std::floor(maxHealth(s)), ".", 3);
    statescudo = script_comas(std::floor(maxShield(s)), ".", 3);
    // Two clears of `nivelespecial02` give 2 x 25 = 50 percent.
    statdistancia = s.get("nivelespecial02") * kRelicPercentPerClear;
    statmelee = s.get("nivelespecial03") * kRelicPercentPerClear;
  }

  void onDraw() override {
    const GameState& s = world().state;
    drawScreenPanel(world());
    drawDataField(world());
    // The skill levels are printed with "0%" joined to their digits, so level 3 reads 30%. With
    // `dmgmelee` at 3 and `nivelespecial03` at 2 the melee row reads "(30%)(50%)". The levels fall
    // back to 1, the value a reset gives them, so an unset skill reads 10%.
    drawSheet(world(), "MiraVela",
              {
                  {"Nivel", plainNumber(s.get("nivel", 1))},
                  {"Progreso Nivel", plainNumber(s.get("expactual")) + "/" + plainNumber(maxexp)},
                  {"Puntos de Habilidad (PH)", plainNumber(s.get("puntosdehabilidad"))},
                  {"Salud", statsalud},
                  {"Escudo", statescudo},
                  {"Regen. Salud", plainNumber(s.get("regensalud"))},
                  {"Regen. Escudo", plainNumber(s.get("regenescudo"))},
                  {"Bonus Melee", "(" + plainNumber(s.get("dmgmelee", 1)) + "0%)(" + plainNumber(statmelee) + "%)"},
                  {"Bonus Distancia", "(" + plainNumber(s.get("dmgarma", 1)) + "0%)(" + plainNumber(statdistancia) + "%)"},
                  {"Bonus Velocidad", plainNumber(s.get("extraspeed", 1)) + "0%"},
                  {"Extra Salto", plainNumber(s.get("extrasalto"))},
              });
  }
};

// The frame's cyan box and its wash, beneath the portrait (or nothing) and the frame picture.
void drawCyanFrame(Instance& i) {
  // The box is 300 by 480 pixels around the instance's position.
  double x1 = i.x - kFrameHalfWidth, y1 = i.y - kFrameHalfHeight, x2 = i.x + kFrameHalfWidth,
         y2 = i.y + kFrameHalfHeight;
  i.world().renderer().rect(x1, y1, x2, y2, kCyan);
  drawWash(i.world(), x1, y1, x2, y2);
}

// Its own sprite is the animated portrait, and the frame picture is drawn separately on top.
class CharacterFrame : public Instance {
 public:
  void onCreate() override {
    static const int portrait = spriteId("spr_personaje_retrato");
    // Starts the portrait at 0.4 speed; the frame number it advances also selects the frame of the
    // surrounding picture in onDraw.
    startSprite(portrait, kPortraitSpeed);
  }
  void onDraw() override {
    static const int frameSprite = spriteId("spr_marco_personaje");
    drawCyanFrame(*this);
    // The portrait must come after the cyan box, which would cover it, and before the frame
    // picture, which borders it.
    drawSelf();
    world().renderer().sprite(frameSprite, frame, x, y);
  }
};

// Has no portrait: its registered sprite is the frame picture itself, so drawSelf draws the border
// directly over the washed box.
class StatisticsFrame : public Instance {
 public:
  void onDraw() override {
    drawCyanFrame(*this);
    drawSelf();
  }
};

// Reads the points on every draw, so a purchase, sale or reset on the page shows without any
// message to this box.
class SkillPointsBox : public Instance {
 public:
  void onDraw() override {
    static const int font = fontId("font_perfil");
    Renderer& r = world().renderer();
    // The box reaches 147 pixels to the left and 146 to the right, 293 in all, so it is not quite
    // symmetric about x.
    double x1 = x - kPointsBoxLeft, y1 = y - kPointsBoxHalfHeight, x2 = x + kPointsBoxRight,
           y2 = y + kPointsBoxHalfHeight;
    r.roundRect(x1, y1, x2, y2, kBoxCornerRadius, kCyan);
    drawWash(world(), x1, y1, x2, y2);
    r.text(font, "Puntos: " + plainNumber(world().state.get("puntosdehabilidad")), x, y, HAlign::Center,
           VAlign::Middle, kBlack);
    // The frame picture comes last and lies over both the box and the text.
    drawSelf();
  }
};

// The page takes the deep backdrop depth and no sprite, since it draws everything itself; the
// frames at depth 50 then appear in front of it.
MV_REGISTER([](KindRegistry& r) {
  r.add<ProfilePage>({.name = "fondo_perfil", .depth = kPageDepth});
  r.add<CharacterFrame>({.name = "perfil_marco_personaje", .sprite = "spr_personaje_retrato", .depth = 50});
  r.add<StatisticsFrame>({.name = "perfil_marco_estadisticas", .sprite = "spr_marco_personaje", .depth = 50});
  r.add<SkillPointsBox>({.name = "perfil_marco_skillpoints", .sprite = "spr_marco_skillpoints", .depth = 50});
});

}  // namespace

}  // namespace mv::game
