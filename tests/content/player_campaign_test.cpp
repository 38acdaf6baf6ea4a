// The campaign as a player meets it: the player-like bot plays the levels in order by the
// campaign's rules, and each level prints what it cost. Long, so not part of the suite:
// scripts/difficulty_curve runs it under several seeds at once and sums them up.
//   MV_SEED=N       the run's seed (the game's chance and the bot's own)
//   MV_LEVELS=A-B   print levels A to B (those before A are played all the same)
//   MV_TRACE=room_nivelNNN, MV_HITS=1   every frame of one room, every hit (player_bot.h)
// Each level prints one line: "curve", level, zone, tries, deaths, hits, the lowest
// (health + shield) over their maxima on the won try, and 1 if won (0: lost after the most
// tries, and carried on past by hand so that the rest can still be measured).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "content/autoplay_bot.h"
#include "content/campaign.h"
#include "content/content_rooms.h"
#include "content/player_bot.h"
#include "game/core/state.h"

namespace {

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

void levelRange(int* first, int* last) {
  *first = 1;
  *last = mv::game::kLevelCount;
  if (const char* v = std::getenv("MV_LEVELS")) std::sscanf(v, "%d-%d", first, last);
}

TEST(PlayerCampaign, DISABLED_EveryLevelInOrderAsAPlayer) {
  const uint64_t seed = uint64_t(envInt("MV_SEED", 1));
  int first = 1, last = 1;
  levelRange(&first, &last);
  mvtest::HeadlessGame g(seed);
  mv::game::launchLoad(g.w());
  mv::game::playLoad(g.w());
  content::Bot traveller(g);
  int plan = 0;
  for (int level = 1; level <= last; ++level) {
    const mv::game::SiteRow* row = mv::game::siteRow(level);
    int tries = 0, deaths = 0, hits = 0;
    double lowest = 0;
    bool won = false;
    while (!won && tries < content::kMaxTries) {
      ++tries;
      content::spendPoints(g.state(), plan);
      ASSERT_TRUE(traveller.travel(level, row->room)) << row->room;
      content::PlayerBot bot(g, seed * 1000003 + uint64_t(level) * 101 + uint64_t(tries));
      won = bot.playLevel(row->room, content::kMaxLevelFrames);
      g.run(10);
      hits += bot.tally.hits;
      if (won) lowest = bot.tally.lowest;
      else {
        ++deaths;
        if (level >= first) std::fprintf(stderr, "seed %llu %s try %d: %s\n", (unsigned long long)seed, row->room.c_str(), tries, bot.failure.c_str());
      }
    }
    if (!won) g.state().set(row->flag, 1);  // on past it by hand, to measure the rest
    if (level >= first)
      std::printf("curve\t%d\t%d\t%d\t%d\t%d\t%.3f\t%d\n", level, row->zone, tries, deaths, hits, lowest, won ? 1 : 0);
    std::fflush(stdout);
  }
}

}  // namespace
