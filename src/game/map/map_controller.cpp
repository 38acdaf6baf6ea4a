#include "game/map/map_controller.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/core/music.h"
#include "game/map/achievements.h"
#include "game/map/site_panel.h"
#include "game/map/temples.h"

namespace mv::game {

namespace {

constexpr double kAnchorX = 640, kAnchorY = 360;  // centre of the interface layer
constexpr int kLevelSaveTimer = 0, kLevelSaveDelay = 5;
constexpr int kTempleSaveTimer = 1, kTempleSaveDelay = 1;
constexpr double kSkillPointsPerLevel = 5;
constexpr std::string_view kClick = "snd_boton_normal";
constexpr std::string_view kMapTrack = "snd_musica_mapa";
constexpr std::string_view kProfileRoom = "room_perfil";

// The other area tracks, silenced on entry (the closing track is left alone).
constexpr std::string_view kOtherTracks[] = {"snd_musica_intro",  "snd_musica_desierto", "snd_musica_zombies",
                                             "snd_musica_ninjas", "snd_musica_gatos",    "snd_musica_gatos_especial",
                                             "snd_musica_ciudad"};

struct Control {
  std::string_view kind;
  double x, y;  // interface layer; the panel's buttons relative to the controller
};
constexpr Control kSelectedSet[] = {{"mapa_gui_cerrar", 347, -212}, {"mapa_gui_viajar", 0, 260}};
constexpr Control kIdleSet[] = {
    {"gui_mapa_boton07", 20, 400},   {"gui_mapa_boton08", 120, 400}, {"gui_mapa_boton09", 220, 400},
    {"gui_mapa_boton04", 20, 500},   {"gui_mapa_boton05", 170, 550}, {"gui_mapa_boton06", 220, 500},
    {"gui_mapa_boton01", 20, 600},   {"gui_mapa_boton02", 120, 600}, {"gui_mapa_boton03", 220, 600},
    {"gui_mapa_perfil", 100, 100},   {"gui_mapa_dinero", 1230, 50},  {"gui_mapa_conos", 1230, 140},
};

// The kinds of a set of controls, looked up once by each set's caller.
template <size_t N>
std::array<int, N> kindsOf(const Control (&set)[N]) {
  std::array<int, N> ids{};
  for (size_t i = 0; i < N; ++i) ids[i] = kindId(set[i].kind);
  return ids;
}

// Makes each control of `set` that is missing, `dx`, `dy` from its place in the table.
template <size_t N>
void makeMissing(World& w, const Control (&set)[N], const std::array<int, N>& kinds, double dx, double dy) {
  for (size_t i = 0; i < N; ++i)
    if (!w.exists(kinds[i])) w.create(kinds[i], dx + set[i].x, dy + set[i].y);
}

// The site number as a whole number; a fraction matches no row.
int siteNumber(const GameState& s) {
  double v = s.get("mapaseleccionado");
  return v == std::floor(v) && std::fabs(v) < 1e9 ? int(v) : -1;
}

void storePointer(World& w) {
  if (Instance* p = w.first("mapa_puntero")) {
    w.state.set("xmapa", p->x);
    w.state.set("ymapa", p->y);
  }
}

void applyLevel(World& w, const SiteRow& row) {
  GameState& s = w.state;
  const char* count = row.kind == SiteKind::Gold ? "monedas" : "conosporsalvar";
  if (row.difficulty != kNoDifficulty) s.set("dificultad", row.difficulty);
  s.set(count, row.count);
  w.gotoRoom(row.room);
  s.set("misioncompletada", levelWon(s, row.number) ? 1 : 0);
}

void applySpecial(World& w, const SiteRow& row) {
  w.state.set("dificultad", specialDifficulty(persistent(w.state, row.counter)));
  w.gotoRoom(row.room);
}

}  // namespace

void MapaControlador::onCreate() {
  World& w = world();
  saves::mapEntryStatistics(w);
  for (int k = 1; k <= kSpecialCount; ++k)
    textonivelespecial[size_t(k - 1)] = persistent(w.state, siteRow(kFirstSpecialSite + k - 1)->counter) + 1;
  updateTempleFields();
  x = kAnchorX;
  y = kAnchorY;
  for (std::string_view track : kOtherTracks) {
    int snd = soundId(track);
    if (snd >= 0 && w.audio().playing(snd)) w.audio().stop(snd);
  }
  postProgress(w);
  coverWithPanel();
}

void MapaControlador::onStep() {
  makeControls();
  musicRule(world(), kMapTrack, kTrackMap);
  updateTempleFields();
  levelUp();
}

void MapaControlador::onEndStep() { coverWithPanel(); }

// The panel lies on the interface layer over the map: while it shows, a press or release on
// it is the panel's, and the sites and the castle beneath it do not see it. The controller,
// an interface-layer kind that takes the pointer, has the plate's shape just while the plate
// is drawn (from the end of the frame that shows it).
void MapaControlador::coverWithPanel() {
  mask = world().state.get("mapaseleccionado") > 0 ? kMaskFollowSprite : kMaskNone;
}

void MapaControlador::makeControls() {
  World& w = world();
  double site = w.state.get("mapaseleccionado");
  static const auto selectedKinds = kindsOf(kSelectedSet);
  static const auto idleKinds = kindsOf(kIdleSet);
  if (site > 0) makeMissing(w, kSelectedSet, selectedKinds, x, y);
  else if (site == 0) makeMissing(w, kIdleSet, idleKinds, 0, 0);
}

void MapaControlador::updateTempleFields() {
  for (int k = 1; k <= kSpecialCount; ++k) {
    TempleFields f = templeFields(world().state, *siteRow(kFirstTempleSite + k - 1));
    textoartefacto[size_t(k - 1)] = f.text;
    precio[size_t(k - 1)] = f.price;
  }
}

// On the map a level comes only once the experience exceeds its target, one a frame.
void MapaControlador::levelUp() {
  GameState& s = world().state;
  double level = persistent(s, "nivel");
  double target = experienceThreshold(s);
  double experience = persistent(s, "expactual");
  if (!approxGt(experience, target)) return;
  s.set("expactual", experience - target);
  s.set("nivel", level + 1);
  s.set("puntosdehabilidad", persistent(s, "puntosdehabilidad") + kSkillPointsPerLevel);
  levelSave_.start(*this, kLevelSaveTimer, kLevelSaveDelay, saves::mapLevelUp);
}

void MapaControlador::onKeyPressed(int code) {
  switch (code) {
    case key::Z: travel(); break;
    case key::X: closePanel(); break;
    case key::P: openProfile(); break;
    default: break;
  }
}

// Key Z: travel into the selected level or special level, or buy at the selected temple.
void MapaControlador::travel() {
  World& w = world();
  playSound(w, kClick);
  storePointer(w);
  runReset(w);
  const SiteRow* row = siteRow(siteNumber(w.state));
  if (!row) return;
  switch (row->kind) {
    case SiteKind::Cone:
    case SiteKind::Gold: applyLevel(w, *row); break;
    case SiteKind::Special: applySpecial(w, *row); break;
    case SiteKind::Temple:
      if (buyTempleLevel(w.state, *row)) {
        updateTempleFields();
        templeSave_.start(*this, kTempleSaveTimer, kTempleSaveDelay, saves::templePurchase);
      }
      break;
  }
}

void MapaControlador::closePanel() {
  playSound(world(), kClick);
  world().state.set("mapaseleccionado", 0);
}

void MapaControlador::openProfile() {
  World& w = world();
  playSound(w, kClick);
  storePointer(w);
  if (Instance* p = w.first("mapa_puntero")) {
    p->x = x;
    p->y = y;
  }
  w.gotoRoom(kProfileRoom);
}

void MapaControlador::onTimer(int index) {
  if (index == kLevelSaveTimer) levelSave_.fire(world());
  if (index == kTempleSaveTimer) templeSave_.fire(world());
}

void MapaControlador::onDrawGui() { drawSitePanel(*this); }

// A level-up or a purchase still waiting for its save when the map is left is written now,
// so that travel straight after a level-up keeps its skill points.
void MapaControlador::onRoomEnd() {
  levelSave_.flush(world());
  templeSave_.flush(world());
}

MV_REGISTER([](KindRegistry& r) { r.add<MapaControlador>({.name = "mapa_controlador", .sprite = "spr_mapa_gui", .gui = true, .pointer = true}); });

}  // namespace mv::game
