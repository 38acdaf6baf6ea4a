/*
 * Turns room JSON into a RoomData, from text or from a file. loadRoomFile reads the bytes and
 * hands them to parseRoomJson, which parses the text and runs parseRoom over the tree. parseRoom
 * reports a bad shape or number by throwing, and parseRoomJson turns those exceptions into false
 * and a message, to which loadRoomFile adds the path. The room is built aside and moved to the
 * caller only at the end, so a failed load leaves the caller's room as it was.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets.h"
#include "engine/json_numbers.h"
#include "engine/world.h"

namespace mv {

namespace {
// The ranges a room's numbers can take.
constexpr NumberRange kRoomSide{1, 100000};           // px
constexpr NumberRange kColour{0, 0xFFFFFF, true};     // 0xBBGGRR
constexpr NumberRange kPosition{-1000000, 1000000};   // px, room coordinates
constexpr NumberRange kAlpha{0, 1};
constexpr NumberRange kScale{-10000, 10000};
constexpr NumberRange kDepth{-1e9, 1e9};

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
  } catch (const OutOfRange& e) {
    if (error) *error = std::string("a number out of range: ") + e.what();
    return false;
  }
}

namespace {
bool parseRoom(const nlohmann::json& j, RoomData* out) {
  RoomData r;
  r.name = j.value("name", std::string());
  const std::string room = "room";
  r.width = checkedNumber(j, "width", kGuiWidth, kRoomSide, room);
  r.height = checkedNumber(j, "height", kGuiHeight, kRoomSide, room);
  r.background = Color(checkedNumber(j, "background", 0, kColour, room));
  // A view that is missing or not an object is passed over, leaving RoomData's own defaults.
  if (j.contains("view") && j["view"].is_object()) {
    const auto& v = j["view"];
    r.followKind = v.value("follow", std::string());
    r.viewX = checkedNumber(v, "x", 0, kPosition, "view");
    r.viewY = checkedNumber(v, "y", 0, kPosition, "view");
  }
  if (j.contains("layers") && j["layers"].is_array()) {
    // value() throws on an element that is not an object, so one such layer rejects the whole
    // room, while such an instance below is skipped.
    for (const auto& l : j["layers"]) {
      BackgroundLayer layer;
      layer.name = l.value("name", std::string());
      std::string entry = "layer " + std::to_string(r.layers.size()) + " (" + layer.name + ")";
      layer.sprite = spriteId(l.value("sprite", std::string()));
      layer.x = checkedNumber(l, "x", 0, kPosition, entry);
      layer.y = checkedNumber(l, "y", 0, kPosition, entry);
      layer.tileX = l.value("tilex", false);
      layer.tileY = l.value("tiley", false);
      layer.alpha = checkedNumber(l, "alpha", 1, kAlpha, entry);
      layer.visible = l.value("visible", true);
      r.layers.push_back(layer);
    }
  }
  if (j.contains("instances") && j["instances"].is_array()) {
    size_t index = 0;
    for (const auto& i : j["instances"]) {
      // Counted before the skip, so messages give the position in the file's array: after a
      // skipped first element the next is still instance 1.
      ++index;
      if (!i.is_object()) continue;
      PlacedInstance p;
      p.kind = i.value("kind", std::string());
      std::string entry = "instance " + std::to_string(index - 1) + " (" + p.kind + ")";
      p.x = checkedNumber(i, "x", 0, kPosition, entry);
      p.y = checkedNumber(i, "y", 0, kPosition, entry);
      p.xscale = checkedNumber(i, "xscale", 1, kScale, entry);
      p.yscale = checkedNumber(i, "yscale", 1, kScale, entry);
      // A depth that is not a number counts as absent and does not fail the room.
      if (i.contains("depth") && i["depth"].is_number()) {
        p.hasDepth = true;
        p.depth = checkedNumber(i["depth"], kDepth, entry, "depth");
      }
      // A sprite that is not a string makes get throw, which rejects the room; an unknown name
      // does not.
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
  // An empty file passes this test, since copying nothing marks only ss as failed; it is then
  // rejected as invalid JSON.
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
