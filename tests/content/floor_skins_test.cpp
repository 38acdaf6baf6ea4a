// Every generated room dresses its floors in the skin of the area its backdrop shows: one
// skin a room, the same for every room of an area, another for every other area.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/content_rooms.h"

namespace {

// The candy fields and the special cat level share the candy skin.
const std::set<std::string> kSameArea = {"fondo04", "fondo_gatos"};

struct RoomSkins {
  std::string backdrop;
  std::set<int> floor, oneWay;  // the pictures of the room's floors and one-way floors
};

RoomSkins skinsOf(const mv::RoomData& r) {
  RoomSkins s;
  for (const auto& p : r.instances) {
    if (p.kind.rfind("fondo", 0) == 0) s.backdrop = p.kind;
    else if (p.kind == "suelo") s.floor.insert(p.sprite);
    else if (p.kind == "suelo_atravesar") s.oneWay.insert(p.sprite);
  }
  return s;
}

TEST(FloorSkins, EachAreaDressesItsFloorsInItsOwnSkin) {
  std::vector<std::string> rooms;
  for (int level = 1; level <= mv::game::kLevelCount; ++level) rooms.push_back(content::levelRoomName(level));
  for (int n = 1; n <= content::kSpecialRooms; ++n) rooms.push_back(content::waveRoomName(n));
  std::map<std::string, int> floorOf, oneWayOf;  // by backdrop
  for (const std::string& name : rooms) {
    SCOPED_TRACE(name);
    std::string error;
    RoomSkins s = skinsOf(content::loadRoom(name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(s.floor.size(), 1u) << "one skin for every floor of the room";
    int floor = *s.floor.begin();
    ASSERT_GE(floor, 0) << "a floor without its area's skin";
    EXPECT_NE(floor, mv::spriteId("spr_suelo"));
    EXPECT_EQ(mv::spriteInfo(floor)->name.rfind("spr_suelo_", 0), 0u);
    auto [it, fresh] = floorOf.emplace(s.backdrop, floor);
    EXPECT_EQ(it->second, floor) << "another skin in the same area";
    if (!s.oneWay.empty()) {
      ASSERT_EQ(s.oneWay.size(), 1u);
      int oneWay = *s.oneWay.begin();
      ASSERT_GE(oneWay, 0);
      EXPECT_EQ(mv::spriteInfo(oneWay)->name.rfind("spr_suelo2_", 0), 0u);
      auto [at, added] = oneWayOf.emplace(s.backdrop, oneWay);
      EXPECT_EQ(at->second, oneWay);
    }
  }
  EXPECT_EQ(floorOf.size(), 8u);  // seven backdrops and the special cat level's colours
  for (const auto& [a, fa] : floorOf)
    for (const auto& [b, fb] : floorOf)
      if (a < b && !(kSameArea.count(a) && kSameArea.count(b))) {
        EXPECT_NE(fa, fb) << a << " and " << b;
      }
}

}  // namespace
