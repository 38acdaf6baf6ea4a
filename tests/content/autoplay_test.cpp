// The bot plays, through the map's travel and the real frame loop, every numbered level
// (all nine zones, cone and gold levels) and each wave level once, to the goal; the game
// then returns to the map with the level's flag, or the wave level's clear, saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/autoplay_bot.h"
#include "content/content_rooms.h"

namespace {

constexpr int kMaxLevelFrames = 60 * 60 * 4;
constexpr int kMaxWaveFrames = 60 * 60 * 3;
constexpr int kSaveFrames = 10;  // the map's own saves land within these

std::string saved(const mvtest::HeadlessGame& g) {
  std::ifstream in(g.saveDir + "/saveData.ini");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool savedAsOne(const std::string& ini, const std::string& key) {
  return ini.find(key + "=1\n") != std::string::npos || ini.find(key + "=1\r") != std::string::npos ||
         ini.find(key + " = 1") != std::string::npos;
}

class AutoplayZone : public testing::TestWithParam<int> {};

TEST_P(AutoplayZone, EveryLevelOfTheZone) {
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    const mv::game::SiteRow* row = mv::game::siteRow(level);
    if (row->zone != GetParam()) continue;
    SCOPED_TRACE(row->room);
    mvtest::HeadlessGame g;
    content::Bot bot(g);
    bot.makeSturdy(level);
    ASSERT_TRUE(bot.travel(level, row->room));
    EXPECT_TRUE(bot.playLevel(row->room, kMaxLevelFrames)) << bot.failure;
    g.run(kSaveFrames);
    EXPECT_EQ(g.w().roomName(), "room_mapa");
    EXPECT_EQ(g.state().get(row->flag), 1);
    EXPECT_TRUE(savedAsOne(saved(g), row->flag)) << "flag not in the saved game";
  }
}

constexpr int kZones = 9;
INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayZone, testing::Range(1, kZones + 1));

TEST(Autoplay, EveryWaveLevelOnce) {
  for (int n = 1; n <= content::kSpecialRooms; ++n) {
    const mv::game::SiteRow* row = mv::game::siteRow(mv::game::kFirstSpecialSite + n - 1);
    SCOPED_TRACE(row->room);
    mvtest::HeadlessGame g;
    content::Bot bot(g);
    bot.makeSturdy(row->number);
    ASSERT_TRUE(bot.travel(row->number, row->room));
    EXPECT_TRUE(bot.playWaves(kMaxWaveFrames)) << bot.failure;
    g.run(kSaveFrames);
    EXPECT_EQ(g.w().roomName(), "room_mapa");
    EXPECT_EQ(g.state().get(row->counter), 1);
    EXPECT_TRUE(savedAsOne(saved(g), row->counter)) << "clear not in the saved game";
  }
}

}  // namespace
