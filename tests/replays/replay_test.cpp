// Replays: every tests/replays/*.script runs through miravela-replay with --dump, and its dump
// must equal the .expected file beside it (same seed, same input, same result).
//
// A script names its driver arguments on lines starting with "# args:", e.g.
//   # args: --room room_ciudad --seed 7 --frames 90 --set tutorialacabado=1
// Run with MV_UPDATE_REPLAYS=1 to write the .expected files from the current game.
//
// The driver's own command line (exit codes, dump format) is tested here too, on a small room
// in a temporary asset folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

std::string replayBinary() {
  const char* env = std::getenv("MV_REPLAY");
  return (env && *env) ? env : MV_BINARY_DIR "/miravela-replay";
}

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the driver with `args` (already quoted where needed), `env` prefixed to the command.
Outcome runReplay(const std::string& args, const std::string& env = "") {
  std::string errFile = mvtest::tempDir() + "/stderr";
  std::string cmd = env + " " + quote(replayBinary()) + " " + args + " 2>" + quote(errFile);
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream e(errFile);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  return r;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string scriptArgs(const fs::path& script) {
  std::ifstream in(script);
  std::string line, args;
  const std::string tag = "# args:";
  while (std::getline(in, line))
    if (line.rfind(tag, 0) == 0) args += " " + line.substr(tag.size());
  return args;
}

std::vector<fs::path> scripts() {
  std::vector<fs::path> out;
  fs::path dir = fs::path(MV_SOURCE_DIR) / "tests" / "replays";
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".script") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Replays, EveryScriptGivesItsExpectedDump) {
  auto list = scripts();
  if (list.empty()) GTEST_SKIP() << "no replay scripts yet";
  bool update = std::getenv("MV_UPDATE_REPLAYS") != nullptr;
  for (const auto& script : list) {
    SCOPED_TRACE(script.filename().string());
    fs::path expected = fs::path(script).replace_extension(".expected");
    std::string args = "--save-dir " + quote(mvtest::tempDir()) + " --script " + quote(script.string()) + " --dump" +
                       scriptArgs(script);
    Outcome first = runReplay(args);
    ASSERT_EQ(first.status, 0) << first.err;
    if (update) {
      std::ofstream(expected, std::ios::binary) << first.out;
      continue;
    }
    ASSERT_TRUE(fs::exists(expected)) << "missing " << expected << " (run with MV_UPDATE_REPLAYS=1)";
    EXPECT_EQ(first.out, readAll(expected));
  }
}

// A temporary asset folder: the game's manifests and one room of our own.
struct DriverTest : ::testing::Test {
  std::string assets = mvtest::tempDir();
  std::string save = mvtest::tempDir();
  void SetUp() override {
    for (const char* m : {"sprites.json", "sounds.json", "fonts.json"})
      fs::copy_file(fs::path(MV_SOURCE_DIR) / "assets" / m, fs::path(assets) / m);
    fs::create_directories(fs::path(assets) / "rooms");
    std::ofstream(fs::path(assets) / "rooms" / "room_prueba.json")
        << R"({"name": "room_prueba", "width": 1280, "height": 720, "view": {"x": 0, "y": 0}, "instances": []})";
    std::ofstream(fs::path(assets) / "rooms" / "room_rota.json") << "{ not json";
  }
  Outcome run(const std::string& args) { return runReplay("--save-dir " + quote(save) + " " + args, env()); }
  std::string env() const { return "MIRAVELA_ASSETS=" + quote(assets); }
  std::string script(const std::string& text) {
    std::string path = mvtest::tempDir() + "/input.script";
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(DriverTest, DumpsFramesRoomAndSortedStateInShortestForm) {
  Outcome r = run("--room room_prueba --frames 5 --set zeta=0.1 --set alfa=3 --set medio=-2.5e-7 --dump");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "frame=5\nroom=room_prueba\nalfa=3\nmedio=-2.5e-07\nzeta=0.1\n");
}

TEST_F(DriverTest, RunsUntilTheScriptEndsPlusOneFrame) {
  std::string s = script("# a comment line\n3 key 87 press\n\n12 key 87 release  # trailing comment\n"
                         "4 pointer 10 20 press\n5 pointer 10 20 release\n6 touch 1 30 40 down\n7 touch 1 30 40 up\n");
  Outcome r = run("--room room_prueba --script " + quote(s) + " --dump");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "frame=13");
}

// A room met later in the run that cannot be loaded (the main menu, reached from the
// launcher) ends the run after that frame with one line naming its file, not a frozen screen.
TEST_F(DriverTest, ABrokenRoomMetInTheRunEndsItWithOneLine) {
  fs::copy_file(fs::path(MV_SOURCE_DIR) / "assets" / "rooms" / "room_lanzador.json",
                fs::path(assets) / "rooms" / "room_lanzador.json");
  std::ofstream(fs::path(assets) / "rooms" / "room_menu_principal.json") << R"({"name": "room_menu_principal", "ins)";
  Outcome r = run("--room room_lanzador --frames 90 --dump");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("room_menu_principal.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not valid JSON"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("room=room_lanzador\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frame=90\n"), std::string::npos) << r.out;  // it stopped at once
}

TEST_F(DriverTest, BadInputExitsTwoWithOneLine) {
  struct Case {
    const char* what;
    std::string args;
    bool withSaveDir = true;
  };
  std::vector<Case> cases = {
      {"no save folder", "--room room_prueba", false},
      {"unknown flag", "--room room_prueba --fast"},
      {"frames not a number", "--room room_prueba --frames ten"},
      {"negative frames", "--room room_prueba --frames -1"},
      {"seed not a number", "--room room_prueba --seed x"},
      {"flag without value", "--room room_prueba --seed"},
      {"set without =", "--room room_prueba --set nivel"},
      {"set with text", "--room room_prueba --set nivel=alto"},
      {"set with nan", "--room room_prueba --set nivel=nan"},
      {"screenshot without frame", "--room room_prueba --screenshot shot.png"},
      {"screenshot past the end", "--room room_prueba --frames 2 --screenshot 5:shot.png"},
      {"unreadable script", "--room room_prueba --script /nonexistent/input.script"},
      {"malformed script line", "--room room_prueba --script " + quote(script("3 key W press\n"))},
      {"unknown script event", "--room room_prueba --script " + quote(script("3 jump\n"))},
      {"bad touch action", "--room room_prueba --script " + quote(script("1 touch 1 5 5 press\n"))},
      {"unknown room", "--room room_nada"},
      {"broken room file", "--room room_rota"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = c.withSaveDir ? run(c.args) : runReplay(c.args, env());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
