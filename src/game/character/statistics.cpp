// The statistics screen: three pages chosen by `estadisticas`, and their sub-tab buttons.
#include <array>
#include <string>
#include <string_view>

#include "game/character/button.h"
#include "game/character/panel.h"
#include "game/core/format.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

// Compared with the section of each saved value, so it must match that section's spelling exactly.
constexpr std::string_view kLevelFlags = "Niveles";  // the saved game's section of level flags

// Groups digits in threes with dots, as on the profile page.
std::string grouped(double v) { return script_comas(v, ".", 3); }

// The figures are prepared once at creation and the page number is read on each draw, so a sub-tab
// switches sheets without creating the page again.
class StatisticsPage : public Instance {
 public:
  std::string cifradinerototal, cifradinerogastado, cifradinero, cifraconostotales, cifraenemigos, cifrazombies,
      cifragatos, cifraexploradores, cifraninjas, cifrabalas;
  // A running sum that starts at 0 for each new page instance; onCreate adds to it and does not
  // clear it first.
  double nivelessuperados = 0;

  void onCreate() override {
    const GameState& s = world().state;
    cifradinerototal = grouped(s.get("dinerototal"));
    // Spending is derived, not stored: 5000 earned in total with 1200 in hand gives 3800 spent.
    cifradinerogastado = grouped(s.get("dinerototal") - s.get("dinero"));
    cifradinero = grouped(s.get("dinero"));
    // Falls back to 20 when the state holds no cone total yet, unlike the other counters here.
    cifraconostotales = grouped(s.get("conostotales", 20));
    cifraenemigos = grouped(s.get("enemigoseliminadostotal"));
    cifrazombies = grouped(s.get("zombieseliminados"));
    cifragatos = grouped(s.get("gatoseliminados"));
    cifraexploradores = grouped(s.get("exploradoreseliminados"));
    cifraninjas = grouped(s.get("ninjaseliminados"));
    cifrabalas = grouped(s.get("balasdisparadas"));
    // Adds up the values of the level flags, so each flag set to 1 counts as one level passed. A
    // new flag joins the count by being listed in that section of the saved values, with no change
    // here.
    for (const SavedValue& v : savedValues())
      if (v.section == kLevelFlags) nivelessuperados += s.get(v.key);
  }

  void onDraw() override {
    drawScreenPanel(world());
    drawDataField(world());
    const GameState& s = world().state;
    // A value other than 1, 2 or 3 leaves the data field empty. The tab that opens this screen
    // sets 1, so the general sheet comes first.
    double page = s.get("estadisticas");
    if (page == 1) {
      drawSheet(world(), "General",
                {{"Dinero Conseguido", cifradinerototal},
                 {"Dinero Gastado", cifradinerogastado},
                 {"Dinero Actual", cifradinero},
                 {"Conos Salvados", cifraconostotales}});
    } else if (page == 2) {
      drawSheet(world(), "Combate",
                {{"Enemigos Eliminados", cifraenemigos},
                 {"Zombies Eliminados", cifrazombies},
                 {"Gatos Eliminados", cifragatos},
                 {"Exploradores Eliminados", cifraexploradores},
                 {"Ninjas Eliminados", cifraninjas},
                 {"Balas Disparadas", cifrabalas}});
    } else if (page == 3) {
      // The special-level and artifact rows are read live, but the count of levels passed is the
      // one taken at creation. An artifact with no stored value shows -1, since 0 already counts
      // as owned on the artifact cards.
      drawSheet(world(), "Progreso",
                {{"Antiguas Minas", plainNumber(s.get("nivelespecial01"))},
                 {"Portal de Caramelo", plainNumber(s.get("nivelespecial02"))},
                 {"Gran Pirámide", plainNumber(s.get("nivelespecial03"))},
                 {"Zona Pantanosa", plainNumber(s.get("nivelespecial04"))},
                 {"Armadura Ancestral", plainNumber(s.get("artefactovida", -1))},
                 {"Pintura Mágica", plainNumber(s.get("artefactodistancia", -1))},
                 {"Cuchilla Bendita", plainNumber(s.get("artefactomelee", -1))},
                 {"Escudo Celestial", plainNumber(s.get("artefactoescudo", -1))},
                 {"Niveles Superados", plainNumber(nivelessuperados)}});
    }
  }
};

// Ties a sub-tab's kind to the `estadisticas` value that StatisticsPage::onDraw tests; a fourth
// row would need a branch there too.
struct SubTabRow {
  const char* kind;
  const char* picture;
  double page;
};
constexpr std::array<SubTabRow, 3> kSubTabs = {{
    {"boton_estadisticas_general", "spr_estadisticas_general", 1},
    {"boton_estadisticas_combate", "spr_estadisticas_combate", 2},
    {"boton_estadisticas_progreso", "spr_estadisticas_progreso", 3},
}};

// Never touches the page instance: the two meet only in the shared state value.
class SubTab : public PageButton {
 public:
  void onDraw() override { drawPicture(sprite, true); }

 protected:
  void act() override {
    click();
    // Finds the row by kind when pressed; a kind outside the table would leave the page number as
    // it was.
    for (const auto& t : kSubTabs)
      if (kindName() == t.kind) world().state.set("estadisticas", t.page);
  }
};

// The page lies at the backdrop depth, while the sub-tabs take the default depth 0 and so stand in
// front of it.
MV_REGISTER([](KindRegistry& r) {
  r.add<StatisticsPage>({.name = "fondo_estadisticas", .depth = kPageDepth});
  for (const auto& t : kSubTabs) addButtonKind<SubTab>(r, t.kind, t.picture);
});

}  // namespace

}  // namespace mv::game
