#include "engine/assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_numbers.h"

#ifndef MV_SOURCE_ASSETS_DIR
#define MV_SOURCE_ASSETS_DIR "assets"
#endif
#ifndef MV_BUILD_ASSETS_DIR
#define MV_BUILD_ASSETS_DIR "build/assets"
#endif

namespace mv {

namespace {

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
constexpr NumberRange kFrameCount{0, 1024, true};
constexpr double kMaxStripWidth = 32768;           // px, every frame side by side
constexpr double kMaxStripPixels = 1 << 26;
constexpr NumberRange kPicturePoint{-100000, 100000};  // origin and box, frame pixels
constexpr NumberRange kAnimationSpeed{-1024, 1024};    // frames per game frame
constexpr NumberRange kSoundLength{0, 3600};           // seconds
constexpr NumberRange kFontSize{1, 512, true};

// A pair of numbers ([x, y]) when the field holds one; false otherwise.
bool pairAt(const nlohmann::json& j, const char* key, NumberRange r, const std::string& entry, double* a, double* b) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return false;
  *a = checkedNumber(j[key][0], r, entry, key);
  *b = checkedNumber(j[key][1], r, entry, key);
  return true;
}

void loadSprites(const nlohmann::json& root, Bank<SpriteInfo>& bank) {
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
    if (double(s.width) * s.frames > kMaxStripWidth || double(s.width) * s.height * s.frames > kMaxStripPixels)
      throw OutOfRange(s.name + ": " + std::to_string(s.frames) + " frames of " + std::to_string(s.width) + " x " +
                       std::to_string(s.height) + " px make a strip past " + numberText(kMaxStripWidth) +
                       " px or " + numberText(kMaxStripPixels) + " pixels");
    pairAt(j, "origin", kPicturePoint, s.name, &s.originX, &s.originY);
    if (!j.contains("box")) {
      s.hasBox = true;
      s.boxRight = s.width;
      s.boxBottom = s.height;
    } else if (j["box"].is_array() && j["box"].size() == 4) {
      s.hasBox = true;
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

bool Assets::load(const std::string& src, const std::string& build, std::string* error) {
  sprites.clear();
  sounds.clear();
  fonts.clear();
  sourceDir = src;
  buildDir = build;
  nlohmann::json j;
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

Assets& assets() {
  static Assets a;
  return a;
}

std::string defaultSourceAssetsDir() {
  const char* env = std::getenv("MIRAVELA_ASSETS");
  return (env && *env) ? env : MV_SOURCE_ASSETS_DIR;
}

std::string defaultBuildAssetsDir() {
  const char* env = std::getenv("MIRAVELA_BUILD_ASSETS");
  return (env && *env) ? env : MV_BUILD_ASSETS_DIR;
}

void loadDefaultAssets() {
  static bool done = false;
  if (done) return;
  std::string error;
  if (!assets().load(defaultSourceAssetsDir(), defaultBuildAssetsDir(), &error)) {
    std::fprintf(stderr, "miravela: %s\n", error.c_str());
    std::exit(2);
  }
  done = true;
}

int spriteId(std::string_view name) { return assets().sprites.find(name); }
int soundId(std::string_view name) { return assets().sounds.find(name); }
int fontId(std::string_view name) { return assets().fonts.find(name); }
const SpriteInfo* spriteInfo(int id) {
  return assets().sprites.valid(id) ? &assets().sprites.info(id) : nullptr;
}

}  // namespace mv
