// The rooms' text: a level room or a wave room in the room format, and its route file.
#pragma once

#include <string>

namespace levelgen {

struct RoomText {
  std::string name;
  std::string room;   // the room file
  std::string route;  // the route file, "" for none
};

RoomText levelRoom(int level);
RoomText waveRoom(int special);  // 1..4

}  // namespace levelgen
