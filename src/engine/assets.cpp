/*
 * Finds the folders of game data, reads the sprite, sound and font manifests into the banks of one
 * shared Assets object, and checks that the pictures and sounds they name are on disk.
 * loadDefaultAssets runs this in order: findDataFolders picks the folders, Assets::load fills the
 * banks, missingData looks for the files, and a fault ends the program with a message. The lookups
 * at the end read the same shared object, so manifest entries can be found only after that load.
 */
#include "engine/assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_numbers.h"

// The data folder of an installed game, relative to the folder of its programs.
#ifndef MV_DATA_FROM_BINDIR
#define MV_DATA_FROM_BINDIR "../share/games/miravela"
#endif

namespace mv {

namespace {

// Parses with exceptions turned off, so bad syntax comes back as a discarded value and becomes a
// false return here. The error pointer may be null when the caller wants no text.
bool readJson(const std::string& path, nlohmann::json* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  *out = nlohmann::json::parse(ss.str(), nullptr, false);
  if (out->is_discarded()) {
    if (error) *error = "malformed JSON in " + path;
    return false;
  }
  return true;
}

// The ranges a manifest's numbers can take.
constexpr NumberRange kFrameSide{0, 8192, true};  // px, one frame
// Zero is accepted here because loadSprites raises it to one frame.
constexpr NumberRange kFrameCount{0, 1024, true};
constexpr double kMaxStripWidth = 32768;           // px, every frame side by side
constexpr double kMaxStripPixels = 1 << 26;
constexpr NumberRange kPicturePoint{-100000, 100000};  // origin and box, frame pixels
constexpr NumberRange kAnimationSpeed{-1024, 1024};    // frames per game frame
constexpr NumberRange kSoundLength{0, 3600};           // seconds
constexpr NumberRange kFontSize{1, 512, true};

// A pair of numbers ([x, y]) when the field holds one; false otherwise.
bool pairAt(const nlohmann::json& j, const char* key, NumberRange r, const std::string& entry, double* a, double* b) {
  // The key must be tested first: reading a missing key of a const JSON object is undefined. On
  // false, a and b keep the values the caller gave them.
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return false;
  *a = checkedNumber(j[key][0], r, entry, key);
  *b = checkedNumber(j[key][1], r, entry, key);
  return true;
}

void loadSprites(const nlohmann::json& root, Bank<SpriteInfo>& bank) {
  // The entries may sit under a "sprites" key or be the whole document.
  const auto& list = root.contains("sprites") ? root["sprites"] : root;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto& j = it.value();
    SpriteInfo s;
    s.name = it.key();
    double w = 0, h = 0;
    if (pairAt(j, "size", kFrameSide, s.name, &w, &h)) {
      s.width = int(w);
      s.height = int(h);
    }
    s.frames = std::max(1, int(checkedNumber(j, "frames", 1, kFrameCount, s.name)));
    // The products are taken in double because the ranges alone allow 8192 x 8192 x 1024, far past
    // an int. One frame of 8192 x 8192 is exactly 1 << 26 pixels and passes; two such frames are
    // narrow enough but have twice the pixels, so they throw.
    if (double(s.width) * s.frames > kMaxStripWidth || double(s.width) * s.height * s.frames > kMaxStripPixels)
      throw OutOfRange(s.name + ": " + std::to_string(s.frames) + " frames of " + std::to_string(s.width) + " x " +
                       std::to_string(s.height) + " px make a strip past " + numberText(kMaxStripWidth) +
                       " px or " + numberText(kMaxStripPixels) + " pixels");
    pairAt(j, "origin", kPicturePoint, s.name, &s.originX, &s.originY);
    // Without a "box" the whole frame collides. A box that is not an array of four leaves the box
    // fields as SpriteInfo starts them.
    if (!j.contains("box")) {
      s.hasBox = true;
      s.boxRight = s.width;
      s.boxBottom = s.height;
    } else if (j["box"].is_array() && j["box"].size() == 4) {
      s.hasBox = true;
      // The manifest order is left, top, right, bottom: [4, 2, 28, 64] gives boxLeft 4 and
      // boxBottom 64.
      double* sides[] = {&s.boxLeft, &s.boxTop, &s.boxRight, &s.boxBottom};
      for (size_t i = 0; i < 4; ++i) *sides[i] = checkedNumber(j["box"][i], kPicturePoint, s.name, "box");
    }
    s.speed = checkedNumber(j, "speed", 1, kAnimationSpeed, s.name);
    bank.add(std::move(s));
  }
}

void loadSounds(const nlohmann::json& root, Bank<SoundInfo>& bank) {
  const auto& list = root.contains("sounds") ? root["sounds"] : root;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto& j = it.value();
    SoundInfo s;
    s.name = it.key();
    s.music = j.value("type", std::string("effect")) == "music";
    s.length = checkedNumber(j, "length", 1, kSoundLength, s.name);
    bank.add(std::move(s));
  }
}

void loadFonts(const nlohmann::json& root, Bank<FontInfo>& bank) {
  const auto& list = root.contains("fonts") ? root["fonts"] : root;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto& j = it.value();
    FontInfo f;
    f.name = it.key();
    f.size = int(checkedNumber(j, "size", 24, kFontSize, f.name));
    f.bold = j.value("bold", false);
    bank.add(std::move(f));
  }
}

}  // namespace

// Empties the banks before reading, so a second load replaces the first. After a false return the
// banks still hold whatever was added before the fault.
bool Assets::load(const std::string& src, const std::string& build, std::string* error) {
  sprites.clear();
  sounds.clear();
  fonts.clear();
  sourceDir = src;
  buildDir = build;
  nlohmann::json j;
  // Must be moved on before each manifest is read, since the handlers below use it to name the
  // file at fault.
  const char* file = "sprites.json";
  try {
    if (!readJson(src + "/sprites.json", &j, error)) return false;
    loadSprites(j, sprites);
    file = "sounds.json";
    if (!readJson(src + "/sounds.json", &j, error)) return false;
    loadSounds(j, sounds);
    file = "fonts.json";
    if (!readJson(src + "/fonts.json", &j, error)) return false;
    loadFonts(j, fonts);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = src + "/" + file + " has an entry of the wrong shape: " + e.what();
    return false;
  } catch (const OutOfRange& e) {
    if (error) *error = src + "/" + file + " has a number out of range: " + e.what();
    return false;
  }
  return true;
}

std::string Assets::roomPath(std::string_view room) const {
  return sourceDir + "/rooms/" + std::string(room) + ".json";
}

// Built on the first call, so code running during static initialisation can use it too.
Assets& assets() {
  static Assets a;
  return a;
}

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataBesideBuild = "assets";  // the build tree's data, beside its programs
constexpr const char* kSoundExtensions[] = {".ogg", ".wav"};

// The error_code overload turns a failed query into false instead of an exception.
bool isFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A variable set to nothing counts as unset, and so does an env with no function in it.
std::string fromEnv(const GetEnv& env, const char* name) {
  const char* v = env ? env(name) : nullptr;
  return (v && *v) ? v : "";
}

// A picture in the override folder wins over the built one of the same name.
std::string pictureFile(const Assets& a, const std::string& name) {
  for (const std::string& p : {a.sourceDir + "/override/" + name + ".png", a.buildDir + "/sprites/" + name + ".png"})
    if (isFile(p)) return p;
  return "";
}

// The folder is the outer loop, so an override .wav is taken before a built .ogg; within one
// folder .ogg comes first.
std::string soundFile(const Assets& a, const std::string& name) {
  for (const std::string& dir : {a.sourceDir + "/override/", a.buildDir + "/sounds/"})
    for (const char* ext : kSoundExtensions)
      if (isFile(dir + name + ext)) return dir + name + ext;
  return "";
}

}  // namespace

DataFolders findDataFolders(const std::string& exeDir, const GetEnv& env) {
  DataFolders f;
  if (std::string data = fromEnv(env, "MIRAVELA_DATA"); !data.empty()) {
    f.source = f.built = f.looked = data;
  } else {
    // Resolves the dots as text, without touching the disk: with the default setting, /usr/bin
    // gives /usr/share/games/miravela.
    std::string installed = fs::path(exeDir + "/" MV_DATA_FROM_BINDIR).lexically_normal().string();
    std::string beside = fs::path(exeDir + "/" + kDataBesideBuild).lexically_normal().string();
    // The folder beside the programs is taken only when it exists and the installed one does not.
    // With neither present the installed path stays, and looked then names both for the error
    // message.
    f.source = f.built = isFolder(installed) || !isFolder(beside) ? installed : beside;
    f.looked = isFolder(f.source) ? f.source : installed + " (nor " + beside + ")";
  }
  // These two replace one folder each, even when MIRAVELA_DATA has set both.
  if (std::string s = fromEnv(env, "MIRAVELA_ASSETS"); !s.empty()) f.source = s;
  if (std::string b = fromEnv(env, "MIRAVELA_BUILD_ASSETS"); !b.empty()) f.built = b;
  return f;
}

// Follows the link Linux keeps to the running program, so the result does not depend on the
// working directory.
std::string executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.parent_path().string();
}

// Names the first missing item and counts the rest, to keep the message to one line: three missing
// files give the first path and "(and 2 more)". An empty result means everything was found.
std::string missingData(const Assets& a) {
  std::string first;
  int more = 0;
  auto note = [&](std::string what) {
    if (first.empty()) first = std::move(what);
    else ++more;
  };
  if (!isFolder(a.sourceDir + "/rooms")) note(a.sourceDir + "/rooms/");
  for (int id = 0; id < a.sprites.count(); ++id)
    if (pictureFile(a, a.sprites.info(id).name).empty()) note(a.buildDir + "/sprites/" + a.sprites.info(id).name + ".png");
  for (int id = 0; id < a.sounds.count(); ++id)
    if (soundFile(a, a.sounds.info(id).name).empty()) note(a.buildDir + "/sounds/" + a.sounds.info(id).name + ".ogg or .wav");
  if (first.empty() || more == 0) return first;
  return first + " (and " + std::to_string(more) + " more)";
}

void loadDefaultAssets() {
  static bool done = false;
  if (done) return;
  DataFolders f = findDataFolders(executableDir(), [](const char* n) -> const char* { return std::getenv(n); });
  std::string error;
  bool loaded = assets().load(f.source, f.built, &error);
  // Runs only after a good load, so it cannot overwrite the text of a failed one.
  if (loaded) error = missingData(assets());
  if (!error.empty()) {
    std::fprintf(stderr,
                 "miravela: no complete game data in %s: %s%s (MIRAVELA_DATA names the data folder)\n",
                 f.looked.c_str(), loaded ? "missing " : "", error.c_str());
    std::exit(1);
  }
  done = true;
}

int spriteId(std::string_view name) { return assets().sprites.find(name); }
int soundId(std::string_view name) { return assets().sounds.find(name); }
int fontId(std::string_view name) { return assets().fonts.find(name); }
// Gives null for an invalid id. The pointer leads into the bank, so do not keep it across
// Assets::load, which clears it.
const SpriteInfo* spriteInfo(int id) {
  return assets().sprites.valid(id) ? &assets().sprites.info(id) : nullptr;
}

}  // namespace mv
