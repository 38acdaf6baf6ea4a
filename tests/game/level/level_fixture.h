// Shared fixture of the level-play tests: a headless game in one of the test rooms, with
// the run state reset as travel leaves it, and a spy that notes the frame in which a room
// change is asked for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "game/core/state.h"
#include "game/level/enemy.h"
#include "game/level/level_frame.h"
#include "game/level/miravela.h"
#include "support/headless_game.h"
#include "support/hero_assets.h"

namespace leveltest {

// Notes the first frame (counted by the fixture) at whose end a room change is pending.
struct RoomSpy : mv::Instance {
  int* askedAt = nullptr;
  int* frameCounter = nullptr;
  void onDrawGui() override {
    if (askedAt && *askedAt < 0 && world().roomChangePending()) *askedAt = *frameCounter;
  }
};

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mvtest::heroAssets();
    s().set("sonidoactivado", 1);
    s().set("dificultad", 1);
    s().set("nivel", 50);  // far from a level-up, which the HUD portrait would make
    s().set("expactual", 0);
    mv::game::runReset(g.w());
  }

  mv::GameState& s() { return g.state(); }
  // A shield that outlasts any test (the portrait keeps it within its maximum).
  void bigShield() {
    s().set("maxescudo", 1e9);
    s().set("escudoactual", 1e9);
  }

  // Enters a test room, under another name when `as` is given (a level room's name).
  void enter(const std::string& file, const std::string& as = "") {
    mv::RoomData room;
    std::string error;
    ASSERT_TRUE(mv::loadRoomFile(mv::assets().roomPath(file), &room, &error)) << error;
    if (!as.empty()) room.name = as;
    g.w().startRoom(room);
    h = mv::game::findHeroine(g.w());
    ASSERT_NE(h, nullptr);
    auto* spy = dynamic_cast<RoomSpy*>(g.w().create("test_room_spy", 0, 0));
    ASSERT_NE(spy, nullptr);
    spy->askedAt = &askedAt;
    spy->frameCounter = &frames;
    askedAt = -1;
    frames = 0;
  }

  // Runs n frames, counting them.
  void run(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++frames;
      g.run(1);
    }
  }
  // A key pressed for one frame.
  void tap(int code) {
    g.keyDown(code);
    run(1);
    g.keyUp(code);
  }
  // Runs the fade-in of the level frame (50 frames) and the frame that builds the HUD.
  void skipFadeIn() { run(51); }

  // Puts her at x on the ground with no speed.
  void placeHeroine(double x) {
    h->x = x;
    h->hsp = h->vsp = 0;
  }

  template <class T = mv::Instance>
  T* first(const char* kind) {
    return dynamic_cast<T*>(g.w().first(kind));
  }
  mv::game::Enemy* spawnEnemy(const char* kind, double x, double y) {
    return dynamic_cast<mv::game::Enemy*>(g.w().create(kind, x, y));
  }

  // Where in this frame's interface drawing the HUD controls drew: the indices of their calls.
  std::vector<size_t> hudCalls() const {
    static const char* const pictures[] = {"spr_miravela_marco01", "spr_mapa_gui_pad3", "spr_mapa_gui_touchpad",
                                           "spr_botone",           "spr_botons",        "spr_botond",
                                           "spr_botona",           "spr_mapa_gui_cerrar"};
    std::vector<int> ids;
    for (const char* p : pictures) ids.push_back(mv::spriteId(p));
    std::vector<size_t> out;
    const auto& calls = g.renderer.calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].gui && calls[i].op == mv::RecordingRenderer::Op::Sprite &&
          std::find(ids.begin(), ids.end(), calls[i].id) != ids.end())
        out.push_back(i);
    return out;
  }

  bool saved(const char* section, const char* key) { return g.w().save().model().has(section, key); }
  double savedValue(const char* section, const char* key) { return g.w().save().model().get(section, key, -12345); }

  mvtest::HeadlessGame g;
  mv::game::Miravela* h = nullptr;
  int askedAt = -1;
  int frames = 0;
};

}  // namespace leveltest
