#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets.h"
#include "engine/world.h"

namespace mv {

namespace {
double num(const nlohmann::json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}
bool parseRoom(const nlohmann::json& j, RoomData* out);

// A placed instance's own picture; an unknown name leaves it its kind's picture.
int placedSprite(const std::string& room, const std::string& name) {
  int id = spriteId(name);
  if (id < 0) std::fprintf(stderr, "miravela: room %s names unknown picture %s\n", room.c_str(), name.c_str());
  return id;
}
}  // namespace

bool parseRoomJson(std::string_view text, RoomData* out, std::string* error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    if (error) *error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  try {
    return parseRoom(j, out);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = std::string("room JSON of the wrong shape: ") + e.what();
    return false;
  }
}

namespace {
bool parseRoom(const nlohmann::json& j, RoomData* out) {
  RoomData r;
  r.name = j.value("name", std::string());
  r.width = num(j, "width", kGuiWidth);
  r.height = num(j, "height", kGuiHeight);
  r.background = Color(num(j, "background", 0));
  if (j.contains("view") && j["view"].is_object()) {
    const auto& v = j["view"];
    r.followKind = v.value("follow", std::string());
    r.viewX = num(v, "x", 0);
    r.viewY = num(v, "y", 0);
  }
  if (j.contains("layers") && j["layers"].is_array()) {
    for (const auto& l : j["layers"]) {
      BackgroundLayer layer;
      layer.name = l.value("name", std::string());
      layer.sprite = spriteId(l.value("sprite", std::string()));
      layer.x = num(l, "x", 0);
      layer.y = num(l, "y", 0);
      layer.tileX = l.value("tilex", false);
      layer.tileY = l.value("tiley", false);
      layer.alpha = num(l, "alpha", 1);
      layer.visible = l.value("visible", true);
      r.layers.push_back(layer);
    }
  }
  if (j.contains("instances") && j["instances"].is_array()) {
    for (const auto& i : j["instances"]) {
      if (!i.is_object()) continue;
      PlacedInstance p;
      p.kind = i.value("kind", std::string());
      p.x = num(i, "x", 0);
      p.y = num(i, "y", 0);
      p.xscale = num(i, "xscale", 1);
      p.yscale = num(i, "yscale", 1);
      if (i.contains("depth") && i["depth"].is_number()) {
        p.hasDepth = true;
        p.depth = i["depth"].get<double>();
      }
      if (i.contains("sprite")) p.sprite = placedSprite(r.name, i["sprite"].get<std::string>());
      r.instances.push_back(std::move(p));
    }
  }
  *out = std::move(r);
  return true;
}
}  // namespace

bool loadRoomFile(const std::string& path, RoomData* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  if (!in || in.bad()) {
    if (error) *error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  std::string fault;
  if (!parseRoomJson(ss.str(), out, &fault)) {
    if (error) *error = path + ": " + fault;
    return false;
  }
  return true;
}

}  // namespace mv
