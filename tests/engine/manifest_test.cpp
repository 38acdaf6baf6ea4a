// The asset manifests: numbers out of the range they can take are refused with a message
// naming the entry, like entries of the wrong shape, instead of crashing start-up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets.h"
#include "support/fixtures.h"

namespace {

// Valid manifest texts to which a case adds one bad entry. The "bien" sprite stays beside the
// added one, so a refusal has to name the faulty entry and not merely the file. Only the sprites
// text has a %s slot; the sound and font texts are replaced whole.
struct Manifests {
  std::string sprites = R"({"sprites": {"spr_bien": {"size": [32, 32], "frames": 2}, %s}})";
  std::string sounds = R"({"sounds": {"snd_bien": {"length": 1}}})";
  std::string fonts = R"({"fonts": {"font_bien": {"size": 24}}})";
};

// Works on its own copy of the text and fills the first "%s". The slot must be there, because
// replace throws when find returns npos.
std::string with(std::string text, const std::string& entry) { return text.replace(text.find("%s"), 2, entry); }

TEST(Manifest, NumbersOutOfRangeAreRefusedNamingTheEntry) {
  struct Case {
    const char* what;
    const char* file;   // the manifest the entry goes in
    std::string entry;  // one entry, named spr_x, snd_x or font_x
    const char* says;   // in the message besides the entry's name
  };
  // In the two strip cases the product is what is too big: 8000 wide times 100 frames makes
  // 800,000, and 8000 x 8000 with 2 frames makes 16,000 x 8000. The message must then say "strip"
  // rather than blame a single field.
  const Case cases[] = {
      {"a billion frames", "sprites", R"("spr_x": {"size": [32, 32], "frames": 1000000000})", "frames"},
      {"negative frames", "sprites", R"("spr_x": {"size": [32, 32], "frames": -3})", "frames"},
      {"huge frames", "sprites", R"("spr_x": {"size": [100000, 100000]})", "size"},
      {"size 1e12", "sprites", R"("spr_x": {"size": [1e12, 32]})", "size"},
      {"fractional size", "sprites", R"("spr_x": {"size": [32.5, 32]})", "size"},
      {"a strip too wide", "sprites", R"("spr_x": {"size": [8000, 10], "frames": 100})", "strip"},
      {"a strip too large", "sprites", R"("spr_x": {"size": [8000, 8000], "frames": 2})", "strip"},
      {"origin far away", "sprites", R"("spr_x": {"size": [32, 32], "origin": [1e300, 0]})", "origin"},
      {"box far away", "sprites", R"("spr_x": {"size": [32, 32], "box": [0, 0, -1e12, 32]})", "box"},
      {"speed 1e20", "sprites", R"("spr_x": {"size": [32, 32], "speed": 1e20})", "speed"},
      {"negative length", "sounds", R"("snd_x": {"length": -1})", "length"},
      {"a day-long sound", "sounds", R"("snd_x": {"length": 86400})", "length"},
      {"font size 1e12", "fonts", R"("font_x": {"size": 1e12})", "size"},
      {"font size 0", "fonts", R"("font_x": {"size": 0})", "size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Manifests m;
    std::string file = c.file;
    // When the bad entry belongs to another manifest, the slot still has to be filled, here with a
    // harmless sprite. A leftover %s would make sprites.json invalid JSON and the load would fail
    // for the wrong reason.
    std::string sprites = with(m.sprites, file == "sprites" ? c.entry : R"("spr_x": {"size": [8, 8]})");
    std::string sounds = file == "sounds" ? R"({"sounds": {)" + c.entry + "}}" : m.sounds;
    std::string fonts = file == "fonts" ? R"({"fonts": {)" + c.entry + "}}" : m.fonts;
    std::string dir = mvtest::tempDir();
    // Each stream is a temporary that closes at the end of its statement, so the three files are
    // complete on disk before load reads them.
    std::ofstream(dir + "/sprites.json") << sprites;
    std::ofstream(dir + "/sounds.json") << sounds;
    std::ofstream(dir + "/fonts.json") << fonts;
    mv::Assets a;
    std::string error;
    EXPECT_FALSE(a.load(dir, dir, &error));
    EXPECT_NE(error.find(file + ".json"), std::string::npos) << error;
    std::string name = file == "sprites" ? "spr_x" : file == "sounds" ? "snd_x" : "font_x";
    // The colon after the name ties the message to the entry itself, as in "spr_x:".
    EXPECT_NE(error.find(name + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // The same manifests with sensible numbers load.
  Manifests m;
  std::string dir = mvtest::tempDir();
  // Fourteen frames of 1280 make a strip 17,920 wide, wider than the refused 16,000 x 8000 one, so
  // width alone is not what rules that one out.
  std::ofstream(dir + "/sprites.json") << with(m.sprites, R"("spr_x": {"size": [1280, 720], "frames": 14, "speed": 0.5})");
  std::ofstream(dir + "/sounds.json") << m.sounds;
  std::ofstream(dir + "/fonts.json") << m.fonts;
  mv::Assets a;
  std::string error;
  EXPECT_TRUE(a.load(dir, dir, &error)) << error;
}

}  // namespace
