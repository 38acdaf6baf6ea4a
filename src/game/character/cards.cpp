// Relic and artifact cards: what the heroine has won beyond her skills.
#include <array>
#include <cmath>
#include <string>

#include "engine/assets.h"
#include "game/character/button.h"
#include "game/character/panel.h"

namespace mv::game {

namespace {

// Half extents, so a card's box is 430 by 200 pixels, centred on the instance's position.
constexpr double kHalfWidth = 215, kHalfHeight = 100;
constexpr double kPortraitDx = 200, kPortraitDy = 85;
constexpr double kIconDx = -200, kIconDy = 85, kIconScale = 0.8;
constexpr double kTitleDy = -120, kBadgeDy = 100;
constexpr double kHues = 255;  // the hue runs 0..255
constexpr double kSaturation = 128, kValue = 255;

// One row describes one card completely: the kind it is registered under, the state value that
// unlocks it, the bonus arithmetic and the pictures. Card has no per-kind code, so a difference
// between cards belongs here.
struct CardRow {
  const char* kind;
  const char* owner;   // game-state value tested
  bool relic;          // relics are owned above 0, artifacts from 0 on
  // An artifact with base 1000 and step 100 gives 1300 at owner value 3; a relic with base 0 and
  // step 25 gives 50 at value 2.
  double base, step;   // bonus = base + step x owner
  const char* name;
  const char* item;
  const char* portrait;
  const char* icon;
};

// The registration loop at the end walks this table, so a new row also becomes a new kind. The
// array size must grow with it, and must not exceed the rows given: the surplus rows would hold
// null names, which cardRow cannot compare.
constexpr std::array<CardRow, 8> kCards = {{
    {"perfil_reliquia_zombie", "nivelespecial01", true, 0, 25, "Brebaje Misterioso", "spr_reliquia_zombie",
     "spr_zombie01_retrato", "spr_skill_vida"},
    {"perfil_reliquia_gatos", "nivelespecial02", true, 0, 25, "Galleta Mística", "spr_reliquia_gatos",
     "spr_gato01_retrato", "spr_skill_arma"},
    {"perfil_reliquia_explorador", "nivelespecial03", true, 0, 25, "Anj Alado", "spr_reliquia_explorador",
     "spr_explorador01_retrato", "spr_skill_melee"},
    {"perfil_reliquia_ninja", "nivelespecial04", true, 0, 25, "Pergamino Antiguo", "spr_reliquia_ninjas",
     "spr_ninja01_retrato", "spr_skill_escudo"},
    {"perfil_artefacto_vida", "artefactovida", false, 1000, 100, "Armadura Ancestral", "spr_artefacto_vida",
     "spr_zombie01_retrato", "spr_skill_vida"},
    {"perfil_artefacto_distancia", "artefactodistancia", false, 100, 10, "Pintura Mágica",
     "spr_artefacto_distancia", "spr_gato01_retrato", "spr_skill_arma"},
    {"perfil_artefacto_melee", "artefactomelee", false, 200, 20, "Cuchilla Bendita", "spr_artefacto_melee",
     "spr_explorador01_retrato", "spr_skill_melee"},
    {"perfil_artefacto_escudo", "artefactoescudo", false, 500, 50, "Escudo Celestial", "spr_artefacto_escudo",
     "spr_ninja01_retrato", "spr_skill_escudo"},
}};

// Compares text, not pointers, and returns a reference into the static table, so a Card may keep
// its address for life.
const CardRow& cardRow(std::string_view kind) {
  for (const auto& c : kCards)
    if (kind == c.kind) return c;
  // An unknown kind falls back to the first row, which spares callers a null check.
  return kCards[0];
}

class Card : public Instance {
 public:
  // The bonus is worked out once at creation; a later change of the state value shows only on a
  // newly created card. `cambiante` is the current hue.
  double bonus = 0, cambiante = 0;
  Color color = kWhite;

  void onCreate() override {
    row_ = &cardRow(kindName());
    item_ = spriteId(row_->item);
    portrait_ = spriteId(row_->portrait);
    icon_ = spriteId(row_->icon);
    const CardRow& row = *row_;
    // An absent artifact value counts as -1, because 0 already means owned. The bonus of a card
    // not owned is computed too but never drawn.
    bonus = row.base + row.step * world().state.get(row.owner, row.relic ? 0 : -1);
    // A random whole starting hue keeps the cards of a page from cycling in step.
    cambiante = std::floor(world().rng.below(kHues));
    color = makeHsv(cambiante, kSaturation, kValue);
  }

  void onStep() override {
    // The hue climbs by one each step and wraps after 255: 254, 255, 0. A full cycle takes 256
    // steps.
    cambiante = cambiante < kHues ? cambiante + 1 : 0;
    color = makeHsv(cambiante, kSaturation, kValue);
  }

  // Uses the same fallbacks as the bonus in onCreate; the two must stay in agreement. It reads the
  // state afresh on each draw.
  bool owned() const {
    const CardRow& row = *row_;
    double v = world().state.get(row.owner, row.relic ? 0 : -1);
    return row.relic ? v > 0 : v >= 0;
  }

  void onDraw() override {
    const CardRow& row = *row_;
    Renderer& r = world().renderer();
    // Function statics are looked up at the first draw and shared by the cards, which suits
    // pictures that do not depend on the row. Row pictures are members instead.
    static const int frameSprite = spriteId("spr_marco_reliquias");
    // A card not yet won shows a black box with the mystery picture, and returns before its name,
    // bonus or portrait can give it away.
    if (!owned()) {
      static const int mystery = spriteId("spr_reliquia_misteriosa");
      r.roundRect(x - kHalfWidth, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight, kBoxCornerRadius, kBlack);
      r.sprite(mystery, 0, x, y);
      r.sprite(frameSprite, 0, x, y);
      return;
    }
    static const int banner = spriteId("spr_reliquia_titulo");
    static const int badge = spriteId("spr_reliquia_nivel");
    static const int font = fontId("font_perfil");
    r.roundRect(x - kHalfWidth, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight, kBoxCornerRadius, color);
    r.sprite(item_, 0, x, y);
    r.sprite(frameSprite, 0, x, y);
    r.sprite(portrait_, 0, x + kPortraitDx, y + kPortraitDy);
    r.sprite(icon_, 0, x + kIconDx, y + kIconDy, kIconScale, kIconScale);
    r.sprite(banner, 0, x, y + kTitleDy);
    r.text(font, row.name, x, y + kTitleDy, HAlign::Center, VAlign::Middle, kWhite);
    // The badge follows the instance's running frame, while the other pictures stay on frame 0.
    r.sprite(badge, frame, x, y + kBadgeDy);
    // Relic bonuses are percentages and artifact bonuses plain amounts, so the result reads "+50%"
    // or "+1300".
    std::string value = "+" + plainNumber(bonus) + (row.relic ? "%" : "");
    r.text(font, value, x, y + kBadgeDy, HAlign::Center, VAlign::Middle, kBlack);
  }

 private:
  // The card's row and its pictures, found once at creation.
  const CardRow* row_ = &kCards[0];
  int item_ = -1, portrait_ = -1, icon_ = -1;
};

MV_REGISTER([](KindRegistry& r) {
  for (const auto& c : kCards) r.add<Card>({.name = c.kind, .sprite = "spr_reliquia_nivel", .depth = 50});
});

}  // namespace

}  // namespace mv::game
