// The honest campaign: the bot plays the 200 levels in order from a new game, with only what
// a player would have earned by then (the experience and level-ups of its own wins, skill
// points spent by one fixed plan, no wave levels and so no raised health or shield), and
// retries a level after a death as a player would. Long, so not part of the suite: run it with
// scripts/honest_run, which prints how far it gets and the tries each zone took.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "content/autoplay_bot.h"
#include "content/campaign.h"
#include "content/content_rooms.h"
#include "game/core/state.h"

namespace {

using content::kMaxLevelFrames;
using content::kMaxTries;
using content::spendPoints;

struct ZoneTally { int levels = 0, won = 0, tries = 0, most = 0, hardest = 0; };

TEST(HonestCampaign, DISABLED_EveryLevelInOrderWithWhatWasEarned) {
  const char* seed = std::getenv("MV_SEED");  // the game's chance, so several runs can be compared
  mvtest::HeadlessGame g(seed ? std::strtoull(seed, nullptr, 10) : 1);
  mv::game::launchLoad(g.w());
  mv::game::playLoad(g.w());
  content::Bot bot(g);
  int plan = 0;
  std::map<int, ZoneTally> zones;
  int reached = 0;
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    const mv::game::SiteRow* row = mv::game::siteRow(level);
    ZoneTally& z = zones[row->zone];
    ++z.levels;
    bool won = false;
    int tries = 0;
    while (!won && tries < kMaxTries) {
      ++tries;
      spendPoints(g.state(), plan);
      ASSERT_TRUE(bot.travel(level, row->room)) << row->room;
      content::Bot fresh(g);
      won = fresh.playLevel(row->room, kMaxLevelFrames);
      g.run(10);
      if (!won) std::printf("  %s try %d: %s\n", row->room.c_str(), tries, fresh.failure.c_str());
    }
    z.tries += tries;
    if (tries > z.most) { z.most = tries; z.hardest = level; }
    if (!won) break;
    ++z.won;
    reached = level;
  }
  std::printf("honest run: won levels 1-%d, character level %g, health %g, shield %g\n", reached,
              g.state().get("nivel"), mv::game::maxHealth(g.state()), mv::game::maxShield(g.state()));
  std::printf("zone  levels  won  tries  most-tries (level)\n");
  for (auto& [zone, t] : zones)
    std::printf("%4d %7d %4d %6d %6d (%d)\n", zone, t.levels, t.won, t.tries, t.most, t.hardest);
  EXPECT_EQ(reached, mv::game::kLevelCount);
}

}  // namespace
