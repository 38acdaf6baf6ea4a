// The level frame's test rooms, entered straight as the replay driver's --room does, played
// with the touch controls to the goal: the cone room, the gold room and the wave room. Each
// run leads back to the map. With E2E_RECORD_DIR set, each run's input is written there as a
// replay script for tests/replays/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "e2e/course.h"

namespace {

using e2e::Player;
using Sets = std::vector<std::pair<std::string, double>>;

// Builds the driver arguments that put the room in the same state as launchRoom does with these
// sets. Values are cut to whole numbers: {"monedas", 2} becomes " --set monedas=2", and 2.5 would
// also be written as 2.
std::string argsOf(const std::string& room, const Sets& sets) {
  std::string out = "--room " + room;
  for (const auto& [k, v] : sets) out += " --set " + k + "=" + std::to_string(int(v));
  return out;
}

// Writes the run's input as a replay script, when asked.
void record(Player& p, const std::string& name, const std::string& what, const std::string& args) {
  // Without the variable the test runs the same and nothing is written.
  const char* dir = std::getenv("E2E_RECORD_DIR");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + ".script");
  // The frame count is read at the moment of the call, so record has to come after the last frame
  // a test plays; a later step would fall outside the replay.
  out << "# " << what << "\n# args: " << args << " --frames " << p.w().frameNumber() << "\n";
  for (const auto& line : p.script())
    if (line[0] != '#') out << line << "\n";
}

TEST(TestRooms, TheConeRoomIsWonWithTheTouchControls) {
  Player p;
  // The total starts at 20 so that the check below shows the three cones being added to it, not
  // replacing it: 20 + 3 = 23.
  Sets sets = {{"conosporsalvar", 3}, {"misioncompletada", 0}, {"conostotales", 20}};
  ASSERT_NO_FATAL_FAILURE(p.launchRoom("room_prueba_cono", sets));
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(p));
  p.frames(3);
  EXPECT_EQ(p.st("conostotales"), 20 + 3);
  record(p, "e2e_prueba_cono", "The cone test room won by touch: three cones and the sign, back to the map.",
         argsOf("room_prueba_cono", sets));
}

TEST(TestRooms, TheGoldRoomIsWonWithTheTouchControls) {
  Player p;
  Sets sets = {{"monedas", 2}, {"misioncompletada", 0}, {"dificultad", 1}};
  ASSERT_NO_FATAL_FAILURE(p.launchRoom("room_prueba_oro", sets));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100));
  // Coins are taken by walking into them, with no tap of E. The nearest one is looked up again on
  // each pass because the last may be gone; the loop ends when none is left, and ten passes bound
  // it if a coin is never picked up.
  for (int i = 0; i < 10; ++i) {
    mv::Instance* coin = e2e::nearest(p, "moneda");
    if (!coin) break;
    ASSERT_TRUE(p.reach("miravela", coin, e2e::kReachLevel));
    p.frames(1);
  }
  EXPECT_EQ(p.st("monedasactuales"), 2);
  ASSERT_TRUE(p.untilRoom("room_mapa", 20));
  p.frames(3);
  EXPECT_EQ(p.st("dinero"), 10);
  record(p, "e2e_prueba_oro", "The gold test room won by touch: two coins, back to the map.",
         argsOf("room_prueba_oro", sets));
}

TEST(TestRooms, TheWaveRoomIsClearedWithTheShootButton) {
  Player p;
  // The huge health lets the heroine take hits through the whole wave, so the run depends on the
  // shooting alone. The clip starts full, at 6 of 6.
  Sets sets = {{"nivel040", 1}, {"dificultad", 1}, {"municionactual", 6}, {"municionmaxima", 6}, {"maxsalud", 1000000}, {"saludactual", 1000000}};
  ASSERT_NO_FATAL_FAILURE(p.launchRoom("room_prueba_oleada", sets));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_d"); }, 100));
  // Each pass plays at least one frame, and the loop stops as soon as the room changes. The 3600
  // passes are only a limit for a wave that never ends, which the room check after the loop then
  // reports.
  for (int i = 0; i < 60 * 60 && p.room() == "room_prueba_oleada"; ++i) {
    ASSERT_EQ(p.st("muerte"), 0);
    e2e::shootEveryEnemy(p, 30);
    p.frames(1);
  }
  // Looked up only for the failure message. On the map either may be null, hence the -1 in place
  // of a position.
  mv::Instance* h = p.w().first("miravela");
  mv::Instance* e = e2e::nearestEnemy(p);
  ASSERT_EQ(p.room(), "room_mapa") << "left " << p.st("enemigosrestantes") << " heroine " << (h ? h->x : -1) << ","
                                   << (h ? h->y : -1) << " enemy " << (e ? e->x : -1) << "," << (e ? e->y : -1)
                                   << " clip " << p.st("municionactual") << " shots " << p.st("balasdisparadas");
  p.frames(3);
  EXPECT_EQ(p.st("nivelespecial01"), 1);
  record(p, "e2e_prueba_oleada", "The wave test room cleared with the shoot button, back to the map.",
         argsOf("room_prueba_oleada", sets));
}

TEST(TestRooms, GivingUpWithTheLeaveButtonIsADeath) {
  Player p;
  Sets sets = {{"conosporsalvar", 3}, {"misioncompletada", 0}};
  ASSERT_NO_FATAL_FAILURE(p.launchRoom("room_prueba_cono", sets));
  ASSERT_TRUE(p.until([&] { return p.has("gui_salir"); }, 100));
  ASSERT_TRUE(p.tapGuiKind("gui_salir"));
  // Leaving goes through the death fade, so the wait is kFadeFrames and not the 20 frames that the
  // gold room needs after its last coin.
  ASSERT_TRUE(p.untilRoom("room_mapa", e2e::kFadeFrames));
  p.frames(3);
  EXPECT_EQ(p.st("muerte"), 4);
  EXPECT_EQ(p.saved("General", "nivel"), 1) << "the death save";
  record(p, "e2e_prueba_salir", "The cone test room given up with the leave button: the death fade to the map.",
         argsOf("room_prueba_cono", sets));
}

}  // namespace
