/*
 * Pins down what the saved game holds, when it is read and written, and the figures computed from
 * it. One table lists each persistent value with its section, key and load time, and the tests
 * walk that table instead of repeating it. Loading happens in two separate steps, at launch and on
 * Play, both copying from the file into the game state. Writing goes the other way in small
 * groups, each storing its own keys at once and leaving the other keys alone. The remaining tests
 * cover the derived health and damage figures, the run reset, delayed saves and the sound switch.
 */
#include "game/core/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "support/headless_game.h"

namespace {

using mv::game::savedValues;
namespace saves = mv::game::saves;

// A distinct value for every persistent key, never its default.
double marker(size_t i) { return 1000.25 + double(i) * 7; }

// Changes only the state in memory. A marker that later turns up in the file must therefore have
// been put there by the write group under test.
void setEveryKey(mv::GameState& s) {
  const auto& t = savedValues();
  for (size_t i = 0; i < t.size(); ++i) s.set(t[i].key, marker(i));
}

// Opening the stream empties an existing file, so text must hold everything the test wants stored.
void writeFile(const std::string& dir, const std::string& text) {
  std::ofstream(dir + "/saveData.ini") << text;
}

TEST(SavedValues, SectionsKeysAndCountsInPlayOrder) {
  const auto& t = savedValues();
  // The total is made up of 36 general values, 200 level flags and 4 special level counters.
  ASSERT_EQ(t.size(), 240u);
  int launch = 0;
  for (const auto& v : t) launch += v.atLaunch ? 1 : 0;
  EXPECT_EQ(launch, 5);
  EXPECT_EQ(t.size() - size_t(launch), 235u);
  // Sections come in one run each, in this order.
  std::vector<std::string> order;
  // Only the last section is compared, so a section that stopped and came back later in the table
  // would be listed twice and fail the check.
  for (const auto& v : t)
    if (order.empty() || order.back() != v.section) order.push_back(v.section);
  EXPECT_EQ(order, (std::vector<std::string>{"General", "Configuracion", "Stats", "Artefactos", "Conos", "Edificios",
                                             "Estadisticas", "Niveles", "Especial"}));
  // Fixes the table's layout: the level flags fill indexes 36 to 235, and the four special levels
  // follow at 236 to 239.
  EXPECT_EQ(t[36].key, "nivel001");
  EXPECT_EQ(t[235].key, "nivel200");
  EXPECT_EQ(t[239].key, "nivelespecial04");
  std::set<std::string> unique;
  for (const auto& v : t) unique.insert(v.key);
  // The game state is addressed by key alone, without the section, so two sections sharing a key
  // would overwrite each other's value.
  EXPECT_EQ(unique.size(), t.size());
}

TEST(SavedGame, MissingFileGivesANewGame) {
  mvtest::HeadlessGame g;
  mv::game::launchLoad(g.w());
  mv::game::playLoad(g.w());
  std::map<std::string, double> expect = {
      {"tutorialprogreso", 0}, {"tutorialacabado", 0}, {"cancionactual", 0}, {"sonidoactivado", 1},
      {"musicaactivada", 1},   {"nivel", 1},           {"expactual", 0},     {"puntosdehabilidad", 5},
      {"dinero", 0},           {"maxsalud", 100},      {"maxescudo", 100},   {"basemelee", 50},
      {"basearma", 20},        {"bonussalud", 0},      {"dmgmelee", 1},      {"dmgarma", 1},
      {"extraspeed", 1},       {"extrasalto", 0},      {"artefactovida", -1}, {"artefactomelee", -1},
      {"conostotales", 20},    {"conosdisponibles", 20}, {"edificiohogar", 1}, {"edificiotaberna", 0},
      {"dinerototal", 0},      {"nivel001", 0},        {"nivel200", 0},      {"nivelespecial04", 0}};
  // The fallback of -999 is no key's default, so a value that was never loaded cannot pass for a
  // real 0 or -1.
  for (const auto& [k, v] : expect) EXPECT_EQ(g.state().get(k, -999), v) << k;
  EXPECT_EQ(g.w().save().stores(), 0);  // reading creates no file
}

TEST(SavedGame, EveryKeyRoundTripsExactly) {
  std::string dir;
  {
    mvtest::HeadlessGame g;
    dir = g.saveDir;
    const auto& t = savedValues();
    g.w().save().open();
    for (size_t i = 0; i < t.size(); ++i) {
      // Three kinds of number test the text form: quarters that are exact in binary, tenths that
      // mostly are not, and large negative values. A writer that dropped digits would fail on the
      // last two.
      double v = i % 3 == 0 ? marker(i) : (i % 3 == 1 ? 0.1 * double(i) : -1e17 / double(i + 1));
      g.w().save().write(t[i].section, t[i].key, v);
      // The state keeps the same number in memory as the reference for the comparison below, which
      // is why g has to outlive the reading game.
      g.state().set(t[i].key, v);
    }
    g.w().save().close();
    // A fresh world reads the file back.
    mvtest::HeadlessGame h(1, dir);
    mv::game::launchLoad(h.w());
    mv::game::playLoad(h.w());
    for (const auto& v : t) EXPECT_EQ(h.state().get(v.key, -12345), g.state().get(v.key)) << v.key;
  }
}

TEST(SavedGame, PartialFileGivesDefaultsForTheRest) {
  mvtest::HeadlessGame g;
  // Each named section holds only some of its keys. The gaps must be filled key by key, so
  // nivel039 becomes 0 although its neighbour nivel040 is stored as 1.
  writeFile(g.saveDir,
            "[General]\nnivel=7\n[Stats]\nmaxsalud=1000\n[Niveles]\nnivel040=1\n[Configuracion]\nmusicaactivada=0\n");
  mv::game::launchLoad(g.w());
  mv::game::playLoad(g.w());
  EXPECT_EQ(g.state().get("nivel"), 7);
  EXPECT_EQ(g.state().get("maxsalud"), 1000);
  EXPECT_EQ(g.state().get("nivel040"), 1);
  EXPECT_EQ(g.state().get("musicaactivada"), 0);
  EXPECT_EQ(g.state().get("sonidoactivado"), 1);
  EXPECT_EQ(g.state().get("puntosdehabilidad"), 5);
  EXPECT_EQ(g.state().get("maxescudo"), 100);
  EXPECT_EQ(g.state().get("artefactoescudo"), -1);
  EXPECT_EQ(g.state().get("nivel039"), 0);
  EXPECT_EQ(g.state().get("conostotales"), 20);
}

TEST(SavedGame, ValuesThatAreNotFiniteNumbersReadAsTheirDefaults) {
  mvtest::HeadlessGame g;
  // 1e999 is well formed but too large for a double, so it counts as not finite. Bad values fall
  // back to the key's own default and not to 0: nivel gives 1 and puntosdehabilidad gives 5.
  writeFile(g.saveDir,
            "[General]\nnivel=nan\npuntosdehabilidad=inf\ndinero=-inf\nexpactual=abc\n"
            "[Stats]\nmaxsalud=1e999\nextraspeed=\n[Artefactos]\nartefactovida=3\n");
  mv::game::playLoad(g.w());
  EXPECT_EQ(g.state().get("nivel"), 1);
  EXPECT_EQ(g.state().get("puntosdehabilidad"), 5);
  EXPECT_EQ(g.state().get("dinero"), 0);
  EXPECT_EQ(g.state().get("expactual"), 0);
  EXPECT_EQ(g.state().get("maxsalud"), 100);
  EXPECT_EQ(g.state().get("extraspeed"), 1);
  // A good value after the bad ones still loads, so one broken line does not spoil the rest of the
  // file.
  EXPECT_EQ(g.state().get("artefactovida"), 3);
}

TEST(SavedGame, LaunchLoadReadsOnlyTheFiveLaunchKeys) {
  mvtest::HeadlessGame g;
  writeFile(g.saveDir, "[General]\ntutorialprogreso=2\nnivel=9\n[Configuracion]\ncancionactual=4\nsonidoactivado=0\n");
  mv::game::launchLoad(g.w());
  EXPECT_EQ(g.state().get("tutorialprogreso"), 2);
  EXPECT_EQ(g.state().get("tutorialacabado"), 0);
  EXPECT_EQ(g.state().get("cancionactual"), 4);
  EXPECT_EQ(g.state().get("sonidoactivado"), 0);
  EXPECT_EQ(g.state().get("musicaactivada"), 1);
  // nivel is in the file but belongs to the second load, so it must be absent from the state and
  // not merely hold its default.
  EXPECT_FALSE(g.state().has("nivel"));
  mv::game::playLoad(g.w());
  EXPECT_EQ(g.state().get("nivel"), 9);
  // The file still says 4. If Play read the launch values again, the track chosen since the launch
  // would be lost.
  g.state().set("cancionactual", 7);
  mv::game::playLoad(g.w());  // Play leaves the launch values alone
  EXPECT_EQ(g.state().get("cancionactual"), 7);
}

// Describes one write group for the two table-driven tests below. A key in fixed is expected with
// that value; the others are expected to carry whatever the state holds.
struct Group {
  const char* name;
  std::function<void(mv::World&)> write;
  std::vector<std::string> keys;  // in writing order
  std::map<std::string, double> fixed = {};  // keys written with a fixed value
};

// A new write group belongs in this list, with its keys in the order in which it writes them.
// Level numbers are padded to three digits in the key, as 37 becomes nivel037, and special levels
// to two.
std::vector<Group> allGroups() {
  // The fixed entries matter because the state holds a marker for those keys too: levelFlag must
  // store 1 and tutorialProgress its argument, whatever the state says.
  return {
      {"levelFlag", [](mv::World& w) { saves::levelFlag(w, 37); }, {"nivel037"}, {{"nivel037", 1}}},
      {"coneLevelGoal", saves::coneLevelGoal, {"conostotales", "conosdisponibles", "expactual", "nivel"}},
      {"goldLevelGoal", saves::goldLevelGoal, {"expactual", "nivel", "dinero"}},
      {"coneLevelDeath", saves::coneLevelDeath, {"expactual", "nivel", "dinero", "dinerototal"}},
      {"special1", [](mv::World& w) { saves::specialLevel(w, 1); },
       {"expactual", "nivel", "dinero", "puntosdehabilidad", "nivelespecial01", "artefactovida", "maxsalud",
        "dinerototal"}},
      {"special2", [](mv::World& w) { saves::specialLevel(w, 2); },
       {"expactual", "nivel", "dinero", "puntosdehabilidad", "nivelespecial02", "artefactodistancia", "basearma",
        "dinerototal"}},
      {"special3", [](mv::World& w) { saves::specialLevel(w, 3); },
       {"expactual", "nivel", "dinero", "puntosdehabilidad", "nivelespecial03", "artefactomelee", "basemelee",
        "dinerototal"}},
      {"special4", [](mv::World& w) { saves::specialLevel(w, 4); },
       {"expactual", "nivel", "dinero", "puntosdehabilidad", "nivelespecial04", "artefactoescudo", "maxescudo",
        "dinerototal"}},
      {"playLevelUp", saves::playLevelUp, {"expactual", "nivel", "puntosdehabilidad"}},
      {"mapLevelUp", saves::mapLevelUp, {"puntosdehabilidad", "nivel", "expactual"}},
      {"mapEntryStatistics", saves::mapEntryStatistics,
       {"dinerototal", "enemigoseliminadostotal", "gatoseliminados", "zombieseliminados", "exploradoreseliminados",
        "ninjaseliminados", "balasdisparadas"}},
      {"templePurchase", saves::templePurchase,
       {"dinero", "maxsalud", "maxescudo", "basemelee", "basearma", "artefactovida", "artefactoescudo",
        "artefactodistancia", "artefactomelee"}},
      {"skills", saves::skills,
       {"puntosdehabilidad", "bonussalud", "bonusescudo", "regensalud", "regenescudo", "dmgmelee", "dmgarma",
        "extraspeed", "extrasalto"}},
      {"settingMusic", [](mv::World& w) { saves::setting(w, "musicaactivada"); }, {"musicaactivada"}},
      {"settingSound", [](mv::World& w) { saves::setting(w, "sonidoactivado"); }, {"sonidoactivado"}},
      {"tutorialProgress", [](mv::World& w) { saves::tutorialProgress(w, 2); }, {"tutorialprogreso"},
       {{"tutorialprogreso", 2}}},
      {"tutorialFinished", saves::tutorialFinished, {"tutorialacabado"}, {{"tutorialacabado", 1}}},
  };
}

// The key lines of a stored file, in file order (section headers skipped).
std::vector<std::pair<std::string, std::string>> fileKeys(const std::string& path) {
  // A file that does not exist gives an empty list, which the caller's comparison then reports as
  // missing keys.
  std::ifstream in(path);
  std::vector<std::pair<std::string, std::string>> out;
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Takes off both brackets, and so expects the closing one to be the last character of the
      // line.
      section = line.substr(1, line.size() - 2);
      continue;
    }
    size_t eq = line.find('=');
    // Lines without an equals sign, such as blank ones, are passed over.
    if (eq != std::string::npos) out.emplace_back(section, line.substr(0, eq));
  }
  return out;
}

TEST(WriteGroups, EachWritesOnlyItsKeysInItsOrderInOneStore) {
  for (const Group& grp : allGroups()) {
    SCOPED_TRACE(grp.name);
    mvtest::HeadlessGame g;
    setEveryKey(g.state());
    grp.write(g.w());
    // A single store means the group reaches the disk as a whole, not key by key.
    EXPECT_EQ(g.w().save().stores(), 1);
    auto lines = fileKeys(g.w().save().path());
    // A fresh file holds exactly the group's keys; within a section, in writing order.
    std::vector<std::string> written;
    for (auto& [section, key] : lines) {
      written.push_back(key);
      // savedValue must know the key, so whatever a group writes has to be listed in the table as
      // well.
      EXPECT_EQ(section, mv::game::savedValue(key)->section) << key;
    }
    std::vector<std::string> expectOrder;
    std::vector<std::string> sections;
    for (const auto& k : grp.keys) {
      std::string s = mv::game::savedValue(k)->section;
      // Sections are kept in the order in which the group first touches them, because a new file
      // gains them in that order.
      if (std::find(sections.begin(), sections.end(), s) == sections.end()) sections.push_back(s);
    }
    // Collects the keys section by section. For templePurchase, dinero puts General first,
    // maxsalud then brings in Stats and artefactovida Artefactos, each holding its keys in the
    // group's own order.
    for (const auto& s : sections)
      for (const auto& k : grp.keys)
        if (mv::game::savedValue(k)->section == s) expectOrder.push_back(k);
    EXPECT_EQ(written, expectOrder);
    const auto& ini = g.w().save().model();
    const auto& t = savedValues();
    for (size_t i = 0; i < t.size(); ++i) {
      bool mine = std::find(grp.keys.begin(), grp.keys.end(), t[i].key) != grp.keys.end();
      auto it = grp.fixed.find(t[i].key);
      // A foreign key must be absent, which shows as the fallback -777. The group's own keys hold
      // the fixed value if there is one, else the marker from the state.
      double expect = !mine ? -777 : (it != grp.fixed.end() ? it->second : marker(i));
      EXPECT_EQ(ini.get(t[i].section, t[i].key, -777), expect) << t[i].key;
    }
  }
}

TEST(WriteGroups, OtherKeysInTheFileKeepTheirStoredValues) {
  for (const Group& grp : allGroups()) {
    SCOPED_TRACE(grp.name);
    mvtest::HeadlessGame g;
    const auto& t = savedValues();
    std::string text;
    std::string section;
    for (const auto& v : t) {
      // Starts a new header and remembers it in the same step. This gives each section one header
      // only because the table keeps a section's keys together.
      if (v.section != section) text += "[" + (section = v.section) + "]\n";
      text += v.key + "=-5\n";
    }
    // Written before the group runs. The -5 differs from every marker, as those start at 1000.25,
    // and from the fixed values, so an overwritten key shows up at once.
    writeFile(g.saveDir, text);
    setEveryKey(g.state());
    grp.write(g.w());
    // A second game on the same folder reads what reached the disk, not what the first game still
    // holds in memory.
    mvtest::HeadlessGame h(1, g.saveDir);
    mv::game::launchLoad(h.w());
    mv::game::playLoad(h.w());
    for (size_t i = 0; i < t.size(); ++i) {
      bool mine = std::find(grp.keys.begin(), grp.keys.end(), t[i].key) != grp.keys.end();
      auto it = grp.fixed.find(t[i].key);
      double expect = !mine ? -5 : (it != grp.fixed.end() ? it->second : marker(i));
      EXPECT_EQ(h.state().get(t[i].key), expect) << t[i].key;
    }
  }
}

TEST(WriteGroups, OutOfRangeNumbersWriteNothing) {
  mvtest::HeadlessGame g;
  // Level flags run from 1 to 200 and special levels from 1 to 4, so these numbers lie just
  // outside on either side.
  saves::levelFlag(g.w(), 0);
  saves::levelFlag(g.w(), 201);
  saves::specialLevel(g.w(), 5);
  // nivel is a persistent key but not a switch, so setting() must turn it down instead of storing
  // it.
  saves::setting(g.w(), "nivel");
  EXPECT_EQ(g.w().save().stores(), 0);
}

TEST(DerivedQuantities, Examples) {
  mv::GameState s;
  EXPECT_EQ(mv::game::maxHealth(s), 100);  // defaults before any load
  EXPECT_EQ(mv::game::maxShield(s), 100);
  // The damage skills default to 1, not 0, so even a new game adds a tenth: 20 * 1.1 = 22 for the
  // gun and 50 * 1.1 = 55 for melee.
  EXPECT_DOUBLE_EQ(mv::game::gunHit(s), 22);
  EXPECT_DOUBLE_EQ(mv::game::meleeHit(s), 55);
  s.set("maxsalud", 100);
  s.set("bonussalud", 5);
  s.set("nivelespecial01", 2);
  // Each skill point adds a tenth and each clear of the matching special level a quarter: 100 *
  // 1.5 * 1.5 = 225.
  EXPECT_DOUBLE_EQ(mv::game::maxHealth(s), 225);
  s.set("maxescudo", 500);
  s.set("bonusescudo", 10);
  s.set("nivelespecial04", 4);
  // Ten skill points double the base and four clears double it again: 500 * 2 * 2 = 2000.
  EXPECT_DOUBLE_EQ(mv::game::maxShield(s), 2000);
  s.set("basemelee", 200);
  s.set("dmgmelee", 3);
  s.set("nivelespecial03", 1);
  EXPECT_DOUBLE_EQ(mv::game::meleeHit(s), 200 * 1.3 * 1.25);
  s.set("basearma", 20);
  s.set("dmgarma", 1);
  s.set("nivelespecial02", 0);
  EXPECT_DOUBLE_EQ(mv::game::gunHit(s), 22);
  // These thresholds fit five times the level squared: 5 * 1, 5 * 4 and 5 * 100.
  for (auto [level, threshold] : {std::pair{1, 5}, {2, 20}, {10, 500}}) {
    s.set("nivel", level);
    EXPECT_EQ(mv::game::experienceThreshold(s), threshold);
  }
}

// Each derived figure is exact wherever the exact value is a whole number: maxima of 100 at
// health skill 13 are 230 (not 229.99999999999997), and so on over every skill level and clear
// count below; the four quantities share the rule.
TEST(DerivedQuantities, WholeFiguresComeOutExactly) {
  using Quantity = double (*)(const mv::GameState&);
  // Names the state keys that feed one quantity, so that a single loop can test all four by the
  // same arithmetic.
  struct Case {
    const char* what;
    Quantity f;
    const char *base, *skill, *special;
  };
  const Case cases[] = {
      {"maximum health", mv::game::maxHealth, "maxsalud", "bonussalud", "nivelespecial01"},
      {"maximum shield", mv::game::maxShield, "maxescudo", "bonusescudo", "nivelespecial04"},
      {"melee hit", mv::game::meleeHit, "basemelee", "dmgmelee", "nivelespecial03"},
      {"gun hit", mv::game::gunHit, "basearma", "dmgarma", "nivelespecial02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mv::GameState s;
    s.set(c.base, 100);
    s.set(c.skill, 13);
    // 100 * (10 + 13) * 4 / 40 = 230, with the special level count not set and so taken as 0.
    EXPECT_EQ(c.f(s), 230);
    s.set(c.special, 2);
    // Two clears raise the factor 4 to 6: 100 * 23 * 6 / 40 = 345.
    EXPECT_EQ(c.f(s), 345);
    for (long long base : {20LL, 50LL, 100LL, 1000LL, 1300LL}) {
      for (long long skill = 0; skill <= 120; ++skill) {
        for (long long clears = 0; clears <= 8; ++clears) {
          // The reference is worked out in whole numbers, free of rounding. Tenths for the skill
          // and quarters for the clears share the divisor 10 * 4 = 40.
          long long numerator = base * (10 + skill) * (4 + clears);
          // Leaves out results that are not whole: base 20, skill 1 and one clear give 1100 / 40 =
          // 27.5, for which exactness is not demanded.
          if (numerator % 40 != 0) continue;
          s.set(c.base, double(base));
          s.set(c.skill, double(skill));
          s.set(c.special, double(clears));
          ASSERT_EQ(c.f(s), double(numerator / 40)) << base << " " << skill << " " << clears;
        }
      }
    }
  }
}

TEST(RunReset, SetsTheRunStateAndFillsHealthAndShield) {
  mvtest::HeadlessGame g;
  auto& s = g.state();
  // Set to something other than 0 first, so that a value the reset forgot would be noticed.
  for (const char* k : {"mensajefaltanconos", "conossalvados", "recargando", "muerte", "monedasactuales"}) s.set(k, 3);
  s.set("municionactual", 1);
  s.set("bonussalud", 5);
  s.set("nivelespecial04", 1);
  s.set("guioculta", 2);
  s.set("dificultad", 7);
  s.set("misioncompletada", 1);
  mv::game::runReset(g.w());
  for (const char* k : {"mensajefaltanconos", "conossalvados", "recargando", "muerte", "monedasactuales"})
    EXPECT_EQ(s.get(k, -1), 0) << k;
  EXPECT_EQ(s.get("municionactual"), 6);
  EXPECT_EQ(s.get("municionmaxima"), 6);
  // Filled to the derived maxima and not to the plain base of 100: five skill points give 100 *
  // 1.5 = 150, and one clear of the fourth special level gives the shield 100 * 1.25 = 125.
  EXPECT_DOUBLE_EQ(s.get("saludactual"), 150);
  EXPECT_DOUBLE_EQ(s.get("escudoactual"), 125);
  EXPECT_EQ(s.get("guioculta"), 2);  // not part of the run state
  EXPECT_EQ(s.get("dificultad"), 7);
  EXPECT_EQ(s.get("misioncompletada"), 1);
}

// Shows what an instance must do to own a delayed save: pass its timer on to fire() and the end of
// the room to flush(). Without the second, a save still waiting when the room changes would be
// lost.
struct Saver : mv::Instance {
  mv::game::DelayedSave save;
  void onTimer(int i) override {
    // The number must be the timer that is given to start(), which is 3 throughout the test below.
    if (i == 3) save.fire(world());
  }
  void onRoomEnd() override { save.flush(world()); }
};

// The room data below asks for the instance by this name, so the two strings must stay the same.
MV_REGISTER([](mv::KindRegistry& r) { r.add<Saver>({.name = "test_core_saver"}); });

TEST(DelayedSaves, WriteWhenTheTimerFiresOrWhenTheRoomEnds) {
  mvtest::HeadlessGame g;
  mv::RoomData room;
  room.name = "room_test_core";
  room.instances.push_back({"test_core_saver", 0, 0});
  g.w().startRoom(room);
  auto* saver = g.w().firstAs<Saver>("test_core_saver");
  ASSERT_NE(saver, nullptr);
  g.state().set("nivel", 4);
  // Timer 3 is set to 2 frames, after which the level-up group is written.
  saver->save.start(*saver, 3, 2, saves::playLevelUp);
  g.run(1);
  EXPECT_TRUE(saver->save.pending());
  saver->save.start(*saver, 3, 2, saves::playLevelUp);  // a further level-up starts the 2 frames again
  g.run(1);
  // Two frames have passed since the first start but only one since the second, so nothing may be
  // stored yet.
  EXPECT_EQ(g.w().save().stores(), 0);
  g.run(1);
  EXPECT_EQ(g.w().save().stores(), 1);
  EXPECT_FALSE(saver->save.pending());
  g.run(5);
  EXPECT_EQ(g.w().save().stores(), 1);  // once only

  saver->save.start(*saver, 3, 5, saves::goldLevelGoal);
  // Nothing runs between the start and the change of room, so the second store can only come from
  // the flush at the room's end.
  g.w().startRoom(mv::RoomData{.name = "room_test_core_empty"});  // leaves before the timer fires
  EXPECT_EQ(g.w().save().stores(), 2);
  // dinero was never set in the state, so its default 0 is written; the fallback -1 would mean
  // that the group had not run.
  EXPECT_EQ(g.w().save().model().get("General", "dinero", -1), 0);
}

TEST(Sounds, EffectsPlayOnlyWhileSoundIsOn) {
  mvtest::HeadlessGame g;
  // The asset list is shared by the whole test program, so the sound is added only if its name is
  // not there yet.
  if (mv::soundId("snd_test_core_click") < 0) mv::assets().sounds.add({"snd_test_core_click", false, 0.2});
  mv::game::playSound(g.w(), "snd_test_core_click");  // on by default
  EXPECT_EQ(g.audio.started("snd_test_core_click"), 1);
  g.state().set("sonidoactivado", 0);
  mv::game::playSound(g.w(), "snd_test_core_click");
  EXPECT_EQ(g.audio.started("snd_test_core_click"), 1);
  g.state().set("sonidoactivado", 1);
  mv::game::playSound(g.w(), "snd_test_core_click");
  // An unknown name must pass quietly, without counting as a start of the click.
  mv::game::playSound(g.w(), "snd_unknown_sound");
  EXPECT_EQ(g.audio.started("snd_test_core_click"), 2);
}

}  // namespace
