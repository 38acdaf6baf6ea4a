// What the character pages draw, where and in which order, and the corners of their
// buttons: the step selectors, the trophies buttons with an absent service, the switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/settings.h"
#include "game/core/state.h"
#include "support/fixtures.h"
#include "support/headless_game.h"

namespace {

using mvtest::HeadlessGame;
using Call = mv::RecordingRenderer::Call;
using Op = mv::RecordingRenderer::Op;

std::string spriteName(const Call& c) { return mv::assets().sprites.info(c.id).name; }

const Call* findText(const HeadlessGame& g, const std::string& t, double y) {
  for (const Call& c : g.renderer.calls())
    if (c.op == Op::Text && c.text == t && c.y == y) return &c;
  return nullptr;
}

bool hasText(const HeadlessGame& g, const std::string& t) {
  auto texts = g.renderer.texts();
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// A loaded new game entered at a character room through its tab from the profile.
struct Pages : ::testing::Test {
  HeadlessGame g;
  void load() {
    mv::game::playLoad(g.w());
    g.state().set("sonidoactivado", 1);
    g.state().set("musicaactivada", 1);
  }
  void enter(const char* room) {
    ASSERT_TRUE(g.w().startRoom(room));
    g.run(1);
  }
  void viaTab(int tab) {
    enter("room_perfil");
    g.click(85 + 150 * tab, 45);
    g.run(1);
  }
  int clicks() { return g.audio.started("snd_boton_normal"); }
  mv::IniFile saved() {
    mv::IniFile ini;
    ini.load(g.saveDir + "/saveData.ini");
    return ini;
  }
};

struct RowText {
  const char* text;
  double x, y;
  mv::HAlign align;
};

TEST_F(Pages, SkillRowsOfANewGameStandWhereTheyBelong) {
  struct PageCase {
    int tab;
    std::vector<RowText> texts;
  };
  const PageCase pages[] = {
      {1,
       {{"Salud Adicional", 130, 170, mv::HAlign::Left},  {"+0%", 530, 170, mv::HAlign::Center},
        {"0", 920, 170, mv::HAlign::Right},               {"Coste: 1", 1100, 170, mv::HAlign::Center},
        {"+0%", 530, 290, mv::HAlign::Center},            {"0/s", 530, 410, mv::HAlign::Center},
        {"Regen. Escudo", 130, 530, mv::HAlign::Left},    {"0/s", 530, 530, mv::HAlign::Center}}},
      {2,
       {{"Bonus Dmg Melee", 130, 170, mv::HAlign::Left},  {"+10%", 530, 170, mv::HAlign::Center},
        {"1", 920, 170, mv::HAlign::Right},               {"+10%", 530, 290, mv::HAlign::Center},
        {"Velocidad Adicional", 130, 410, mv::HAlign::Left}, {"+10%", 530, 410, mv::HAlign::Center},
        {"1/10", 920, 410, mv::HAlign::Right},            {"Coste: 5", 1100, 410, mv::HAlign::Center},
        {"Salto adicional", 130, 530, mv::HAlign::Left},  {"+0%", 530, 530, mv::HAlign::Center},
        {"0/10", 920, 530, mv::HAlign::Right},            {"Coste: 5", 1100, 530, mv::HAlign::Center}}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.tab);
    HeadlessGame game;
    mv::game::playLoad(game.w());
    ASSERT_TRUE(game.w().startRoom("room_perfil"));
    game.run(1);
    game.click(85 + 150 * p.tab, 45);
    game.run(1);
    for (const auto& t : p.texts) {
      const Call* c = findText(game, t.text, t.y);
      ASSERT_NE(c, nullptr) << t.text << " at y " << t.y;
      EXPECT_EQ(c->x, t.x) << t.text;
      EXPECT_EQ(c->halign, t.align) << t.text;
      EXPECT_EQ(c->valign, mv::VAlign::Middle) << t.text;
      EXPECT_EQ(c->color, mv::kBlack) << t.text;
    }
  }
}

TEST_F(Pages, ARowDrawsItsLayersInOrderOverThePanel) {
  load();
  viaTab(1);
  // The first calls of the page: the panel, then the first row from its box to its cost (the
  // tabs of the other pages lie beneath the page, drawn before it).
  std::vector<std::string> seen;
  const std::vector<Call>& calls = g.renderer.calls();
  auto panel = std::find_if(calls.begin(), calls.end(),
                            [](const Call& c) { return c.op == Op::RoundRect && c.x == 10 && c.y == 90; });
  for (const Call& c : std::vector<Call>(panel, calls.end())) {
    if (c.op == Op::RoundRect) seen.push_back("box " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
    if (c.op == Op::Sprite) seen.push_back(spriteName(c) + " " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
    if (c.op == Op::Text) seen.push_back("text " + c.text);
    if (seen.size() == 11) break;
  }
  const std::vector<std::string> want = {
      "box 10,90",           "spr_marco_perfil 640,400", "box 70,140",      "spr_marco_skills1 500,170",
      "spr_skill_vida 70,170", "text Salud Adicional",   "text +0%",        "text 0",
      "box 1000,140",        "spr_marco_skills2 1120,170", "text Coste: 1"};
  EXPECT_EQ(seen, want);
  // The buttons the page made stand over its rows: + at 980 and - at 1220 on each row.
  for (double y : {170, 290, 410, 530}) {
    bool plus = false, minus = false;
    for (const Call& c : g.renderer.calls()) {
      if (c.op != Op::Sprite || c.y != y) continue;
      plus |= spriteName(c) == "spr_skill_aumentar" && c.x == 980;
      minus |= spriteName(c) == "spr_skill_reducir" && c.x == 1220;
    }
    EXPECT_TRUE(plus && minus) << y;
  }
}

// The frames that hold a text or the portrait lay their soft wash over the bright fill and
// beneath what they hold, so the text and the portrait keep their own colours: fill, wash,
// content, frame picture.
TEST_F(Pages, FramesWashTheirFillBeneathWhatTheyHold) {
  struct Case {
    const char* room;
    double left, top;  // the fill's corner
    std::vector<std::string> layers;
  };
  const Case cases[] = {
      {"room_perfil", 55, 120, {"fill", "wash", "spr_personaje_retrato", "spr_marco_personaje"}},
      {"room_perfil", 633, 627, {"fill", "wash", "text Puntos: 5", "spr_marco_skillpoints"}},
      {"room_estadisticas", 55, 120, {"fill", "wash", "spr_marco_personaje"}},
  };
  load();
  for (const Case& k : cases) {
    enter(k.room);
    std::vector<std::string> seen;
    const std::vector<Call>& calls = g.renderer.calls();
    auto start = std::find_if(calls.begin(), calls.end(), [&](const Call& c) {
      return (c.op == Op::Rect || c.op == Op::RoundRect) && c.x == k.left && c.y == k.top;
    });
    for (auto c = start; c != calls.end() && seen.size() < k.layers.size(); ++c) {
      if (c->op == Op::Rect || c->op == Op::RoundRect) {
        bool sameBox = c->x == k.left && c->y == k.top;
        if (!sameBox) continue;
        seen.push_back(c->alpha == 1 && c->color == mv::kCyan ? "fill" : c->alpha < 1 ? "wash" : "other box");
      } else if (c->op == Op::Text) {
        seen.push_back("text " + c->text);
      } else if (c->x > k.left && c->y > k.top) {
        seen.push_back(spriteName(*c));
      }
    }
    EXPECT_EQ(seen, k.layers) << k.room << " at " << k.left << "," << k.top;
  }
}

TEST_F(Pages, LevelsOfManyDigitsShowThemAllWithoutSeparator) {
  load();
  g.state().set("bonussalud", 1234);
  g.state().set("regensalud", 56789);
  g.state().set("dmgarma", 1234);
  g.state().set("extrasalto", 10);
  viaTab(1);
  for (const char* t : {"+12340%", "1234", "56789/s", "56789"}) EXPECT_TRUE(hasText(g, t)) << t;
  viaTab(2);
  for (const char* t : {"+12340%", "1234", "+50%", "10/10"}) EXPECT_TRUE(hasText(g, t)) << t;
}

// The tint of each selector as drawn: yellow for the chosen step, white for the others.
std::vector<std::pair<std::string, mv::Color>> selectorTints(const HeadlessGame& g) {
  std::vector<std::pair<std::string, mv::Color>> out;
  for (const Call& c : g.renderer.calls())
    if (c.op == Op::Sprite && spriteName(c).rfind("spr_skills_", 0) == 0) out.push_back({spriteName(c), c.color});
  return out;
}

TEST_F(Pages, EntryMarksStepOneAndSelectorsFollowTheButtonRule) {
  load();
  g.state().set("numeropuntoscambiar", 25);  // chosen on an earlier visit
  viaTab(2);
  auto tints = selectorTints(g);
  ASSERT_EQ(tints.size(), 5u);
  for (const auto& [name, tint] : tints) EXPECT_EQ(tint, name == "spr_skills_1" ? mv::kYellow : mv::kWhite) << name;

  // The selectors of room_poder stand at 90, 195, 300, 405, 510 on y 660.
  int before = clicks();
  g.click(90, 660);  // the chosen one: a click and no change
  EXPECT_EQ(g.state().get("numeropuntoscambiar"), 1);
  EXPECT_EQ(clicks(), before + 1);
  g.w().input.mouseDown(300, 660);  // pressed on 25, released on 100: nothing
  g.run(1);
  g.w().input.mouseMove(405, 660);
  g.run(1);
  g.w().input.mouseUp(405, 660);
  g.run(1);
  EXPECT_EQ(g.state().get("numeropuntoscambiar"), 1);
  EXPECT_EQ(clicks(), before + 1);
  g.state().set("sonidoactivado", 0);
  g.click(510, 660);
  EXPECT_EQ(g.state().get("numeropuntoscambiar"), 999);
  EXPECT_EQ(clicks(), before + 1) << "silent with sound off";
  g.run(1);
  for (const auto& [name, tint] : selectorTints(g))
    EXPECT_EQ(tint, name == "spr_skills_max" ? mv::kYellow : mv::kWhite) << name;

  // Back to the health page by its tab: the step is 1 again.
  g.click(85 + 150, 45);
  g.run(1);
  EXPECT_EQ(g.state().get("numeropuntoscambiar"), 1);
}

TEST_F(Pages, TheTabOfThePageShownStandsInFront) {
  load();
  enter("room_estadisticas");
  for (mv::Instance* tab : g.w().all("boton_estadisticas")) EXPECT_EQ(tab->depth, 100);
  for (const char* other : {"boton_perfil", "boton_vidaescudo", "boton_poder", "boton_reliquias", "boton_artefactos",
                            "boton_trofeos", "boton_ajustes"})
    EXPECT_EQ(g.w().first(other)->depth, 2000) << other;
  // The page shown again by its own tab starts over on its first sub-page.
  g.click(205, 360);  // Combate
  EXPECT_EQ(g.state().get("estadisticas"), 2);
  g.click(85 + 150 * 5, 45);
  g.run(1);
  EXPECT_EQ(g.w().roomName(), "room_estadisticas");
  EXPECT_EQ(g.state().get("estadisticas"), 1);
  EXPECT_TRUE(saved().has("Stats", "extrasalto")) << "the tab saved the skills";
}

TEST_F(Pages, ProfileProgressIsNeverGrouped) {
  struct Case {
    double level, exp;
    const char* progress;
  };
  const Case cases[] = {{3, 45, "45/45"}, {50, 12000, "12000/12500"}, {1, 0, "0/5"}};
  for (const auto& c : cases) {
    HeadlessGame game;
    mv::game::playLoad(game.w());
    game.state().set("nivel", c.level);
    game.state().set("expactual", c.exp);
    ASSERT_TRUE(game.w().startRoom("room_perfil"));
    game.run(1);
    const Call* row = findText(game, c.progress, 200);
    ASSERT_NE(row, nullptr) << c.progress;
    EXPECT_EQ(row->x, 1230);
    EXPECT_EQ(row->halign, mv::HAlign::Right);
    EXPECT_EQ(row->valign, mv::VAlign::Top);
  }
}

TEST_F(Pages, StatisticsOfANewGameAndOfAnUnevenSave) {
  load();
  enter("room_perfil");
  g.click(85 + 150 * 5, 45);
  g.run(1);
  // "General": 0, 0, 0 and 20, in rows 160 to 280.
  const std::pair<const char*, double> general[] = {{"0", 160}, {"0", 200}, {"0", 240}, {"20", 280}};
  for (auto [t, y] : general) EXPECT_NE(findText(g, t, y), nullptr) << y;
  g.click(205, 360);  // Combate: six zeros
  for (double y = 160; y <= 360; y += 40) EXPECT_NE(findText(g, "0", y), nullptr) << y;
  g.click(205, 500);  // Progreso: 0 x4, -1 x4, 0
  for (double y = 160; y <= 280; y += 40) EXPECT_NE(findText(g, "0", y), nullptr) << y;
  for (double y = 320; y <= 440; y += 40) EXPECT_NE(findText(g, "-1", y), nullptr) << y;
  EXPECT_NE(findText(g, "0", 480), nullptr);
  EXPECT_NE(findText(g, "Pintura Mágica", 360), nullptr);

  // A money total below the money held (a run cut short between two saves) shows a
  // negative spent amount, grouped like the others; special clears are not levels passed.
  HeadlessGame uneven;
  mv::game::playLoad(uneven.w());
  uneven.state().set("dinerototal", 0);
  uneven.state().set("dinero", 1234);
  uneven.state().set("nivelespecial02", 7);
  uneven.state().set("nivel200", 1);
  uneven.state().set("artefactomelee", 0);
  uneven.state().set("estadisticas", 1);
  ASSERT_TRUE(uneven.w().startRoom("room_estadisticas"));
  uneven.run(1);
  EXPECT_NE(findText(uneven, "-1.234", 200), nullptr);
  EXPECT_NE(findText(uneven, "1.234", 240), nullptr);
  uneven.state().set("estadisticas", 3);
  uneven.run(1);
  EXPECT_NE(findText(uneven, "7", 200), nullptr);
  EXPECT_NE(findText(uneven, "0", 400), nullptr) << "the melee artifact, just unlocked";
  EXPECT_NE(findText(uneven, "1", 480), nullptr) << "one numbered level passed";
  uneven.state().set("estadisticas", 4);  // any other value: the field alone
  uneven.run(1);
  EXPECT_FALSE(hasText(uneven, "General"));
  EXPECT_FALSE(hasText(uneven, "Progreso"));
}

TEST_F(Pages, CardValuesByClearsAndArtifactLevels) {
  struct Case {
    const char* room;
    const char* key;
    double value;
    const char* name;
    const char* badge;
  };
  const Case cases[] = {
      {"room_reliquias", "nivelespecial01", 1, "Brebaje Misterioso", "+25%"},
      {"room_reliquias", "nivelespecial03", 400, "Anj Alado", "+10000%"},
      {"room_reliquias", "nivelespecial04", 2, "Pergamino Antiguo", "+50%"},
      {"room_artefactos", "artefactovida", 0, "Armadura Ancestral", "+1000"},
      {"room_artefactos", "artefactodistancia", 0, "Pintura Mágica", "+100"},
      {"room_artefactos", "artefactomelee", 1, "Cuchilla Bendita", "+220"},
      {"room_artefactos", "artefactoescudo", 1, "Escudo Celestial", "+550"},
  };
  for (const auto& c : cases) {
    HeadlessGame game;
    mv::game::playLoad(game.w());
    game.state().set(c.key, c.value);
    ASSERT_TRUE(game.w().startRoom(c.room));
    game.run(1);
    EXPECT_TRUE(hasText(game, c.name)) << c.name;
    EXPECT_TRUE(hasText(game, c.badge)) << c.name;
    int mysteries = 0;
    for (const Call& call : game.renderer.calls())
      mysteries += call.op == Op::Sprite && spriteName(call) == "spr_reliquia_misteriosa";
    EXPECT_EQ(mysteries, 3) << c.name << ": the three others stay mystery cards";
  }
}

TEST_F(Pages, CardHuesRunThroughAll256AndWrap) {
  load();
  g.state().set("nivelespecial01", 1);  // owned: the card shows its hue
  enter("room_reliquias");
  mv::Instance* card = g.w().first("perfil_reliquia_zombie");
  ASSERT_NE(card, nullptr);
  // Walk the cycle for 256 frames: the card comes back to the hue it had.
  std::vector<mv::Color> colours;
  for (int f = 0; f < 257; ++f) {
    g.run(1);
    for (const Call& c : g.renderer.calls())
      if (c.op == Op::RoundRect && c.x == card->x - 215 && c.y == card->y - 100) colours.push_back(c.color);
  }
  ASSERT_EQ(colours.size(), 257u);
  EXPECT_EQ(colours[0], colours[256]) << "256 hues a cycle";
  EXPECT_NE(colours[0], colours[128]);
}

// A service that is neither available nor logged in, or logged in from the start.
struct FakeServices : mv::Services {
  bool isAvailable = false, isLoggedIn = false;
  int logins = 0, achievements = 0, leaderboards = 0;
  bool available() const override { return isAvailable; }
  bool loggedIn() const override { return isLoggedIn; }
  void login() override { ++logins; }
  void postAchievement(int, double) override {}
  void postScore(int, int64_t) override {}
  void showAchievements() override { ++achievements; }
  void showLeaderboards() override { ++leaderboards; }
};

TEST(Trophies, AbsentServiceOnlyClicksAndALoggedInPlayerNeverLogsInAgain) {
  struct Case {
    bool available, loggedIn;
    int logins, achievements, leaderboards;
  };
  const Case cases[] = {{false, false, 0, 0, 0}, {true, false, 2, 0, 0}, {true, true, 0, 1, 1}, {false, true, 0, 1, 1}};
  for (const auto& c : cases) {
    mv::RecordingRenderer renderer;
    mv::SilentAudio audio;
    FakeServices services;
    services.isAvailable = c.available;
    services.isLoggedIn = c.loggedIn;
    mv::World w({&renderer, &audio, &services}, mvtest::tempDir());
    mv::game::playLoad(w);
    w.state.set("sonidoactivado", 1);
    ASSERT_TRUE(w.startRoom("room_trofeos"));
    w.frame();
    for (double x : {345.0, 935.0}) {
      w.input.mouseDown(x, 400);
      w.frame();
      w.input.mouseUp(x, 400);
      w.frame();
    }
    EXPECT_EQ(services.logins, c.logins) << c.available << c.loggedIn;
    EXPECT_EQ(services.achievements, c.achievements) << c.available << c.loggedIn;
    EXPECT_EQ(services.leaderboards, c.leaderboards) << c.available << c.loggedIn;
    EXPECT_EQ(audio.started("snd_boton_normal"), 2) << "every acting release clicks";
  }
}

TEST_F(Pages, SwitchMovedOffBeforeTheReleaseWritesNothingAndTicksFollowTheValue) {
  load();
  enter("room_ajustes");
  g.w().input.mouseDown(500, 380);
  g.run(1);
  g.w().input.mouseMove(900, 200);
  g.run(1);
  g.w().input.mouseUp(900, 200);
  g.run(1);
  EXPECT_EQ(g.state().get("musicaactivada"), 1);
  EXPECT_FALSE(saved().has("Configuracion", "musicaactivada"));
  auto ticks = [&] {
    std::vector<double> xs;
    for (const Call& c : g.renderer.calls())
      if (c.op == Op::Sprite && spriteName(c) == "spr_ajustes_tick") xs.push_back(c.x);
    return xs;
  };
  EXPECT_EQ(ticks(), (std::vector<double>{490, 770})) << "a tick 10 px up and left of each switch that is on";
  g.state().set("sonidoactivado", 3);  // an edited saved game: no tick, no sound
  g.run(1);
  EXPECT_EQ(ticks(), (std::vector<double>{490}));
}

// A game whose settings were never read (a fresh save entered straight at a room, as replays
// and screenshots do) has sound and music on by their defaults: the map track plays, so both
// switches show their ticks and the first release switches music off.
TEST_F(Pages, SwitchesOfSettingsNotYetReadShowTheDefaultsOn) {
  mv::game::playLoad(g.w());
  ASSERT_FALSE(g.state().has("musicaactivada"));
  enter("room_ajustes");
  g.run(1);
  ASSERT_TRUE(g.audio.playing(mv::soundId("snd_musica_mapa")));
  int ticks = 0;
  for (const Call& c : g.renderer.calls())
    if (c.op == Op::Sprite && spriteName(c) == "spr_ajustes_tick") ++ticks;
  EXPECT_EQ(ticks, 2);
  g.click(500, 380);
  EXPECT_EQ(g.state().get("musicaactivada"), 0);
  EXPECT_EQ(saved().get("Configuracion", "musicaactivada", -1), 0);
  EXPECT_EQ(clicks(), 1) << "sound is on by default: the switch clicks";
}

TEST_F(Pages, MusicSwitchHandsTheMapTrackToTheSettingsTab) {
  load();
  const int map = mv::soundId("snd_musica_mapa");
  g.state().set("cancionactual", 7);
  enter("room_ajustes");
  g.run(1);
  ASSERT_TRUE(g.audio.playing(map));
  EXPECT_EQ(g.audio.lastStartSecond("snd_musica_mapa"), 0) << "track 7 current: from its beginning";
  g.click(500, 380);  // music off
  g.run(1);
  EXPECT_FALSE(g.audio.playing(map));
  g.click(500, 380);  // music on again, track 7 still current
  g.run(1);
  EXPECT_TRUE(g.audio.playing(map));
  EXPECT_EQ(g.audio.lastStartSecond("snd_musica_mapa"), 0);
  EXPECT_EQ(g.audio.started("snd_musica_mapa"), 2);

  // Entered while the map track plays (from the map): it runs on without a restart.
  HeadlessGame fromMap;
  mv::game::playLoad(fromMap.w());
  fromMap.state().set("musicaactivada", 1);
  fromMap.state().set("cancionactual", 7);
  fromMap.w().audio().play(map);
  ASSERT_TRUE(fromMap.w().startRoom("room_perfil"));
  fromMap.run(5);
  EXPECT_EQ(fromMap.audio.started("snd_musica_mapa"), 1);
}

}  // namespace
