// The saved game's file: tolerant reading, exact round trip, unknown keys kept, and a store
// that leaves the old or the new file whole whatever step fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/settings.h"
#include "support/fixtures.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Defaults distinct from every value in the files below.
constexpr double kNivelDefault = 1, kDineroDefault = -7, kSonidoDefault = 1;

TEST(SettingsFile, MalformedFilesGiveTheDefaultsForTheBadKeysOnly) {
  struct Case {
    const char* what;
    std::string text;
    double nivel, dinero, sonido;  // expected reads
  };
  const std::string good = "[General]\nnivel=4\ndinero=250\n[Configuracion]\nsonidoactivado=0\n";
  std::string binary;
  for (int i = 0; i < 512; ++i) binary += char((i * 37 + 11) & 0xFF);
  const Case cases[] = {
      {"well formed", good, 4, 250, 0},
      {"truncated last line", "[General]\nnivel=4\ndinero=\n[Configuracion]\nsonidoactivado=0\n[Gen", 4, kDineroDefault, 0},
      {"truncated mid-header", "[General]\nnivel=4\ndinero=250\n[Configur", 4, 250, kSonidoDefault},
      {"a line without =", "[General]\nnivel 4\ndinero=250\n[Configuracion]\nsonidoactivado=0\n", kNivelDefault, 250, 0},
      {"duplicate key: the first counts", "[General]\nnivel=4\nnivel=9\ndinero=250\n[Configuracion]\nsonidoactivado=0\n", 4, 250, 0},
      {"duplicate section: the first counts", "[General]\nnivel=4\n[General]\nnivel=9\ndinero=3\n", 4, kDineroDefault, kSonidoDefault},
      {"text value", "[General]\nnivel=cuatro\ndinero=250\n[Configuracion]\nsonidoactivado=0\n", kNivelDefault, 250, 0},
      {"number then text", "[General]\nnivel=4x\ndinero=250\n", kNivelDefault, 250, kSonidoDefault},
      {"nan", "[General]\nnivel=nan\ndinero=250\n[Configuracion]\nsonidoactivado=NaN\n", kNivelDefault, 250, kSonidoDefault},
      {"inf", "[General]\nnivel=inf\ndinero=-inf\n[Configuracion]\nsonidoactivado=0\n", kNivelDefault, kDineroDefault, 0},
      {"huge number", "[General]\nnivel=4\ndinero=1e999\n[Configuracion]\nsonidoactivado=0\n", 4, kDineroDefault, 0},
      {"large but finite", "[General]\nnivel=4\ndinero=1.5e300\n", 4, 1.5e300, kSonidoDefault},
      {"BOM", "\xEF\xBB\xBF" + good, 4, 250, 0},
      {"CRLF", "[General]\r\nnivel=4\r\ndinero=250\r\n[Configuracion]\r\nsonidoactivado=0\r\n", 4, 250, 0},
      {"blanks and quotes", "[ General ]\n  nivel = 4 \ndinero=\"250\"\n", 4, 250, kSonidoDefault},
      {"comments", "; saved game\n[General]\n#nivel=9\nnivel=4\n", 4, kDineroDefault, kSonidoDefault},
      {"empty file", "", kNivelDefault, kDineroDefault, kSonidoDefault},
      {"binary file", binary, kNivelDefault, kDineroDefault, kSonidoDefault},
      {"NUL inside a value", std::string("[General]\nnivel=4\0" "5\ndinero=250\n", 31), kNivelDefault, 250, kSonidoDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = mvtest::tempDir();
    writeAll(dir + "/saveData.ini", c.text);
    mv::SaveFile save(dir + "/saveData.ini");
    save.open();
    EXPECT_EQ(save.read("General", "nivel", kNivelDefault), c.nivel);
    EXPECT_EQ(save.read("General", "dinero", kDineroDefault), c.dinero);
    EXPECT_EQ(save.read("Configuracion", "sonidoactivado", kSonidoDefault), c.sonido);
    save.close();
  }
  // A missing file, and a folder where the file should be.
  std::string dir = mvtest::tempDir();
  mv::SaveFile missing(dir + "/saveData.ini");
  EXPECT_EQ(missing.read("General", "nivel", kNivelDefault), kNivelDefault);
  fs::create_directory(dir + "/carpeta.ini");
  mv::SaveFile folder(dir + "/carpeta.ini");
  EXPECT_EQ(folder.read("General", "nivel", kNivelDefault), kNivelDefault);
}

TEST(SettingsFile, WritesReadBackExactlyAndKeepEverythingElse) {
  std::string dir = mvtest::tempDir() + "/no/such/folder/yet";
  std::string path = dir + "/saveData.ini";
  writeAll(mvtest::tempDir() + "/unused", "");
  {
    mv::SaveFile save(path);
    save.open();
    save.write("General", "nivel", 3);
    save.close();  // makes the missing folders
  }
  ASSERT_TRUE(fs::exists(path));
  std::string original = readAll(path) + "[Extra]\nclave=5\nuna linea suelta\n";
  writeAll(path, "; mine\n" + original);
  const double values[] = {0.1, 1.0 / 3.0, -0.0, 5e-324, 1.7976931348623157e308, 123456789012345678.0, 2.5};
  mv::SaveFile save(path);
  save.open();
  int i = 0;
  for (double v : values) save.write("Stats", "k" + std::to_string(i++), v);
  save.write("General", "dinero", 42);
  save.close();
  mv::SaveFile again(path);
  again.open();
  i = 0;
  for (double v : values) {
    double got = again.read("Stats", "k" + std::to_string(i++), 99);
    EXPECT_EQ(got, v);
    EXPECT_EQ(std::signbit(got), std::signbit(v));
  }
  EXPECT_EQ(again.read("General", "nivel", 0), 3);
  EXPECT_EQ(again.read("Extra", "clave", 0), 5);
  std::string text = readAll(path);
  EXPECT_NE(text.find("; mine\n"), std::string::npos);
  EXPECT_NE(text.find("una linea suelta\n"), std::string::npos);
  EXPECT_NE(text.find("k0=0.1\n"), std::string::npos);  // the shortest form
  EXPECT_EQ(again.stores(), 0);
}

TEST(SettingsFile, AGroupWithoutWritesStoresNothing) {
  std::string path = mvtest::tempDir() + "/saveData.ini";
  mv::SaveFile save(path);
  save.open();
  save.read("General", "nivel", 1);
  save.close();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(save.stores(), 0);
}

// Fails the store at one step: each step in turn, with the temporary file half written when
// the write itself fails.
TEST(SettingsFile, AnInterruptedStoreLeavesTheOldOrTheNewFileWhole) {
  const std::string oldText = "[General]\nnivel=1\n", newText = "[General]\nnivel=2\ndinero=10\n";
  const char* steps[] = {"makeDirs", "writeTemp", "syncFile", "rename", "syncDir"};
  for (int failAt = 0; failAt < 5; ++failAt) {
    SCOPED_TRACE(steps[failAt]);
    std::string dir = mvtest::tempDir();
    std::string path = dir + "/saveData.ini";
    writeAll(path, oldText);
    mv::FileOps real = mv::FileOps::real(), ops = real;
    ops.makeDirs = [&](const std::string& d) { return failAt != 0 && real.makeDirs(d); };
    ops.writeTemp = [&](const std::string& p, std::string_view data) {
      if (failAt == 1) {
        real.writeTemp(p, data.substr(0, data.size() / 2));  // torn temporary file
        return false;
      }
      return real.writeTemp(p, data);
    };
    ops.syncFile = [&](const std::string& p) { return failAt != 2 && real.syncFile(p); };
    ops.rename = [&](const std::string& a, const std::string& b) { return failAt != 3 && real.rename(a, b); };
    ops.syncDir = [&](const std::string& d) { return failAt != 4 && real.syncDir(d); };
    bool stored = mv::storeFileSafely(path, newText, ops);
    std::string now = readAll(path);
    EXPECT_TRUE(now == oldText || now == newText) << now;
    EXPECT_EQ(stored, now == newText);
    EXPECT_EQ(now, failAt == 4 ? newText : oldText);
    EXPECT_FALSE(fs::exists(path + ".tmp"));  // no leftovers
    // The game reads the file that is there.
    mv::SaveFile save(path);
    EXPECT_EQ(save.read("General", "nivel", 0), failAt == 4 ? 2 : 1);
  }
}

TEST(SettingsFile, AFailedStoreLeavesTheOldFileAndTheNextGroupStoresEverything) {
  std::string dir = mvtest::tempDir();
  std::string path = dir + "/saveData.ini";
  writeAll(path, "[General]\nnivel=1\n");
  fs::create_directory(path + ".tmp");  // the temporary file cannot be made
  mv::SaveFile save(path);
  save.open();
  save.write("General", "nivel", 2);
  save.close();
  EXPECT_EQ(save.stores(), 0);
  EXPECT_EQ(readAll(path), "[General]\nnivel=1\n");
  fs::remove(path + ".tmp");
  save.open();
  save.write("General", "dinero", 5);
  save.close();
  EXPECT_EQ(save.stores(), 1);
  mv::SaveFile again(path);
  EXPECT_EQ(again.read("General", "nivel", 0), 2);
  EXPECT_EQ(again.read("General", "dinero", 0), 5);
}

TEST(SettingsFile, TheSaveFolderFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/datos", 1);
  setenv("HOME", "/casa", 1);
  EXPECT_EQ(mv::defaultSaveDir(), "/datos/miravela");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(mv::defaultSaveDir(), "/casa/.local/share/miravela");
  setenv("XDG_DATA_HOME", "relativa", 1);  // not an absolute path: ignored
  EXPECT_EQ(mv::defaultSaveDir(), "/casa/.local/share/miravela");
  if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", keepHome.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
