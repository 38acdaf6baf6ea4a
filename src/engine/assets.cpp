#include "engine/assets.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

double num(const nlohmann::json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

void loadSprites(const nlohmann::json& root, Bank<SpriteInfo>& bank) {
  const auto& list = root.contains("sprites") ? root["sprites"] : root;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto& j = it.value();
    SpriteInfo s;
    s.name = it.key();
    if (j.contains("size") && j["size"].is_array() && j["size"].size() == 2) {
      s.width = j["size"][0].get<int>();
      s.height = j["size"][1].get<int>();
    }
    s.frames = std::max(1, int(num(j, "frames", 1)));
    if (j.contains("origin") && j["origin"].is_array() && j["origin"].size() == 2) {
      s.originX = j["origin"][0].get<double>();
      s.originY = j["origin"][1].get<double>();
    }
    if (!j.contains("box")) {
      s.hasBox = true;
      s.boxRight = s.width;
      s.boxBottom = s.height;
    } else if (j["box"].is_array() && j["box"].size() == 4) {
      s.hasBox = true;
      s.boxLeft = j["box"][0].get<double>();
      s.boxTop = j["box"][1].get<double>();
      s.boxRight = j["box"][2].get<double>();
      s.boxBottom = j["box"][3].get<double>();
    }
    s.speed = num(j, "speed", 1);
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
    s.length = num(j, "length", 1);
    bank.add(std::move(s));
  }
}

void loadFonts(const nlohmann::json& root, Bank<FontInfo>& bank) {
  const auto& list = root.contains("fonts") ? root["fonts"] : root;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto& j = it.value();
    FontInfo f;
    f.name = it.key();
    f.size = int(num(j, "size", 24));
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
