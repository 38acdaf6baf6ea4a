// The world-map controller `mapa_controlador`: one in `room_mapa`, made anew on every entry.
// It saves the statistics, silences the other area music and posts progress on entry; every
// frame it keeps the controls that suit the selection, the map music, the temple fields and
// the map's level-ups; it answers keys Z (travel or buy), X (close) and P (profile), and
// draws the selected site's panel.
#pragma once

#include <array>

#include "engine/instance.h"
#include "game/core/state.h"
#include "game/map/site_table.h"

namespace mv::game {

class MapaControlador : public Instance {
 public:
  // Stage numbers of the special levels (clears + 1), taken on entry.
  std::array<double, kSpecialCount> textonivelespecial{};
  // Temple stat values and scaled prices, by temple 1..4 (vida, distancia, melee, escudo).
  std::array<double, kSpecialCount> textoartefacto{};
  std::array<double, kSpecialCount> precio{};

  void onCreate() override;
  void onStep() override;
  void onEndStep() override;
  void onKeyPressed(int code) override;
  void onTimer(int index) override;
  void onDraw() override {}
  void onDrawGui() override;
  void onRoomEnd() override;

 private:
  void makeControls();
  void coverWithPanel();
  void updateTempleFields();
  void levelUp();
  void travel();
  void closePanel();
  void openProfile();

  DelayedSave levelSave_;   // timer 0
  DelayedSave templeSave_;  // timer 1
};

}  // namespace mv::game
