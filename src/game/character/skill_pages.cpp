// The two skill pages: four rows each, with a + and a - button per row; the five step
// selectors; the + and - buttons and the two reset buttons.
#include <array>
#include <string>

#include "engine/assets.h"
#include "game/character/button.h"
#include "game/character/panel.h"
#include "game/character/skills.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

// The two button columns. The page creates its buttons here at each row's own y, so they stay
// level with the row they change.
constexpr double kPlusX = 980, kMinusX = 1220;
// The row box runs from 70 to 930 and the cost box from 1000 to 1240. The frame pictures are
// centred on them, at 500 and 1120, so moving an edge means moving its frame centre as well.
constexpr double kRowBoxLeft = 70, kRowBoxRight = 930, kRowHalfHeight = 30;
constexpr double kCostBoxLeft = 1000, kCostBoxRight = 1240;
constexpr double kRowFrameX = 500, kCostFrameX = 1120;
constexpr double kIconX = 70, kLabelX = 130, kBonusX = 530, kLevelX = 920, kCostX = 1100;

// How a level is turned into the bonus text; it affects the display alone, not the spending.
enum class BonusForm { TimesTen, TimesFive, LevelThenZero, PerSecond };

// One row drives everything about a skill: its drawing, the creation and registration of its two
// buttons, and the move each button makes.
struct SkillRow {
  double y;
  const char* icon;
  const char* label;
  const char* skill;
  BonusForm bonus;
  bool outOfTen;  // level text "N/10"
  // A caption only. The price charged comes from the SkillMove rules in skills.cpp, so the two
  // must be changed together.
  const char* cost;
  const char* plusKind;
  SkillMove plus;
  const char* minusKind;
  SkillMove minus;
};

// These four skills start from 0, hence the sales down to 0. The rows are 120 pixels apart and 60
// high.
constexpr std::array<SkillRow, 4> kHealthShieldRows = {{
    {170, "spr_skill_vida", "Salud Adicional", "bonussalud", BonusForm::TimesTen, false, "Coste: 1",
     "boton_aumentar_salud", SkillMove::StepBuy, "boton_reducir_salud", SkillMove::StepSaleTo0},
    {290, "spr_skill_escudo", "Escudo Adicional", "bonusescudo", BonusForm::TimesTen, false, "Coste: 1",
     "boton_aumentar_escudo", SkillMove::StepBuy, "boton_reducir_escudo", SkillMove::StepSaleTo0},
    {410, "spr_skill_vidaregen", "Regen. Salud", "regensalud", BonusForm::PerSecond, false, "Coste: 1",
     "boton_aumentar_regensalud", SkillMove::StepBuy, "boton_reducir_regensalud", SkillMove::StepSaleTo0},
    {530, "spr_skill_escudoregen", "Regen. Escudo", "regenescudo", BonusForm::PerSecond, false, "Coste: 1",
     "boton_aumentar_regenescudo", SkillMove::StepBuy, "boton_reducir_regenescudo", SkillMove::StepSaleTo0},
}};

// Damage and speed have a free first level, so their sales stop at 1, whereas the jump goes down
// to 0. Speed and jump trade one level at a time for 5 points and ignore the chosen step.
constexpr std::array<SkillRow, 4> kPowerRows = {{
    {170, "spr_skill_melee", "Bonus Dmg Melee", "dmgmelee", BonusForm::LevelThenZero, false, "Coste: 1",
     "boton_aumentar_dmgmelee", SkillMove::StepBuy, "boton_reducir_dmgmelee", SkillMove::StepSaleTo1},
    {290, "spr_skill_arma", "Bonus Dmg Distancia", "dmgarma", BonusForm::LevelThenZero, false, "Coste: 1",
     "boton_aumentar_dmgarma", SkillMove::StepBuy, "boton_reducir_dmgarma", SkillMove::StepSaleTo1},
    {410, "spr_skill_velocidad", "Velocidad Adicional", "extraspeed", BonusForm::LevelThenZero, true, "Coste: 5",
     "boton_aumentar_velocidad", SkillMove::SingleBuy, "boton_reducir_velocidad", SkillMove::SingleSaleTo1},
    {530, "spr_skill_salto", "Salto adicional", "extrasalto", BonusForm::TimesFive, true, "Coste: 5",
     "boton_aumentar_salto", SkillMove::SingleBuy, "boton_reducir_salto", SkillMove::SingleSaleTo0},
}};

// At level 3 the forms give "+30%", "+15%", "+30%" and "3/s" in the order of the enum.
std::string bonusText(const SkillRow& row, double level) {
  switch (row.bonus) {
    case BonusForm::TimesTen: return "+" + plainNumber(10 * level) + "%";
    case BonusForm::TimesFive: return "+" + plainNumber(5 * level) + "%";
    // Joins a zero to the digits instead of multiplying, which reads as ten times the level for
    // whole levels from 1 up.
    case BonusForm::LevelThenZero: return "+" + plainNumber(level) + "0%";
    case BonusForm::PerSecond: return plainNumber(level) + "/s";
  }
  // Reached only by a value outside the enum, as each named form returns above.
  return "";
}

// Takes the icon id from the page because it differs by row; the font and the two frames are
// common to the rows and can be cached here.
void drawRow(World& w, const SkillRow& row, int icon) {
  static const int font = fontId("font_perfil");
  static const int rowFrame = spriteId("spr_marco_skills1");
  static const int costFrame = spriteId("spr_marco_skills2");
  Renderer& r = w.renderer();
  // The level is read on each draw, so a press of + or - shows at the next one.
  double y = row.y, level = w.state.get(row.skill);
  r.roundRect(kRowBoxLeft, y - kRowHalfHeight, kRowBoxRight, y + kRowHalfHeight, kBoxCornerRadius, kCyan);
  r.sprite(rowFrame, 0, kRowFrameX, y);
  r.sprite(icon, 0, kIconX, y);
  r.text(font, row.label, kLabelX, y, HAlign::Left, VAlign::Middle, kBlack);
  r.text(font, bonusText(row, level), kBonusX, y, HAlign::Center, VAlign::Middle, kBlack);
  r.text(font, plainNumber(level) + (row.outOfTen ? "/10" : ""), kLevelX, y, HAlign::Right, VAlign::Middle, kBlack);
  r.roundRect(kCostBoxLeft, y - kRowHalfHeight, kCostBoxRight, y + kRowHalfHeight, kBoxCornerRadius, kCyan);
  r.sprite(costFrame, 0, kCostFrameX, y);
  r.text(font, row.cost, kCostX, y, HAlign::Center, VAlign::Middle, kBlack);
}

// Keeps a reference to its table, not a copy, so the table must outlive the page; the
// namespace-level constants do.
template <size_t N>
class SkillPage : public Instance {
 public:
  explicit SkillPage(const std::array<SkillRow, N>& rows) : rows_(rows) {}
  // Looks up the icons and creates each row's + and - button as an instance of its own. The button
  // is given nothing but its kind and position, and finds its skill again by that kind.
  void onCreate() override {
    for (size_t i = 0; i < N; ++i) {
      const SkillRow& row = rows_[i];
      icons_[i] = spriteId(row.icon);
      world().create(row.plusKind, kPlusX, row.y);
      world().create(row.minusKind, kMinusX, row.y);
    }
  }
  // The panel goes first, since it would cover any row drawn before it.
  void onDraw() override {
    drawScreenPanel(world());
    for (size_t i = 0; i < N; ++i) drawRow(world(), rows_[i], icons_[i]);
  }

 private:
  const std::array<SkillRow, N>& rows_;
  std::array<int, N> icons_{};  // the rows' icons, looked up at creation
};

// Binds the table in a default constructor, so the kind can be registered by its type alone.
class HealthShieldPage : public SkillPage<4> {
 public:
  HealthShieldPage() : SkillPage(kHealthShieldRows) {}
};
class PowerPage : public SkillPage<4> {
 public:
  PowerPage() : SkillPage(kPowerRows) {}
};

// A + or - button: finds its row by its kind.
class SkillButton : public PageButton {
 public:
  // Plus and minus share this class; the picture that tells them apart comes from the sprite given
  // at registration.
  void onDraw() override { drawPicture(sprite, true); }

 protected:
  // Searches both tables for the row that names this button's kind. Kinds are unique across the
  // tables, so one release makes at most one move; a kind listed twice would move two skills.
  void act() override {
    click();
    // The list holds pointers of one type, so both tables must have the same number of rows for
    // this loop to compile.
    for (const auto* rows : {&kHealthShieldRows, &kPowerRows})
      for (const auto& row : *rows) {
        // Set by the step selectors, and put back to 1 by the tabs that open either page.
        double step = world().state.get("numeropuntoscambiar");
        if (kindName() == row.plusKind) moveSkill(world().state, row.skill, row.plus, step);
        if (kindName() == row.minusKind) moveSkill(world().state, row.skill, row.minus, step);
      }
  }
};

// Pairs a selector's kind with the step it stores and the picture it shows.
struct SelectorRow {
  const char* kind;
  double value;
  const char* picture;
};
// The values must be steps that skills.cpp recognises: 1, 5, 25, 100 or kStepAll. A selector of
// 50, say, would light up when pressed, but the step-based buttons would then move nothing.
constexpr std::array<SelectorRow, 5> kSelectors = {{
    {"boton_skill_1", 1, "spr_skills_1"},
    {"boton_skill_5", 5, "spr_skills_5"},
    {"boton_skill_25", 25, "spr_skills_25"},
    {"boton_skill_100", 100, "spr_skills_100"},
    {"boton_skill_max", kStepAll, "spr_skills_max"},
}};

// The selectors hold no link to each other. Each compares its value with the shared step, so
// choosing one clears the previous highlight by itself.
class StepSelector : public PageButton {
 public:
  void onCreate() override {
    for (const auto& s : kSelectors)
      if (kindName() == s.kind) value_ = s.value;
  }
  void onDraw() override {
    // Exact comparison of doubles works here because the state is set from this same constant.
    bool chosen = world().state.get("numeropuntoscambiar") == value_;
    world().renderer().sprite(sprite, 0, x, y, 1, 1, 0, chosen ? kYellow : kWhite, 1);
  }

 protected:
  void act() override {
    click();
    world().state.set("numeropuntoscambiar", value_);
  }

 private:
  double value_ = 0;  // the step of the selector's row, found at creation
};

// A reset button of one page: hands back that page's skill points.
template <void (*Reset)(GameState&)>
class ResetButton : public PageButton {
 public:
  void onDraw() override { drawPicture(sprite, true); }

 protected:
  void act() override {
    click();
    Reset(world().state);
  }
};

// The row and selector tables supply the button kinds, so the names that SkillPage creates and
// those registered here cannot drift apart.
MV_REGISTER([](KindRegistry& r) {
  r.add<HealthShieldPage>({.name = "fondo_vidaescudo", .depth = kPageDepth});
  r.add<PowerPage>({.name = "fondo_poder", .depth = kPageDepth});
  for (const auto* rows : {&kHealthShieldRows, &kPowerRows})
    for (const auto& row : *rows) {
      addButtonKind<SkillButton>(r, row.plusKind, "spr_skill_aumentar");
      addButtonKind<SkillButton>(r, row.minusKind, "spr_skill_reducir");
    }
  for (const auto& s : kSelectors) addButtonKind<StepSelector>(r, s.kind, s.picture);
  addButtonKind<ResetButton<resetHealthShieldSkills>>(r, "boton_reiniciar_habilidades1", "spr_boton_reset");
  addButtonKind<ResetButton<resetPowerSkills>>(r, "boton_reiniciar_habilidades2", "spr_boton_reset");
});

}  // namespace

}  // namespace mv::game
