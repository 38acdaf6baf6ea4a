// The map played through the replay driver: scripted taps, touches and keys from the first
// frame, with the resulting game state and room read from the driver's dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/map/map_fixture.h"

namespace {

std::string replayBinary() {
  const char* env = std::getenv("MV_REPLAY");
  return (env && *env) ? env : MV_BINARY_DIR "/miravela-replay";
}

struct Dump {
  int status = -1;
  std::map<std::string, std::string> values;
  std::string operator[](const std::string& k) const {
    auto it = values.find(k);
    return it == values.end() ? "" : it->second;
  }
};

class MapReplay : public ::testing::Test {
 protected:
  maptest::StandInRooms rooms;  // the map room and stand-ins for the rooms it leads to

  // Runs the driver on room_mapa with `sets` and the script text; returns its dump.
  Dump run(const std::string& sets, const std::string& script, int frames = 0) {
    std::string dir = mvtest::tempDir();
    std::ofstream(dir + "/input.script") << script;
    std::string cmd = "MIRAVELA_ASSETS='" + rooms.dir() + "' '" + replayBinary() + "' --save-dir '" + dir +
                      "' --room room_mapa --script '" + dir + "/input.script' --dump " + sets;
    if (frames > 0) cmd += " --frames " + std::to_string(frames);
    Dump d;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) return d;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    d.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
      auto eq = line.find('=');
      if (eq != std::string::npos) d.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return d;
  }
};

// Levels 1 to 4 won; the pointer where nodes 5 (room 1392,780) and 6 (1510,780) are on screen:
// the view's corner is then (660,420), so node 5 is at (732,360) and node 6 at (850,360).
const std::string kFourWon =
    "--set nivel001=1 --set nivel002=1 --set nivel003=1 --set nivel004=1 --set xmapa=1300 --set ymapa=780";
const std::string kTapNode5 = "2 pointer 732 360 press\n3 pointer 732 360 release\n";
const std::string kTapNode6 = "2 pointer 850 360 press\n3 pointer 850 360 release\n";

TEST_F(MapReplay, ALockedNodeIgnoresATap) {
  Dump d = run(kFourWon, kTapNode6);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d["room"], "room_mapa");
  EXPECT_EQ(d["mapaseleccionado"], "");
  EXPECT_EQ(d["count.mapa_gui_viajar"], "");
  EXPECT_EQ(d["count.gui_mapa_boton05"], "1");
}

TEST_F(MapReplay, ATapOnAnOpenNodeSelectsItAndShowsThePanelButtons) {
  Dump d = run(kFourWon, kTapNode5 + "6 key 65 press\n");
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d["mapaseleccionado"], "5");
  EXPECT_EQ(d["count.mapa_gui_cerrar"], "1");
  EXPECT_EQ(d["count.mapa_gui_viajar"], "1");
  EXPECT_EQ(d["count.gui_mapa_boton05"], "");
  EXPECT_EQ(d["count.gui_mapa_perfil"], "");
  EXPECT_EQ(d["count.gui_mapa_conos"], "");
  EXPECT_EQ(d["count.gui_mapa_dinero"], "1");
  // Key P then stores where the pointer stands: on node 5.
  Dump p = run(kFourWon, kTapNode5 + "6 key 80 press\n7 key 80 release\n");
  EXPECT_EQ(p["room"], "room_perfil");
  EXPECT_EQ(p["xmapa"], "1392");
  EXPECT_EQ(p["ymapa"], "780");
  EXPECT_EQ(p["mapaseleccionado"], "5");
}

TEST_F(MapReplay, TheTravelButtonEntersTheLevelWithItsRunParameters) {
  Dump d = run(kFourWon + " --set saludactual=3 --set monedas=4",
               kTapNode5 + "6 touch 1 640 620 down\n7 touch 1 640 620 up\n");
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d["room"], "room_nivel005");
  EXPECT_EQ(d["conosporsalvar"], "2");
  EXPECT_EQ(d["monedas"], "4");
  EXPECT_EQ(d["misioncompletada"], "0");
  EXPECT_EQ(d["saludactual"], "100");
  EXPECT_EQ(d["xmapa"], "1392");
  EXPECT_EQ(d["mapaseleccionado"], "5");
}

TEST_F(MapReplay, KeysZXAndP) {
  // Z on a won level: a replay.
  Dump z = run("--set mapaseleccionado=1 --set nivel001=1 --set xmapa=640 --set ymapa=728",
               "2 key 90 press\n3 key 90 release\n");
  EXPECT_EQ(z["room"], "room_nivel001");
  EXPECT_EQ(z["misioncompletada"], "1");
  EXPECT_EQ(z["conosporsalvar"], "2");
  // Z with nothing selected: the run reset alone; the map stays.
  Dump idle = run("--set saludactual=7 --set muerte=4 --set xmapa=640 --set ymapa=728",
                  "2 key 90 press\n3 key 90 release\n", 5);
  EXPECT_EQ(idle["room"], "room_mapa");
  EXPECT_EQ(idle["saludactual"], "100");
  EXPECT_EQ(idle["muerte"], "0");
  EXPECT_EQ(idle["misioncompletada"], "");
  // X clears the selection and brings the pad back.
  Dump x = run("--set mapaseleccionado=9 --set xmapa=640 --set ymapa=728", "2 key 88 press\n3 key 88 release\n", 6);
  EXPECT_EQ(x["mapaseleccionado"], "0");
  EXPECT_EQ(x["count.gui_mapa_boton05"], "1");
  EXPECT_EQ(x["count.mapa_gui_cerrar"], "");
}

TEST_F(MapReplay, ThePointerMovesFiftyAFrameWithTheArrowsAndThePadWithinItsClamp) {
  // Right held for frames 2..6: five steps of 50 from 640.
  Dump keys = run("--set xmapa=640 --set ymapa=728", "1 key 39 press\n6 key 39 release\n7 key 80 press\n");
  EXPECT_EQ(keys["xmapa"], "890");
  EXPECT_EQ(keys["ymapa"], "728");
  // The pad's up-left cell (20,400)-(120,500) for three frames: up and left, the left one
  // held at the 640 bound.
  Dump pad = run("--set xmapa=700 --set ymapa=1000", "1 touch 1 70 450 down\n4 touch 1 70 450 up\n5 key 80 press\n");
  EXPECT_EQ(pad["xmapa"], "640");
  EXPECT_EQ(pad["ymapa"], "850");
}

TEST_F(MapReplay, TheCastleLeadsToTheCity) {
  // The pointer 600 px right of the first visit's point: the castle (720,560) stands at
  // (120,192) on the screen, left of the open panel (which would take a tap on it).
  Dump d = run("--set xmapa=1240 --set ymapa=728 --set mapaseleccionado=3 --set saludactual=1",
               "2 pointer 120 232 press\n3 pointer 120 232 release\n");
  EXPECT_EQ(d["room"], "room_ciudad");
  EXPECT_EQ(d["ecd"], "2");
  EXPECT_EQ(d["saludactual"], "100");
  EXPECT_EQ(d["mapaseleccionado"], "3");
}

}  // namespace
