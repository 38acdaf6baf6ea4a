// A saved game whose values are out of any sensible range (edited by hand, or written by a
// later version) neither hangs the game nor reaches an undefined conversion: every room the
// player can reach runs its frames with every saved value at each extreme. The sanitizer
// build of the tests checks the conversions (float-cast-overflow).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/core/state.h"
#include "support/fixtures.h"
#include "support/headless_game.h"

namespace {

constexpr int kFramesPerRoom = 40;

// Rooms the player reaches, one of each kind of level among them.
const char* const kRooms[] = {"room_menu_principal", "room_intro", "room_campo01", "room_campo02",
                              "room_campo_entrada", "room_ciudad", "room_mapa", "room_nivel001",
                              "room_nivel037", "room_nivel120", "room_especial01", "room_especial04",
                              "room_perfil", "room_poder", "room_vidaescudo", "room_reliquias",
                              "room_artefactos", "room_estadisticas", "room_trofeos", "room_ajustes"};

void writeSave(const std::string& dir, double value) {
  std::string section, text;
  char number[40];
  std::snprintf(number, sizeof number, "%.17g", value);
  for (const auto& v : mv::game::savedValues()) {
    if (v.section != section) text += "[" + (section = v.section) + "]\n";
    text += v.key + "=" + number + "\n";
  }
  std::ofstream(dir + "/saveData.ini") << text;
}

// Some input each frame: walking, jumping, shooting, a tap in the middle of the screen.
void play(mvtest::HeadlessGame& g, int frame) {
  static const int keys[] = {mv::key::Right, mv::key::W, mv::key::J, mv::key::K, mv::key::E, mv::key::Left};
  int k = keys[size_t(frame / 5) % std::size(keys)];
  if (frame % 5 == 0) g.keyDown(k);
  if (frame % 5 == 3) g.keyUp(k);
  if (frame % 10 == 1) g.w().input.mouseDown(640, 360);
  if (frame % 10 == 2) g.w().input.mouseUp(640, 360);
}

TEST(ExtremeSaves, EveryRoomRunsWithEverySavedValueAtEachExtreme) {
  const double values[] = {1e308, -1e308, 1e19, -1e19, 3e9, -3e9, 1e9};
  for (double value : values) {
    for (const char* room : kRooms) {
      SCOPED_TRACE(std::to_string(value) + " in " + room);
      // The local game services store their best scores at every new one (with these values,
      // often): a folder in their file's place keeps them in memory only.
      std::string dir = mvtest::tempDir();
      std::filesystem::create_directory(dir + "/services.ini");
      testing::internal::CaptureStderr();
      mvtest::HeadlessGame g(7, dir);
      testing::internal::GetCapturedStderr();
      writeSave(g.saveDir, value);
      mv::FileOps ops = mv::FileOps::real();  // stores without waiting for the disk
      ops.syncAndClose = [](int fd) { return ::close(fd) == 0; };
      ops.syncDir = [](const std::string&) { return true; };
      g.w().save().setFileOps(ops);
      ASSERT_TRUE(g.w().startRoom("room_lanzador"));
      g.run(2);  // the launcher reads its keys
      mv::game::playLoad(g.w());  // and Play the others
      ASSERT_TRUE(g.w().startRoom(room));
      for (int f = 0; f < kFramesPerRoom && !g.w().quitRequested; ++f) {
        play(g, f);
        g.run(1);
      }
      g.w().shutdown();
    }
  }
}

}  // namespace
