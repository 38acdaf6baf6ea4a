// The whole road of a game after the tutorial: the 200 levels won one after another from the
// map, each wave level played from its site once it opens, then the castle back to a city
// with every cone home, and its closing animation. The levels are played by the content bot
// along each room's route; the way between them is the player's, by touch.
#include <gtest/gtest.h>

#include "content/autoplay_bot.h"
#include "e2e/course.h"
#include "game/map/site_table.h"

namespace {

using e2e::Player;

constexpr int kLevelFrames = 60 * 60 * 3;
constexpr int kWaveFrames = 60 * 60 * 3;
constexpr int kMapSaves = 5;  // frames for the map's own saves on the return

// The wave level that opens once level `n` is won, or 0.
int waveAfter(int n) {
  switch (n) {
    case 75: return 1;
    case 100: return 2;
    case 140: return 3;
    case 190: return 4;
    default: return 0;
  }
}

// On the map with the last panel open: closes it and selects `site` by a tap.
void selectSite(Player& p, const std::string& kind) {
  if (p.has("mapa_gui_cerrar")) {
    ASSERT_TRUE(p.tapGuiKind("mapa_gui_cerrar"));
    p.frames(1);
  }
  mv::Instance* site = p.w().first(kind);
  ASSERT_NE(site, nullptr) << kind;
  p.centreMapOn(site);
  ASSERT_TRUE(p.tapRoomKind(kind.c_str()));
}

void playWave(Player& p, int n) {
  const mv::game::SiteRow* row = mv::game::siteRow(mv::game::kFirstSpecialSite + n - 1);
  SCOPED_TRACE(row->room);
  ASSERT_NO_FATAL_FAILURE(selectSite(p, "mapa_nivelespecial" + mv::game::padNumber(n, 2)));
  ASSERT_EQ(p.st("mapaseleccionado"), row->number) << "the site opened";
  ASSERT_TRUE(p.until([&] { return p.has("mapa_gui_viajar"); }, 3));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  ASSERT_TRUE(p.untilRoom(row->room, 3));
  content::Bot bot(p.game());
  ASSERT_TRUE(bot.playWaves(kWaveFrames)) << bot.failure;
  p.frames(kMapSaves);
  ASSERT_EQ(p.room(), "room_mapa");
  ASSERT_EQ(p.saved("Especial", row->counter.c_str()), 1);
}

TEST(LongCampaign, EveryLevelFromTheMapThenTheCityWithEveryConeHome) {
  Player p;
  p.writeSave("General", "tutorialprogreso", 3);
  p.writeSave("General", "tutorialacabado", 1);
  // The bot is clumsy: a character who survives it; the road is under test here, not the balance.
  for (const char* k : {"maxsalud", "maxescudo", "basearma", "basemelee"}) p.writeSave("Stats", k, 1e9);
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
  for (int n = 1; n <= mv::game::kLevelCount; ++n) {
    const mv::game::SiteRow* row = mv::game::siteRow(n);
    SCOPED_TRACE(row->room);
    if (p.has("mapa_gui_cerrar")) {
      ASSERT_TRUE(p.tapGuiKind("mapa_gui_cerrar"));
      p.frames(1);
    }
    ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, n, row->room));
    content::Bot bot(p.game());
    ASSERT_TRUE(bot.playLevel(row->room, kLevelFrames)) << bot.failure;
    p.frames(kMapSaves);
    ASSERT_EQ(p.room(), "room_mapa");
    ASSERT_EQ(p.st(row->flag.c_str()), 1);
    ASSERT_EQ(p.saved("Niveles", row->flag.c_str()), 1);
    if (int w = waveAfter(n)) {
      ASSERT_NO_FATAL_FAILURE(playWave(p, w));
    }
  }
  EXPECT_EQ(p.st("conostotales"), 550) << "the 20 of a new game and the 530 of the cone levels";
  EXPECT_EQ(p.saved("Conos", "conostotales"), 550);
  // The map posted the road's achievements on its entries: the last level, every cone home,
  // a clear of each wave level.
  for (int a : {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 32, 92, 99, 106, 113})
    EXPECT_TRUE(p.game().services->unlocked().count(a)) << "achievement " << a;

  // A restart keeps the whole road.
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  for (int n = 1; n <= mv::game::kLevelCount; ++n) EXPECT_EQ(p.st(mv::game::siteRow(n)->flag.c_str()), 1) << n;
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(p.st(mv::game::siteRow(mv::game::kFirstSpecialSite + n - 1)->counter.c_str()), 1) << n;

  // The city with every cone home: all its citizens, and the fence of the closing animation.
  ASSERT_NO_FATAL_FAILURE(e2e::waitForCityHud(p));
  EXPECT_EQ(p.w().count("cono_ciudad"), 35);
  ASSERT_TRUE(p.has("valla_ciudad"));
  ASSERT_TRUE(p.reach("miravela", p.w().first("valla_ciudad"), 6000));
  p.tapE();
  EXPECT_EQ(p.st("animacionconofinal"), 1);
  ASSERT_TRUE(p.until([&] { return p.has("gui_finanimacion"); }, 3));
  p.frames(300);
  ASSERT_TRUE(p.tapGuiKind("gui_finanimacion"));
  EXPECT_EQ(p.st("animacionconofinal"), 0);
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_s"); }, 3)) << "the city HUD again";
}

}  // namespace
