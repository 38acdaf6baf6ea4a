// The data folder: found relative to the program (installed in PREFIX/share/games/miravela for
// programs in PREFIX/games, as Debian lays out its games, or in the build tree), or named by MIRAVELA_DATA; a missing or incomplete one ends the program with one
// message naming it and exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/assets.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first because opening an ofstream creates the file but never its
// directory; for override/spr_a.png that makes override/.
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// The lambda owns a copy of the map, and the pointers it returns point into that copy, so they
// last only as long as the function object. An absent name gives null while a name set to "" gives
// an empty string, which lets a case tell unset from empty.
mv::GetEnv envOf(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DataFolder, IsFoundRelativeToTheProgramOrNamedByTheEnvironment) {
  const std::string kInstalled = "share/games/miravela";
  struct Case {
    const char* what;
    bool installed, beside;  // PREFIX/share/games/miravela exists; PREFIX/games/assets exists
    std::map<std::string, std::string> env;
    std::string source, built;  // relative to the temporary root
    // Searched for as a substring, so "" matches whatever the message is.
    std::string looked;         // part of the message when the data is not there
  };
  const Case cases[] = {
      {"installed for PREFIX/games", true, false, {}, kInstalled, kInstalled, kInstalled},
      {"the build tree", false, true, {}, "games/assets", "games/assets", "games/assets"},
      {"installed wins over a stray assets folder", true, true, {}, kInstalled, kInstalled, ""},
      {"neither: both named", false, false, {}, kInstalled, kInstalled, "(nor "},
      {"the environment wins", true, true, {{"MIRAVELA_DATA", "/elsewhere"}}, "/elsewhere", "/elsewhere", "/elsewhere"},
      {"an empty variable counts as unset", true, false, {{"MIRAVELA_DATA", ""}}, kInstalled, kInstalled, ""},
      {"stand-in rooms and manifests", true, false, {{"MIRAVELA_ASSETS", "/rooms"}}, "/rooms", kInstalled, ""},
      {"stand-in built files", false, true, {{"MIRAVELA_BUILD_ASSETS", "/built"}}, "games/assets", "/built", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path root = mvtest::tempDir();
    fs::create_directories(root / "games");
    if (c.installed) fs::create_directories(root / kInstalled);
    if (c.beside) fs::create_directories(root / "games" / "assets");
    // Expected paths starting with '/' come from the environment and are compared as they stand;
    // the rest are joined to this case's root, so "games/assets" becomes root/games/assets.
    auto under = [&](const std::string& p) { return p[0] == '/' ? p : (root / p).string(); };
    // The program's folder is root/games, a sibling of root/share. Paths are compared as text, so
    // a result still holding "games/.." would not match.
    mv::DataFolders f = mv::findDataFolders((root / "games").string(), envOf(c.env));
    EXPECT_EQ(f.source, under(c.source));
    EXPECT_EQ(f.built, under(c.built));
    EXPECT_NE(f.looked.find(c.looked), std::string::npos) << f.looked;
  }
}

// A data folder for two pictures and two sounds, every file in place; each case takes one away.
TEST(DataFolder, AnIncompleteFolderNamesTheFirstMissingFile) {
  struct Case {
    const char* what;
    std::string remove;   // relative to the folder ("" keeps it complete)
    std::string missing;  // expected message part ("" when complete)
  };
  const Case cases[] = {
      {"complete", "", ""},
      {"a picture", "sprites/spr_b.png", "sprites/spr_b.png"},
      {"an overridden picture needs no built one", "sprites/spr_a.png", ""},
      {"a track (either format serves)", "sounds/snd_musica.ogg", "sounds/snd_musica.ogg or .wav"},
      {"an effect", "sounds/snd_golpe.wav", "sounds/snd_golpe.ogg or .wav"},
      {"the rooms", "rooms", "rooms/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = mvtest::tempDir();
    // spr_a has both a built and an override picture, spr_b only a built one. One sound is .ogg
    // and the other .wav, so the complete case also shows that either format is enough.
    for (const char* f : {"sprites/spr_a.png", "override/spr_a.png", "sprites/spr_b.png", "sounds/snd_musica.ogg",
                          "sounds/snd_golpe.wav", "rooms/room_x.json"})
      touch(dir / f);
    // The guard matters: dir / "" is the folder itself, and remove_all would delete all of it.
    // remove_all rather than remove, because "rooms" is a folder with a file in it.
    if (!c.remove.empty()) fs::remove_all(dir / c.remove);
    mv::Assets a;
    a.sourceDir = a.buildDir = dir.string();
    for (const char* s : {"spr_a", "spr_b"}) a.sprites.add({.name = s});
    for (const char* s : {"snd_musica", "snd_golpe"}) a.sounds.add({.name = s});
    std::string m = mv::missingData(a);
    if (c.missing.empty()) {
      EXPECT_EQ(m, "");
    } else {
      // The whole text must match, so a single missing file is reported without any "(and N
      // more)".
      EXPECT_EQ(m, (dir / c.missing).string());
    }
  }
  // Nothing exists here, so four things are missing: three pictures and the rooms. One is named
  // and the other three are counted.
  mv::Assets none;
  none.sourceDir = none.buildDir = mvtest::tempDir();
  for (const char* s : {"spr_a", "spr_b", "spr_c"}) none.sprites.add({.name = s});
  EXPECT_NE(mv::missingData(none).find("(and 3 more)"), std::string::npos) << mv::missingData(none);
}

struct DriverRun {
  int status = -1;
  std::string err;
};

DriverRun runDriver(const std::string& dataDir) {
  const char* replay = std::getenv("MV_REPLAY");
  // An MV_REPLAY that is set but empty counts as unset.
  std::string bin = (replay && *replay) ? replay : MV_BINARY_DIR "/miravela-replay";
  std::string errFile = mvtest::tempDir() + "/stderr";
  // The variable is set for this one command, leaving the test's own environment alone. The save
  // folder is a fresh temporary one, the dump is dropped, and only stderr is kept.
  std::string cmd = "MIRAVELA_DATA='" + dataDir + "' '" + bin + "' --save-dir '" + mvtest::tempDir() +
                    "' --frames 1 --dump >/dev/null 2>'" + errFile + "'";
  DriverRun r;
  int st = std::system(cmd.c_str());
  // system() returns a wait status, not the exit code: exit 1 typically arrives as 256 and is
  // unpacked to 1 here. Anything but a normal exit stays -1, which no case expects.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream in(errFile);
  // With '\0' as the delimiter, getline reads the whole text, newlines included, which the
  // one-line check needs.
  std::getline(in, r.err, '\0');
  return r;
}

TEST(DataFolder, TheDriverEndsWithOneMessageNamingAMissingOrIncompleteFolder) {
  std::string empty = mvtest::tempDir();
  std::string unbuilt = mvtest::tempDir();  // the manifests and rooms, no pictures or sounds
  // With the manifests in place the driver gets past sprites.json, where the other two cases stop,
  // and reaches the check for the pictures themselves.
  for (const char* m : {"sprites.json", "sounds.json", "fonts.json"})
    fs::copy_file(fs::path(MV_SOURCE_DIR) / "assets" / m, fs::path(unbuilt) / m);
  fs::create_directories(fs::path(unbuilt) / "rooms");
  struct Case {
    std::string dir, says;
  };
  const Case cases[] = {{empty + "/nowhere", "sprites.json"}, {empty, "sprites.json"}, {unbuilt, "/sprites/spr_"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    DriverRun r = runDriver(c.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no complete game data in " + c.dir + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The first newline must also be the last character. On empty text both sides are npos and
    // this would hold, so the checks above are what prove that a message was written.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

}  // namespace
