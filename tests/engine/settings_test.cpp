// The saved game's file: tolerant reading, exact round trip, unknown keys kept, and a store
// that leaves the old or the new file whole whatever step fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
      {"repeated section: its keys join the first", "[General]\nnivel=4\n[General]\nnivel=9\ndinero=3\n", 4, 3, kSonidoDefault},
      {"repeated section after another", "[Configuracion]\nsonidoactivado=0\n[General]\nnivel=4\n[Configuracion]\nsonidoactivado=1\n[General]\ndinero=3\n", 4, 3, 0},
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

// Files in the folder other than the saved game (temporary files left behind).
std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "saveData.ini") out.push_back(e.path().filename().string());
  return out;
}

// Fails the store at one step: each step in turn, with the temporary file half written when
// the write itself fails.
TEST(SettingsFile, AnInterruptedStoreLeavesTheOldOrTheNewFileWhole) {
  const std::string oldText = "[General]\nnivel=1\n", newText = "[General]\nnivel=2\ndinero=10\n";
  const char* steps[] = {"makeDirs", "createTemp", "writeTemp", "syncAndClose", "rename", "syncDir"};
  constexpr int kSyncDir = 5;
  for (int failAt = 0; failAt < 6; ++failAt) {
    SCOPED_TRACE(steps[failAt]);
    std::string dir = mvtest::tempDir();
    std::string path = dir + "/saveData.ini";
    writeAll(path, oldText);
    mv::FileOps real = mv::FileOps::real(), ops = real;
    ops.makeDirs = [&](const std::string& d) { return failAt != 0 && real.makeDirs(d); };
    ops.createTemp = [&](const std::string& p, std::string* tmp) {
      if (failAt != 1) return real.createTemp(p, tmp);
      ::close(real.createTemp(p, tmp));  // made, then reported failed
      return -1;
    };
    ops.writeTemp = [&](int fd, std::string_view data) {
      if (failAt == 2) {
        real.writeTemp(fd, data.substr(0, data.size() / 2));  // torn temporary file
        return false;
      }
      return real.writeTemp(fd, data);
    };
    ops.syncAndClose = [&](int fd) { return real.syncAndClose(fd) && failAt != 3; };
    ops.rename = [&](const std::string& a, const std::string& b) { return failAt != 4 && real.rename(a, b); };
    ops.syncDir = [&](const std::string& d) { return failAt != kSyncDir && real.syncDir(d); };
    bool stored = mv::storeFileSafely(path, newText, ops);
    std::string now = readAll(path);
    EXPECT_TRUE(now == oldText || now == newText) << now;
    EXPECT_EQ(stored, now == newText);
    EXPECT_EQ(now, failAt == kSyncDir ? newText : oldText);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    // The game reads the file that is there.
    mv::SaveFile save(path);
    EXPECT_EQ(save.read("General", "nivel", 0), failAt == kSyncDir ? 2 : 1);
  }
}

TEST(SettingsFile, AFailedStoreLeavesTheOldFileAndTheNextGroupStoresEverything) {
  std::string dir = mvtest::tempDir();
  std::string path = dir + "/saveData.ini";
  writeAll(path, "[General]\nnivel=1\n");
  mv::FileOps ops = mv::FileOps::real();
  bool full = true;  // the temporary file cannot be made (a full disk, a read-only folder)
  ops.createTemp = [&, real = ops.createTemp](const std::string& p, std::string* tmp) {
    return full ? -1 : real(p, tmp);
  };
  mv::SaveFile save(path);
  save.setFileOps(ops);
  save.open();
  save.write("General", "nivel", 2);
  save.close();
  EXPECT_EQ(save.stores(), 0);
  EXPECT_EQ(readAll(path), "[General]\nnivel=1\n");
  full = false;
  save.open();
  save.write("General", "dinero", 5);
  save.close();
  EXPECT_EQ(save.stores(), 1);
  mv::SaveFile again(path);
  EXPECT_EQ(again.read("General", "nivel", 0), 2);
  EXPECT_EQ(again.read("General", "dinero", 0), 5);
}

// A saved game that is there but cannot be read is kept byte for byte: reads give the
// defaults, stores into it fail, and one line on stderr says why.
TEST(SettingsFile, ASavedGameThatCannotBeReadIsNeverReplaced) {
  struct Case {
    const char* what;
    int error;           // the read's failure
    size_t bytesBefore;  // read before it fails
  };
  const Case cases[] = {
      {"an I/O error halfway", EIO, 12},
      {"an I/O error at once", EIO, 0},
      {"no read permission", EACCES, 0},
  };
  const std::string saved = "[General]\nnivel=14\ndinero=90000\n[Historia]\nfin=1\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = mvtest::tempDir();
    std::string path = dir + "/saveData.ini";
    writeAll(path, saved);
    mv::FileOps ops = mv::FileOps::real();
    ops.readFile = [&, real = ops.readFile](const std::string& p, std::string* text) {
      int err = real(p, text);
      if (err) return err;
      text->resize(std::min(text->size(), c.bytesBefore));
      return c.error;
    };
    mv::SaveFile save(path);
    save.setFileOps(ops);
    testing::internal::CaptureStderr();
    save.open();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(save.unreadable());
    EXPECT_EQ(save.read("General", "nivel", kNivelDefault), kNivelDefault);
    for (int group = 0; group < 3; ++group) {  // the story ends, the skills are saved...
      save.open();
      save.write("General", "nivel", 1);
      save.close();
    }
    EXPECT_EQ(save.stores(), 0);
    EXPECT_EQ(readAll(path), saved);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(std::strerror(c.error)), std::string::npos) << said;
  }
  // Only a missing file reads as a new game that may be stored.
  std::string path = mvtest::tempDir() + "/saveData.ini";
  mv::SaveFile fresh(path);
  fresh.write("General", "nivel", 2);
  fresh.close();
  EXPECT_FALSE(fresh.unreadable());
  EXPECT_EQ(fresh.stores(), 1);
}

// Two programs storing into one folder: every interleaving of their steps leaves, after each
// step, the old file or one store's whole file, and both stores succeed.
TEST(SettingsFile, TwoStoresInterleavedAtEveryStepLeaveOneWholeFile) {
  const std::string oldText = "[General]\nnivel=1\n";
  const std::string texts[2] = {"[General]\nnivel=2\n" + std::string(200, ';') + "\n",
                                "[General]\nnivel=3\ndinero=7\n"};
  mv::FileOps ops = mv::FileOps::real();
  ops.syncAndClose = [](int fd) { return ::close(fd) == 0; };  // durability is not what is tested
  ops.syncDir = [](const std::string&) { return true; };
  constexpr int kSteps = mv::SafeStore::Done;
  int interleavings = 0;
  // Bit i of `order` says which store takes the i-th step; those with kSteps bits set are the
  // interleavings of two whole stores.
  for (unsigned order = 0; order < (1u << (2 * kSteps)); ++order) {
    if (__builtin_popcount(order) != kSteps) continue;
    ++interleavings;
    std::string dir = mvtest::tempDir();
    std::string path = dir + "/saveData.ini";
    writeAll(path, oldText);
    mv::SafeStore a(path, texts[0], ops), b(path, texts[1], ops);
    mv::SafeStore* store[2] = {&a, &b};
    for (int i = 0; i < 2 * kSteps; ++i) {
      int who = (order >> i) & 1;
      mv::SafeStore::Step was = store[who]->next();
      store[who]->step();
      std::string now = readAll(path);
      ASSERT_TRUE(now == oldText || now == texts[0] || now == texts[1])
          << "order " << order << ", step " << i << " (store " << who << ", step " << was << "): " << now.size()
          << " bytes";
    }
    ASSERT_TRUE(a.stored() && b.stored()) << "order " << order;
    ASSERT_EQ(leftovers(dir), std::vector<std::string>{}) << "order " << order;
  }
  EXPECT_EQ(interleavings, 924);
}

// A link planted where the store makes its temporary file is never written through, and the
// saved game does not become a link.
TEST(SettingsFile, ALinkAtATemporaryNameIsNeverWrittenThrough) {
  struct Case {
    const char* what;
    bool targetExists;
  };
  const Case cases[] = {{"a link to a file", true}, {"a dangling link", false}};
  const std::string newText = "[General]\nnivel=2\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = mvtest::tempDir(), elsewhere = mvtest::tempDir();
    std::string path = dir + "/saveData.ini", target = elsewhere + "/target";
    writeAll(path, "[General]\nnivel=1\n");
    if (c.targetExists) writeAll(target, "not yours\n");
    // Links at the name a store used to take and at the first names it will try.
    std::vector<std::string> names = {path + ".tmp", path + ".tmp.planted1", path + ".tmp.planted2",
                                      path + ".tmp.mine"};
    for (size_t i = 0; i + 1 < names.size(); ++i) fs::create_symlink(target, names[i]);
    EXPECT_TRUE(mv::storeFileSafely(path, "[General]\nnivel=3\n"));  // the real names
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readAll(path), "[General]\nnivel=3\n");
    size_t tried = 0;  // names chosen to meet every planted link first
    mv::FileOps ops = mv::FileOps::real();
    ops.createTemp = [&](const std::string& p, std::string* tmp) {
      return mv::createTempBeside(p, tmp, [&](const std::string&) { return names[tried++ % names.size()]; });
    };
    EXPECT_TRUE(mv::storeFileSafely(path, newText, ops));
    EXPECT_EQ(tried, names.size());
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readAll(path), newText);
    EXPECT_EQ(fs::exists(target), c.targetExists);
    if (c.targetExists) {
      EXPECT_EQ(readAll(target), "not yours\n");
    }
    for (size_t i = 0; i + 1 < names.size(); ++i) EXPECT_TRUE(fs::is_symlink(names[i])) << names[i];
    // The real names are fresh each time and never a planted one.
    std::string first, second;
    int fd1 = mv::createTempBeside(path, &first), fd2 = mv::createTempBeside(path, &second);
    EXPECT_GE(fd1, 0);
    EXPECT_GE(fd2, 0);
    EXPECT_NE(first, second);
    ::close(fd1);
    ::close(fd2);
  }
}

// Repeated headers, as in a file merged by hand: every key counts, the first of a key given
// twice wins, and writes leave the layout as it was.
TEST(SettingsFile, ARepeatedSectionJoinsTheFirst) {
  std::string path = mvtest::tempDir() + "/saveData.ini";
  writeAll(path, "[General]\nnivel=4\n[Stats]\nmuertes=2\n[General]\ndinero=3\nnivel=9\n");
  mv::SaveFile save(path);
  EXPECT_EQ(save.read("General", "nivel", 0), 4);
  EXPECT_EQ(save.read("General", "dinero", 0), 3);
  save.open();
  save.write("General", "dinero", 5);  // the line where it stands
  save.write("General", "vidas", 2);   // a new key goes under the first header
  save.close();
  EXPECT_EQ(readAll(path), "[General]\nnivel=4\nvidas=2\n[Stats]\nmuertes=2\n[General]\ndinero=5\nnivel=9\n");
  mv::SaveFile again(path);
  EXPECT_EQ(again.read("General", "dinero", 0), 5);
  EXPECT_EQ(again.read("General", "vidas", 0), 2);
  EXPECT_EQ(again.read("General", "nivel", 0), 4);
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
