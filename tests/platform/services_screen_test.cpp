// The local game services' list screens: every achievement the game posts shown once, by what
// earns it, lit once unlocked, all of it on the screen and nothing over anything else; every
// leaderboard by what it receives, with its best score.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/assets.h"
#include "engine/services.h"
#include "game/map/achievements.h"
#include "game/map/site_table.h"
#include "platform/platform_fixture.h"
#include "platform/sdl/sdl_services_screen.h"
#include "support/headless_game.h"

namespace {

using Kind = mv::sdl::ServicesScreen::Kind;
using Call = mv::RecordingRenderer::Call;

// The area, 1200 wide and 640 high, that every text and every achievement cell must stay within.
constexpr double kPanelLeft = 40, kPanelTop = 40, kPanelRight = 1240, kPanelBottom = 680;

// A rectangle with y growing downwards. Overlap uses strict comparisons, so boxes that only share
// an edge, such as x 10 to 20 beside x 20 to 30, count as apart, while inside() accepts shared
// edges.
struct Box {
  double x1, y1, x2, y2;
  bool overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  bool inside(const Box& o) const { return x1 >= o.x1 && x2 <= o.x2 && y1 >= o.y1 && y2 <= o.y2; }
};
constexpr Box kPanel{kPanelLeft, kPanelTop, kPanelRight, kPanelBottom};

// Every achievement and score the game posts with everything reached.
mv::LocalServices& everythingPosted() {
  // Both statics are set up on the first call only, so the game is built and its progress posted
  // once per test process, and later callers get the same services.
  static mvtest::HeadlessGame g;
  static const bool posted = [] {
    // One huge value for every running figure, so that the thresholds are all passed in a single
    // posting.
    for (const char* figure : {"nivel", "conostotales", "zombieseliminados", "gatoseliminados",
                               "exploradoreseliminados", "ninjaseliminados", "enemigoseliminadostotal", "dinerototal",
                               "nivelespecial01", "nivelespecial02", "nivelespecial03", "nivelespecial04",
                               "artefactovida", "artefactodistancia", "artefactomelee", "artefactoescudo"})
      g.state().set(figure, 1e15);
    // These are separate per-level keys, set to 1 as flags; the plain "nivel" figure above does
    // not stand in for them.
    for (int level : {30, 40, 69, 75, 100, 125, 140, 170, 190, 200}) g.state().set("nivel" + mv::game::padNumber(level, 3), 1);
    g.services->login();
    mv::game::postProgress(g.w());
    return true;
  }();
  (void)posted;
  // The reference is to the shared instance, so a test that changed it would alter what later
  // callers see.
  return *g.services;
}

// Inside the tests the bare name means this fixture, which is why the class under test is written
// with its namespace. Each test gets a new fixture and so its own recorder, while the offscreen
// screen is shared by the suite.
class ServicesScreen : public mvtest::OffscreenSuite {
 protected:
  // The screen drawn through a recorder that measures its texts with the real fonts.
  const std::vector<Call>& drawn(const mv::LocalServices& services, Kind kind) {
    // The layout is computed from the same widths that boxOf uses later, so the checked boxes
    // match what the screen believed it was drawing. The lambda captures nothing because the
    // fixture's screen is static.
    recorder.measureTextWith(
        [](int font, std::string_view s) { return screen->renderer().textWidth(font, s); });
    recorder.beginFrame(mv::kBlack);
    mv::sdl::ServicesScreen(services).draw(recorder, kind);
    // A reference, not a copy: drawing through the recorder again may change the list a test is
    // still holding.
    return recorder.calls();
  }
  // Where a text call's letters lie.
  Box boxOf(const Call& c) {
    double w = screen->renderer().textWidth(c.id, c.text) * c.xscale;
    // The horizontal scale is used for the height too, so the box is right for texts scaled evenly
    // both ways.
    double h = mv::assets().fonts.info(c.id).size * c.xscale;
    // The call's x is an anchor, not always the left edge. A text 100 wide at x 640 spans 590 to
    // 690 when centred and 540 to 640 when right-aligned; y works the same way below.
    double x = c.halign == mv::HAlign::Center ? c.x - w / 2 : c.halign == mv::HAlign::Right ? c.x - w : c.x;
    double y = c.valign == mv::VAlign::Middle ? c.y - h / 2 : c.valign == mv::VAlign::Bottom ? c.y - h : c.y;
    return {x, y, x + w, y + h};
  }
  // Every text of the screen (titles and the closing line too) on the panel, apart from every
  // other, and either inside one cell or clear of them all.
  void expectApart(const std::vector<Call>& calls, const std::vector<std::pair<Box, mv::Color>>& cells) {
    std::vector<std::pair<Box, std::string>> texts;
    for (const Call& c : calls)
      if (c.op == mv::RecordingRenderer::Op::Text) texts.push_back({boxOf(c), c.text});
    for (size_t i = 0; i < texts.size(); ++i) {
      const auto& [box, text] = texts[i];
      EXPECT_TRUE(box.inside(kPanel)) << text;
      // Starting after i compares each pair once and never a text with itself.
      for (size_t k = i + 1; k < texts.size(); ++k)
        EXPECT_FALSE(box.overlaps(texts[k].first)) << text << " and " << texts[k].second;
      // holding counts the cells that contain the whole text, touching those it meets at all. A
      // heading gives 0 and 0, a goal's text 1 and 1. A text sticking out of its cell gives 0 and
      // 1, and one reaching into a neighbour has touching 2, so both fail. With no cells given,
      // only the panel and overlap checks matter.
      int holding = 0, touching = 0;
      for (const auto& c : cells) {
        holding += box.inside(c.first);
        touching += box.overlaps(c.first);
      }
      EXPECT_TRUE(touching == 0 || (holding == 1 && touching == 1)) << text << " runs into a cell";
    }
  }
  // Writes a picture for viewing by eye, only when the named environment variable holds a path. It
  // draws with the real renderer and leaves the recorder alone, so calls already returned by
  // drawn() stay as they were.
  void save(const mv::LocalServices& services, Kind kind, const char* variable) {
    const char* out = std::getenv(variable);
    if (!out) return;
    screen->renderer().beginFrame(mv::kBlack);
    mv::sdl::ServicesScreen(services).draw(screen->renderer(), kind);
    SDL_RenderPresent(screen->renderer().sdl());
    screen->savePng(out, nullptr);
  }
  mv::RecordingRenderer recorder;
};

TEST_F(ServicesScreen, OpensOnceAskedForEachList) {
  mv::LocalServices services;
  mv::sdl::ServicesScreen screen(services);
  EXPECT_EQ(screen.requested(), Kind::None);
  services.showAchievements();
  // Reading a request also clears it, so the same question asked again just below gives None.
  EXPECT_EQ(screen.requested(), Kind::Achievements);
  EXPECT_EQ(screen.requested(), Kind::None);
  services.showLeaderboards();
  EXPECT_EQ(screen.requested(), Kind::Leaderboards);
}

// The game describes exactly what it posts: each achievement once, each leaderboard once.
TEST_F(ServicesScreen, TheGamesDescriptionCoversEveryAchievementAndBoardItPosts) {
  const mv::ServicesDescription& d = mv::servicesDescription();
  // A multiset keeps repeats, which the set comparison below would hide: a number described twice
  // would leave the set at 150 but make this 151.
  std::multiset<int> described;
  for (const auto& g : d.achievements)
    for (const auto& goal : g.goals) described.insert(goal.number);
  const mv::LocalServices& all = everythingPosted();
  EXPECT_EQ(std::set<int>(described.begin(), described.end()), all.unlocked());
  EXPECT_EQ(described.size(), 150u);
  EXPECT_EQ(all.unlocked().size(), 150u);
  std::set<int> boards;
  for (const auto& b : d.leaderboards) boards.insert(b.number);
  EXPECT_EQ(boards, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ServicesScreen, EachAchievementReadsAsWhatEarnsItUnderItsFigure) {
  // Keyed by number, so the cases below can be looked up without depending on the order of the
  // description.
  std::map<int, std::pair<std::string, std::string>> shown;  // number: heading, text
  for (const auto& g : mv::servicesDescription().achievements)
    for (const auto& goal : g.goals) shown[goal.number] = {g.title, goal.text};
  // Samples of each way of writing a goal: zone and level, counts grouped with dots (10.000 is ten
  // thousand) and shortened money. Numbers do not follow the size of the goal: 148 is for 1
  // zombie, 34 for 100.
  struct Case {
    int number;
    const char* heading;
    const char* text;
  } cases[] = {
      {9, "Mapa", "Entrar en el mapa"},
      {10, "Niveles Superados", "Zona 1-30"},
      {159, "Niveles Superados", "Zona 3-29"},  // level 69, between those of 40 and 75
      {19, "Nivel", "10"},
      {91, "Nivel", "10.000"},
      {32, "Conos Salvados", "550"},
      {148, "Zombies Eliminados", "1"},
      {34, "Zombies Eliminados", "100"},
      {60, "Ninjas Eliminados", "10.000"},
      {158, "Enemigos Eliminados", "100.000"},
      {70, "Dinero Conseguido", "1$"},
      {78, "Dinero Conseguido", "100K$"},
      {74, "Dinero Conseguido", "1T$"},
      {98, "Victorias en Antiguas Minas", "100"},
      {113, "Victorias en Zona Pantanosa", "1"},
      {120, "Nivel de Armadura Ancestral", "10"},
      {147, "Nivel de Escudo Celestial", "1.000"},
  };
  for (const Case& c : cases) {
    // A number missing from the description yields empty strings here, so it shows up as a
    // mismatch naming that number.
    EXPECT_EQ(shown[c.number].first, c.heading) << c.number;
    EXPECT_EQ(shown[c.number].second, c.text) << c.number;
  }
  std::vector<std::string> boards;
  for (const auto& b : mv::servicesDescription().leaderboards) boards.push_back(b.text);
  // The order is checked as well, and the leaderboard test below relies on it when it picks rows
  // by index.
  EXPECT_EQ(boards, (std::vector<std::string>{"Victorias en Antiguas Minas", "Victorias en Portal de Caramelo",
                                              "Victorias en Gran Pirámide", "Victorias en Zona Pantanosa",
                                              "Dinero Conseguido", "Enemigos Eliminados", "Conos Salvados",
                                              "Nivel"}));
}

// Each achievement is a cell holding its text, lit once unlocked; the headings stand left of
// their rows; everything lies on the panel and nothing overlaps.
TEST_F(ServicesScreen, TheAchievementsAllFitLitWhereUnlocked) {
  mv::LocalServices services;
  services.login();
  // Four achievements at 100 percent, which the closing line must count as 4 of 150.
  for (int n : {9, 12, 34, 158}) services.postAchievement(n, 100);
  const std::vector<Call>& calls = drawn(services, Kind::Achievements);
  save(services, Kind::Achievements, "MV_SAVE_ACHIEVEMENTS_SCREEN");

  // Cells are told from other rounded rectangles by height: only those under 40 are taken.
  std::vector<std::pair<Box, mv::Color>> cells;
  for (const Call& c : calls)
    if (c.op == mv::RecordingRenderer::Op::RoundRect && c.y2 - c.y < 40) cells.push_back({{c.x, c.y, c.x2, c.y2}, c.color});
  ASSERT_EQ(cells.size(), 150u);
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_TRUE(cells[i].first.inside(kPanel)) << "cell " << i;
    for (size_t k = i + 1; k < cells.size(); ++k) EXPECT_FALSE(cells[i].first.overlaps(cells[k].first)) << i << " " << k;
  }
  // Colours are gathered in sets, so a single cell painted differently from its group makes a set
  // larger than one.
  std::set<mv::Color> litColours, darkColours;
  for (const auto& g : mv::servicesDescription().achievements) {
    auto heading = std::find_if(calls.begin(), calls.end(),
                                [&](const Call& c) { return c.op == mv::RecordingRenderer::Op::Text && c.text == g.title; });
    ASSERT_NE(heading, calls.end()) << g.title;
    Box h = boxOf(*heading);
    for (const auto& goal : g.goals) {
      SCOPED_TRACE(g.title + ": " + goal.text);
      // Its text, on its heading's row and after it.
      auto text = std::find_if(calls.begin(), calls.end(), [&](const Call& c) {
        if (c.op != mv::RecordingRenderer::Op::Text || c.text != goal.text) return false;
        Box t = boxOf(c);
        return t.x1 > h.x2 && std::fabs(t.y1 + t.y2 - h.y1 - h.y2) < 1;
      });
      ASSERT_NE(text, calls.end()) << "not on its heading's row";
      Box t = boxOf(*text);
      // The cell is found through the text it contains, which ties its colour to this goal's
      // number.
      auto cell = std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return t.inside(c.first); });
      ASSERT_NE(cell, cells.end()) << "the text is not inside a cell";
      (services.unlocked().count(goal.number) ? litColours : darkColours).insert(cell->second);
    }
  }
  EXPECT_EQ(litColours.size(), 1u);
  EXPECT_EQ(darkColours.size(), 1u);
  EXPECT_NE(*litColours.begin(), *darkColours.begin());
  expectApart(calls, cells);
  EXPECT_TRUE(recorder.drewText("4 de 150 conseguidos"));
}

TEST_F(ServicesScreen, TheLeaderboardsShowWhatEachReceivesAndItsBestScore) {
  mv::LocalServices services;
  services.login();
  // Five thousand million does not fit in 32 bits, so this also checks that a large score survives
  // and is grouped with dots.
  services.postScore(5, 5000000000LL);
  services.postScore(8, 12);
  const std::vector<Call>& calls = drawn(services, Kind::Leaderboards);
  save(services, Kind::Leaderboards, "MV_SAVE_LEADERBOARDS_SCREEN");
  std::vector<Box> labels;
  // A missing text is recorded as a failure and gives an empty box, so the remaining checks still
  // run.
  auto find = [&](const std::string& s) {
    auto it = std::find_if(calls.begin(), calls.end(),
                           [&](const Call& c) { return c.op == mv::RecordingRenderer::Op::Text && c.text == s; });
    EXPECT_NE(it, calls.end()) << s;
    return it == calls.end() ? Box{} : boxOf(*it);
  };
  for (const auto& b : mv::servicesDescription().leaderboards) labels.push_back(find(b.text));
  Box money = find("5.000.000.000"), level = find("12");
  // Index 4 is the fifth board described, the money one that got score 5; index 7 is the level
  // board, number 8.
  EXPECT_LT(std::fabs(money.y1 - labels[4].y1), 1) << "the money board's score stands on its row";
  EXPECT_LT(std::fabs(level.y1 - labels[7].y1), 1);
  // Eight boards less the two given a score.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.text == "-"; }), 6)
      << "a board without a score";
  expectApart(calls, {});
}

}  // namespace
#endif
