// Quitting at any frame: a course is played once and its input written down; then, for many
// frames of it, the same input is replayed on a fresh copy of the saved game up to that frame,
// the program is closed there, started again, and Play must resume from a saved game that
// holds together.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "e2e/course.h"

namespace {

namespace fs = std::filesystem;
using e2e::Player;

constexpr uint64_t kSweepStep = 17;    // frames between two quits in the long stretches
constexpr uint64_t kNearChange = 4;    // every frame this close to a room change is tried

// A copy of a save folder in a fresh temporary folder.
std::string copyOf(const std::string& dir) {
  std::string out = mvtest::tempDir();
  for (const auto& e : fs::directory_iterator(dir)) fs::copy(e.path(), fs::path(out) / e.path().filename());
  return out;
}

// Replays `events` from start-up on the saved game in `saveDir` until `stop` frames have
// run, and closes the program there. Returns the room it was in.
std::string replayAndQuit(const std::string& saveDir, const std::vector<Player::Event>& events, uint64_t stop) {
  mvtest::HeadlessGame g(1, saveDir);
  EXPECT_TRUE(g.w().startRoom("room_lanzador"));
  size_t next = 0;
  for (uint64_t f = 0; f < stop; ++f) {
    while (next < events.size() && events[next].frame <= f) Player::feed(g.w().input, events[next++].what);
    g.w().frame();
  }
  std::string room = g.w().roomName();
  g.w().shutdown();
  return room;
}

// The frames at which to quit: every frame near a room change, every kSweepStep between.
std::vector<uint64_t> quitFrames(uint64_t first, uint64_t last, const std::vector<uint64_t>& changes) {
  std::set<uint64_t> out;
  for (uint64_t f = first; f <= last; f += kSweepStep) out.insert(f);
  for (uint64_t c : changes)
    for (uint64_t f = c > kNearChange ? c - kNearChange : 0; f <= c + kNearChange; ++f)
      if (f >= first && f <= last) out.insert(f);
  return {out.begin(), out.end()};
}

// The room Play leads to, by the room the game was in.
std::string resumedRoom(const std::string& quitIn) {
  if (quitIn == "room_lanzador" || quitIn == "room_menu_principal") return "room_intro";
  if (quitIn == "room_intro" || quitIn == "room_campo01" || quitIn == "room_campo02" || quitIn == "room_campo_entrada")
    return quitIn;
  return "room_ciudad";
}

// The frames at which the room changed in a live run, from its recorded script.
std::vector<uint64_t> roomChanges(const std::vector<std::string>& script) {
  std::vector<uint64_t> out;
  for (const std::string& line : script)
    if (line.rfind("# ", 0) == 0) out.push_back(std::stoull(line.substr(2)));
  return out;
}

TEST(QuitAnywhere, TheTutorialResumesInTheRoomItWasLeftIn) {
  Player live;
  ASSERT_NO_FATAL_FAILURE(e2e::newGameToCity(live));
  auto events = live.events();
  auto changes = roomChanges(live.script());
  uint64_t end = live.w().frameNumber();
  // The replay is the same game: it ends where the live run did.
  {
    std::string dir = mvtest::tempDir();
    ASSERT_EQ(replayAndQuit(dir, events, end), "room_ciudad");
  }
  for (uint64_t stop : quitFrames(1, end, changes)) {
    SCOPED_TRACE("quit after frame " + std::to_string(stop));
    Player p(mvtest::tempDir());
    std::string room = replayAndQuit(p.saveDir(), events, stop);
    ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
    ASSERT_EQ(p.room(), resumedRoom(room)) << "quit in " << room;
    if (room == "room_campo02" || room == "room_campo_entrada") {
      EXPECT_EQ(p.st("conossalvados"), room == "room_campo02" ? 10 : 20);
    }
  }
}

// What the saved game must hold together after the first level's win: its flag, the cone
// total, the experience over the character levels reached, and the points they brought.
void expectFirstWinHoldsTogether(Player& p, double cones) {
  double level = p.st("nivel");
  double earned = p.st("expactual");
  for (int l = 1; l < level; ++l) earned += 5.0 * l * l;
  bool won = p.st("nivel001") == 1;
  EXPECT_EQ(p.st("conostotales"), 20 + (won ? cones : 0)) << "won " << won;
  EXPECT_EQ(earned, won ? 20 * cones : 0) << "won " << won << " at level " << level;
  EXPECT_EQ(p.st("puntosdehabilidad"), 5 * level) << "level " << level;
}

TEST(QuitAnywhere, TheFirstWinIsKeptWholeOrNotAtAll) {
  // A finished tutorial as the starting point.
  std::string base;
  {
    Player tutorial;
    ASSERT_NO_FATAL_FAILURE(e2e::newGameToCity(tutorial));
    tutorial.quit();
    base = tutorial.saveDir();
  }
  Player live(copyOf(base));
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(live));
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(live));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(live));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(live, 1, "room_nivel001"));
  uint64_t levelStart = live.w().frameNumber();
  double cones = live.st("conosporsalvar");
  ASSERT_NO_FATAL_FAILURE(e2e::winConeLevel(live));
  live.frames(30);  // the map's own saves
  auto events = live.events();
  auto changes = roomChanges(live.script());
  uint64_t end = live.w().frameNumber();
  // The win's frame: the last E of the level, and a close watch from there to the map.
  uint64_t win = 0;
  for (const auto& e : events)
    if (e.frame < changes.back() && e.what.find(" down") != std::string::npos) win = e.frame;
  std::vector<uint64_t> watch = changes;
  for (uint64_t f = win; f < win + 20; f += kNearChange) watch.push_back(f);

  for (uint64_t stop : quitFrames(levelStart - 2, end, watch)) {
    SCOPED_TRACE("quit after frame " + std::to_string(stop));
    Player p(copyOf(base));
    std::string room = replayAndQuit(p.saveDir(), events, stop);
    SCOPED_TRACE("quit in " + room);
    ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
    ASSERT_EQ(p.room(), "room_ciudad");
    expectFirstWinHoldsTogether(p, cones);
    if (stop >= end) {
      EXPECT_EQ(p.st("nivel001"), 1);
    }
  }
}

// Experience earned in all, from the level reached and what is left of it.
double earned(Player& p) {
  double total = p.st("expactual");
  for (int l = 1; l < p.st("nivel"); ++l) total += 5.0 * l * l;
  return total;
}

TEST(QuitAnywhere, TheMapsLevelUpsAreKeptWholeOrNotAtAll) {
  constexpr double kExperience = 1000;  // seven levels' worth, raised on the map one a frame
  std::string base = mvtest::tempDir();
  {
    Player seed(base);
    seed.writeSave("General", "tutorialprogreso", 3);
    seed.writeSave("General", "tutorialacabado", 1);
    seed.writeSave("General", "expactual", kExperience);
  }
  // Play, then P at once (before the city's portrait could level her up), then the map.
  Player live(copyOf(base));
  live.useKeyboard(true);
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(live));
  ASSERT_EQ(live.room(), "room_ciudad");
  live.key(mv::key::P);
  ASSERT_TRUE(live.untilRoom("room_perfil", 3));
  ASSERT_EQ(live.st("nivel"), 1);
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(live));
  live.frames(20);
  ASSERT_GT(live.st("nivel"), 5) << "the map turned the experience into levels";
  auto events = live.events();
  uint64_t mapEntry = roomChanges(live.script()).back(), end = live.w().frameNumber();
  for (uint64_t stop = mapEntry - 2; stop <= end; ++stop) {
    SCOPED_TRACE("quit after frame " + std::to_string(stop));
    Player p(copyOf(base));
    replayAndQuit(p.saveDir(), events, stop);
    ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
    EXPECT_EQ(earned(p), kExperience);
    EXPECT_EQ(p.st("puntosdehabilidad"), 5 * p.st("nivel"));
  }
}

TEST(QuitAnywhere, ALevelUpInPlayAndAGiveUpAreKeptWholeOrNotAtAll) {
  // Exactly one level's worth: the map leaves it (its test is strict), the level's portrait
  // takes it as soon as the HUD is built, and K gives the level up at that moment.
  constexpr double kExperience = 5;
  std::string base = mvtest::tempDir();
  {
    Player seed(base);
    seed.writeSave("General", "tutorialprogreso", 3);
    seed.writeSave("General", "tutorialacabado", 1);
    seed.writeSave("General", "expactual", kExperience);
  }
  Player live(copyOf(base));
  live.useKeyboard(true);
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(live));
  live.key(mv::key::P);
  ASSERT_TRUE(live.untilRoom("room_perfil", 3));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(live));
  ASSERT_EQ(live.st("nivel"), 1) << "no level-up on the map at equality";
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(live, 1, "room_nivel001"));
  ASSERT_TRUE(live.until([&] { return live.st("nivel") == 2; }, 100)) << "the portrait's level-up";
  live.key(mv::key::K);
  ASSERT_TRUE(live.untilRoom("room_mapa", e2e::kFadeFrames));
  live.frames(10);
  auto events = live.events();
  auto changes = roomChanges(live.script());
  uint64_t levelStart = changes[changes.size() - 2], end = live.w().frameNumber();
  for (uint64_t stop = levelStart + 40; stop <= end; ++stop) {
    SCOPED_TRACE("quit after frame " + std::to_string(stop));
    Player p(copyOf(base));
    replayAndQuit(p.saveDir(), events, stop);
    ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
    EXPECT_EQ(earned(p), kExperience);
    EXPECT_EQ(p.st("puntosdehabilidad"), 5 * p.st("nivel"));
    EXPECT_EQ(p.st("nivel001"), 0);
  }
}

}  // namespace
