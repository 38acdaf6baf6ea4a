// A world on the map room, with empty stand-ins for the rooms the map leads to, so the tests
// see which room the map asked for whatever those rooms hold themselves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets.h"
#include "engine/settings.h"
#include "support/fixtures.h"
#include "support/headless_game.h"

namespace maptest {

class StandInRooms {
 public:
  StandInRooms() : saved_(mv::assets().sourceDir) {
    dir_ = mvtest::tempDir();
    std::filesystem::create_directories(dir_ + "/rooms");
    for (const char* m : {"sprites.json", "sounds.json", "fonts.json"})
      std::filesystem::copy_file(saved_ + "/" + m, dir_ + "/" + m);
    std::filesystem::copy_file(saved_ + "/rooms/room_mapa.json", dir_ + "/rooms/room_mapa.json");
    for (const char* room : {"room_nivel005", "room_nivel001", "room_nivel031", "room_especial01", "room_ciudad",
                             "room_perfil"})
      std::ofstream(dir_ + "/rooms/" + room + ".json") << "{\"name\": \"" << room << "\", \"instances\": []}\n";
    mv::assets().sourceDir = dir_;
  }
  ~StandInRooms() { mv::assets().sourceDir = saved_; }
  StandInRooms(const StandInRooms&) = delete;
  StandInRooms& operator=(const StandInRooms&) = delete;
  const std::string& dir() const { return dir_; }

 private:
  std::string saved_, dir_;
};

struct MapTest : ::testing::Test {
  StandInRooms rooms;
  mvtest::HeadlessGame g;

  mv::GameState& s() { return g.state(); }
  // Enters the map with the pointer where the city's key P leaves it, unless set already.
  void enter() {
    if (!s().has("xmapa")) s().set("xmapa", 640);
    if (!s().has("ymapa")) s().set("ymapa", 728);
    ASSERT_TRUE(g.w().startRoom("room_mapa"));
  }
  mv::Instance* pointer() { return g.w().first("mapa_puntero"); }
  mv::Instance* node(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "mapa_nivel%03d", n);
    return g.w().first(name);
  }
  // A mouse tap on a room point, through the current view.
  void tapRoom(double x, double y) { g.click(x - g.w().view.x, y - g.w().view.y); }
  // A finger tap on an interface point: down for a frame, then up.
  void touch(double x, double y) {
    g.w().input.fingerDown(1, x, y);
    g.run(1);
    g.w().input.fingerUp(1, x, y);
    g.run(1);
  }
  // A value of the saved game on disk, -999 when it is not there.
  double saved(const char* section, const char* key) {
    mv::IniFile ini;
    ini.load(g.saveDir + "/saveData.ini");
    return ini.get(section, key, -999);
  }
};

}  // namespace maptest
