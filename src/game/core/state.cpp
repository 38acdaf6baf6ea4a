/*
 * Ties the game state to the saved game through one table of rows, each giving a key its section,
 * default and load time. The launcher's load fills the settings and tutorial values, Play's load
 * the rest, and from then on the game works on the state. Most write groups copy chosen keys back
 * from it, so a caller must change the state first and save afterwards. Derived figures are worked
 * out from the state at each call, so they follow a changed base, skill or clear at once.
 */
#include "game/core/state.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <unordered_map>

#include "engine/assets.h"

namespace mv::game {

namespace {

constexpr int kLevelCount = 200;
constexpr int kSpecialCount = 4;
constexpr double kClipSize = 6;
constexpr double kSkillStep = 10;    // a skill level adds a tenth of the base
constexpr double kSpecialStep = 4;   // a special clear adds a quarter of the base
constexpr double kThresholdFactor = 5;
constexpr double kCityCooldown = 2;  // frames before E acts in the city on the way in

std::string levelKey(int level) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "nivel%03d", level);
  return buf;
}

std::string specialKey(int special) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "nivelespecial%02d", special);
  return buf;
}

// There are 36 fixed rows, then 200 level rows and 4 special ones, 240 in all, of which the 5
// marked true belong to the launcher. Keys must be unique across sections, as the index and the
// state look them up by key alone.
std::vector<SavedValue> makeSavedValues() {
  std::vector<SavedValue> t = {
      {"General", "tutorialprogreso", 0, true},
      {"General", "tutorialacabado", 0, true},
      {"General", "nivel", 1, false},
      {"General", "expactual", 0, false},
      {"General", "puntosdehabilidad", 5, false},
      {"General", "dinero", 0, false},
      {"Configuracion", "cancionactual", 0, true},
      {"Configuracion", "sonidoactivado", 1, true},
      {"Configuracion", "musicaactivada", 1, true},
      {"Stats", "maxsalud", 100, false},
      {"Stats", "maxescudo", 100, false},
      {"Stats", "basemelee", 50, false},
      {"Stats", "basearma", 20, false},
      {"Stats", "bonussalud", 0, false},
      {"Stats", "bonusescudo", 0, false},
      {"Stats", "regensalud", 0, false},
      {"Stats", "regenescudo", 0, false},
      {"Stats", "dmgmelee", 1, false},
      {"Stats", "dmgarma", 1, false},
      {"Stats", "extraspeed", 1, false},
      {"Stats", "extrasalto", 0, false},
      {"Artefactos", "artefactovida", -1, false},
      {"Artefactos", "artefactoescudo", -1, false},
      {"Artefactos", "artefactodistancia", -1, false},
      {"Artefactos", "artefactomelee", -1, false},
      {"Conos", "conostotales", 20, false},
      {"Conos", "conosdisponibles", 20, false},
      {"Edificios", "edificiohogar", 1, false},
      {"Edificios", "edificiotaberna", 0, false},
      {"Estadisticas", "gatoseliminados", 0, false},
      {"Estadisticas", "ninjaseliminados", 0, false},
      {"Estadisticas", "zombieseliminados", 0, false},
      {"Estadisticas", "exploradoreseliminados", 0, false},
      {"Estadisticas", "enemigoseliminadostotal", 0, false},
      {"Estadisticas", "balasdisparadas", 0, false},
      {"Estadisticas", "dinerototal", 0, false},
  };
  for (int n = 1; n <= kLevelCount; ++n) t.push_back({"Niveles", levelKey(n), 0, false});
  for (int n = 1; n <= kSpecialCount; ++n) t.push_back({"Especial", specialKey(n), 0, false});
  return t;
}

// The key views and row pointers point into the table held by savedValues, which is built once and
// not changed afterwards; adding a row later could move the rows and leave them dangling.
const std::unordered_map<std::string_view, const SavedValue*>& savedIndex() {
  static const std::unordered_map<std::string_view, const SavedValue*> index = [] {
    std::unordered_map<std::string_view, const SavedValue*> m;
    for (const SavedValue& v : savedValues()) m.emplace(v.key, &v);
    return m;
  }();
  return index;
}

void readInto(World& w, const SavedValue& v) { w.state.set(v.key, w.save().read(v.section, v.key, v.fallback)); }

// A key without a row is skipped silently, so a new value is saved only once it has a row in the
// table. The caller must have opened the saved game.
void writeValue(World& w, std::string_view key, double value) {
  const SavedValue* v = savedValue(key);
  if (v) w.save().write(v->section, v->key, value);
}

// A value the state does not hold yet is written as its default, so a group run before playLoad
// would put defaults over stored progress.
void writeFromState(World& w, std::string_view key) { writeValue(w, key, persistent(w.state, key)); }

// One write group: open, the keys in their order from the values of the same name, close.
void writeGroup(World& w, std::initializer_list<std::string_view> keys) {
  w.save().open();
  for (std::string_view k : keys) writeFromState(w, k);
  w.save().close();
}

// What a special level's clear touches, by special level 1..4.
constexpr std::array<std::string_view, kSpecialCount> kSpecialArtifact = {"artefactovida", "artefactodistancia",
                                                                          "artefactomelee", "artefactoescudo"};
// Both arrays are indexed by special level minus 1 and must keep the pairing the derived figures
// use: level 2 goes with basearma, as gunHit reads nivelespecial02.
constexpr std::array<std::string_view, kSpecialCount> kSpecialStat = {"maxsalud", "basearma", "basemelee",
                                                                      "maxescudo"};

}  // namespace

// ---------------------------------------------------------------- persistent values

const std::vector<SavedValue>& savedValues() {
  static const std::vector<SavedValue> table = makeSavedValues();
  return table;
}

const SavedValue* savedValue(std::string_view key) {
  const auto& index = savedIndex();
  auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

double persistent(const GameState& s, std::string_view key) {
  const SavedValue* v = savedValue(key);
  return s.get(key, v ? v->fallback : 0);
}

// ---------------------------------------------------------------- derived quantities

namespace {
// A base figure grown by its skill's levels and by the clears of its special level:
// base x (1 + skill / 10) x (1 + clears / 4), computed as base x (10 + skill) x (4 + clears)
// / 40. The whole numbers multiply exactly, so the one division rounds once and the exact
// figure comes out wherever a double can hold it (100 at skill 13 gives 230, not a hair less).
double grown(const GameState& s, std::string_view base, std::string_view skill, std::string_view special) {
  // With the table's defaults meleeHit is 50 x 11 x 4 = 2200, over 40 gives 55; one clear of
  // special level 3 makes it 50 x 11 x 5 / 40 = 68.75, so the result need not be whole.
  double numerator =
      persistent(s, base) * (kSkillStep + persistent(s, skill)) * (kSpecialStep + persistent(s, special));
  return numerator / (kSkillStep * kSpecialStep);
}
}  // namespace

double maxHealth(const GameState& s) { return grown(s, "maxsalud", "bonussalud", "nivelespecial01"); }
double maxShield(const GameState& s) { return grown(s, "maxescudo", "bonusescudo", "nivelespecial04"); }
double meleeHit(const GameState& s) { return grown(s, "basemelee", "dmgmelee", "nivelespecial03"); }
double gunHit(const GameState& s) { return grown(s, "basearma", "dmgarma", "nivelespecial02"); }

// Grows with the square of the level: 5 at level 1, 20 at level 2, 500 at level 10.
double experienceThreshold(const GameState& s) {
  double level = persistent(s, "nivel");
  return kThresholdFactor * level * level;
}

// ---------------------------------------------------------------- run state

void runReset(World& w) {
  // Health and shield are filled from the saved base values, skills and clears, so the loads must
  // come first; before them the defaults would count.
  GameState& s = w.state;
  s.set("mensajefaltanconos", 0);
  s.set("conossalvados", 0);
  s.set("recargando", 0);
  s.set("municionactual", kClipSize);
  s.set("municionmaxima", kClipSize);
  s.set("muerte", 0);
  s.set("monedasactuales", 0);
  s.set("saludactual", maxHealth(s));
  s.set("escudoactual", maxShield(s));
}

void enterCity(World& w) {
  runReset(w);
  w.state.set("ecd", kCityCooldown);
  w.gotoRoom("room_ciudad");
}

// ---------------------------------------------------------------- loads

void launchLoad(World& w) {
  w.save().open();
  for (const SavedValue& v : savedValues())
    if (v.atLaunch) readInto(w, v);
  w.save().close();
}

// Skips the launch rows, so a switch or track number changed since the launch is not overwritten
// when Play is pressed.
void playLoad(World& w) {
  w.save().open();
  for (const SavedValue& v : savedValues())
    if (!v.atLaunch) readInto(w, v);
  w.save().close();
}

// ---------------------------------------------------------------- write groups

namespace saves {

// Writes 1 straight to the saved game and leaves the state's own copy alone, so a caller that
// reads the flag again must set it there too. A level outside 1 to 200 is refused before the saved
// game is opened.
void levelFlag(World& w, int level) {
  if (level < 1 || level > kLevelCount) return;
  w.save().open();
  writeValue(w, levelKey(level), 1);
  w.save().close();
}

void coneLevelGoal(World& w) { writeGroup(w, {"conostotales", "conosdisponibles", "expactual", "nivel"}); }

void goldLevelGoal(World& w) { writeGroup(w, {"expactual", "nivel", "dinero"}); }

void coneLevelDeath(World& w) { writeGroup(w, {"expactual", "nivel", "dinero", "dinerototal"}); }

void specialLevel(World& w, int special) {
  if (special < 1 || special > kSpecialCount) return;
  // The key list holds only views, so this string must live until writeGroup returns. For special
  // level 3 the group takes nivelespecial03, artefactomelee and basemelee.
  std::string counter = specialKey(special);
  size_t i = size_t(special - 1);
  writeGroup(w, {"expactual", "nivel", "dinero", "puntosdehabilidad", counter, kSpecialArtifact[i], kSpecialStat[i],
                 "dinerototal"});
}

void playLevelUp(World& w) { writeGroup(w, {"expactual", "nivel", "puntosdehabilidad"}); }

void mapLevelUp(World& w) { writeGroup(w, {"puntosdehabilidad", "nivel", "expactual"}); }

void mapEntryStatistics(World& w) {
  writeGroup(w, {"dinerototal", "enemigoseliminadostotal", "gatoseliminados", "zombieseliminados",
                 "exploradoreseliminados", "ninjaseliminados", "balasdisparadas"});
}

void templePurchase(World& w) {
  writeGroup(w, {"dinero", "maxsalud", "maxescudo", "basemelee", "basearma", "artefactovida", "artefactoescudo",
                 "artefactodistancia", "artefactomelee"});
}

void skills(World& w) {
  writeGroup(w, {"puntosdehabilidad", "bonussalud", "bonusescudo", "regensalud", "regenescudo", "dmgmelee", "dmgarma",
                 "extraspeed", "extrasalto"});
}

void setting(World& w, std::string_view key) {
  if (key != "musicaactivada" && key != "sonidoactivado") return;
  writeGroup(w, {key});
}

void tutorialProgress(World& w, int value) {
  w.save().open();
  writeValue(w, "tutorialprogreso", value);
  w.save().close();
}

void tutorialFinished(World& w) {
  w.save().open();
  writeValue(w, "tutorialacabado", 1);
  w.save().close();
}

}  // namespace saves

// ---------------------------------------------------------------- delayed saves

void DelayedSave::start(Instance& owner, int timer, int frames, std::function<void(World&)> write) {
  // A restart replaces the earlier function, so only the last one given runs, with the world as it
  // is at that later moment.
  write_ = std::move(write);
  pending_ = true;
  owner.setTimer(timer, frames);
}

// The flag is cleared before writing, so whichever of timer and room end comes first makes the
// write and the other finds nothing to do.
void DelayedSave::fire(World& w) {
  if (!pending_) return;
  pending_ = false;
  if (write_) write_(w);
}

void DelayedSave::flush(World& w) { fire(w); }

// ---------------------------------------------------------------- sound

void playSound(World& w, int snd) {
  // A negative id is dropped; before any load the switch reads as its default, on.
  if (snd < 0 || persistent(w.state, "sonidoactivado") != 1) return;
  w.audio().play(snd);
}

void playSound(World& w, std::string_view snd) { playSound(w, soundId(snd)); }

}  // namespace mv::game
