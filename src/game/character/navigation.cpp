// The ways between the character screens: the eight tabs, the go-to-city and the
// open-map buttons. Each performs the skills save before it leaves its room; the settings
// tab also keeps the map track playing.
#include <array>
#include <string_view>

#include "engine/assets.h"
#include "game/character/button.h"
#include "game/core/music.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

constexpr double kTabDepthOwnRoom = 100;    // the tab of the page shown draws in front
constexpr double kTabDepthOtherRoom = 2000;
constexpr double kTrophyLabelDrop = 4;      // the trophies label stands 4 px lower

struct TabRow {
  const char* kind;
  const char* room;
  const char* label;
  const char* extraGlobal;  // nullptr for none
  double extraValue;
  double labelDrop;
};

constexpr std::array<TabRow, 8> kTabs = {{
    {"boton_perfil", "room_perfil", "spr_pestana_perfil", nullptr, 0, 0},
    {"boton_vidaescudo", "room_vidaescudo", "spr_pestana_vidaescudo", "numeropuntoscambiar", 1, 0},
    {"boton_poder", "room_poder", "spr_pestana_poder", "numeropuntoscambiar", 1, 0},
    {"boton_reliquias", "room_reliquias", "spr_pestana_reliquias", nullptr, 0, 0},
    {"boton_artefactos", "room_artefactos", "spr_pestana_artefactos", nullptr, 0, 0},
    {"boton_estadisticas", "room_estadisticas", "spr_pestana_estadisticas", "estadisticas", 1, 0},
    {"boton_trofeos", "room_trofeos", "spr_pestana_trofeos", nullptr, 0, kTrophyLabelDrop},
    {"boton_ajustes", "room_ajustes", "spr_pestana_ajustes", nullptr, 0, 0},
}};

const TabRow& tabRow(std::string_view kind) {
  for (const auto& t : kTabs)
    if (kind == t.kind) return t;
  return kTabs[0];
}

class Tab : public PageButton {
 public:
  void onCreate() override {
    row_ = &tabRow(kindName());
    label_ = spriteId(row_->label);
    depth = world().roomName() == row_->room ? kTabDepthOwnRoom : kTabDepthOtherRoom;
  }
  void onDraw() override {
    static const int background = spriteId("spr_fondo_pestana_perfil");
    world().renderer().sprite(background, frame, x, y);
    world().renderer().sprite(label_, frame, x, y + row_->labelDrop);
  }

 protected:
  void act() override {
    const TabRow& row = *row_;
    click();
    saves::skills(world());
    if (row.extraGlobal) world().state.set(row.extraGlobal, row.extraValue);
    world().gotoRoom(row.room);
  }

 private:
  // The tab's row and label picture, found once at creation.
  const TabRow* row_ = &kTabs[0];
  int label_ = -1;
};

// The settings tab keeps the map track by the music rule wherever it stands.
class SettingsTab : public Tab {
 public:
  void onCreate() override {
    Tab::onCreate();
    static const int city = soundId("snd_musica_ciudad");
    if (world().audio().playing(city)) world().audio().stop(city);
  }
  void onStep() override {
    double music = persistent(world().state, "musicaactivada");
    if (music == 0 || music == 1) musicRule(world(), "snd_musica_mapa", kTrackMap);
  }
};

class GoToCityButton : public PageButton {
 public:
  void onDraw() override { drawPicture(sprite, true); }

 protected:
  void act() override {
    click();
    saves::skills(world());
    enterCity(world());
  }
};

class OpenMapButton : public PageButton {
 public:
  void onDraw() override { drawPicture(sprite, true); }

 protected:
  void act() override {
    click();
    saves::skills(world());
    world().gotoRoom("room_mapa");
  }
};

MV_REGISTER([](KindRegistry& r) {
  for (const auto& t : kTabs) {
    if (std::string_view(t.kind) == "boton_ajustes") addButtonKind<SettingsTab>(r, t.kind, "spr_fondo_pestana_perfil");
    else addButtonKind<Tab>(r, t.kind, "spr_fondo_pestana_perfil");
  }
  addButtonKind<GoToCityButton>(r, "boton_irciudad", "spr_boton_ir_ciudad");
  addButtonKind<OpenMapButton>(r, "boton_abrirmapa", "spr_boton_abrir_mapa");
});

}  // namespace

}  // namespace mv::game
