// Later in a game: a saved game with levels won, resumed from the launcher, and the map's
// later sites played as a player reaches them: a gold level, a death among enemies, a level
// fought with the gun.
#include <gtest/gtest.h>

#include "e2e/course.h"
#include "engine/types.h"
#include "game/map/site_table.h"

#include <cmath>

namespace {

using e2e::Player;

// A saved game whose tutorial is over and whose levels 1..`won` are won.
void writeProgress(Player& p, int won, double cones = 20) {
  p.writeSave("General", "tutorialprogreso", 3);
  p.writeSave("General", "tutorialacabado", 1);
  p.writeSave("Conos", "conostotales", cones);
  for (int n = 1; n <= won; ++n) p.writeSave("Niveles", "nivel" + mv::game::padNumber(n, 3), 1);
}

// From the launcher to the map by the city's profile.
void resumeToMap(Player& p) {
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openProfileFromCity(p));
  ASSERT_NO_FATAL_FAILURE(e2e::openMapFromProfile(p));
}

std::string levelRoom(int n) { return "room_nivel" + mv::game::padNumber(n, 3); }

TEST(LaterGame, TheFirstGoldLevelPaysAndIsKept) {
  Player p;
  writeProgress(p, 30);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 31, levelRoom(31)));
  double coins = p.st("monedas");
  EXPECT_GT(coins, 0);
  ASSERT_NO_FATAL_FAILURE(e2e::winLevel(p, levelRoom(31)));
  EXPECT_EQ(p.st("monedasactuales"), coins);
  p.frames(5);
  double money = p.st("dinero");
  EXPECT_GT(money, 0);
  EXPECT_EQ(p.saved("Niveles", "nivel031"), 1);
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("dinero"), money);
  EXPECT_EQ(p.st("dinerototal"), money);
  EXPECT_EQ(p.st("nivel031"), 1);
}

// Walks her into the nearest enemy until she dies.
void dieAmongEnemies(Player& p) {
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100));
  for (int tries = 0; tries < 3000 && p.st("muerte") == 0; ++tries) {
    mv::Instance* e = e2e::nearestEnemy(p);
    ASSERT_NE(e, nullptr);
    if (p.reach("miravela", e, 120)) p.frames(1);
  }
  ASSERT_GT(p.st("muerte"), 0) << "she should have died";
}

TEST(LaterGame, ADeathAmongEnemiesReturnsToTheMapWithNothingWon) {
  Player p;
  writeProgress(p, 30);
  // Frail, so that she dies of a few hits before the zone's slow zombies wander into a pit.
  p.writeSave("Stats", "maxsalud", 20);
  p.writeSave("Stats", "maxescudo", 0);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 31, levelRoom(31)));
  ASSERT_NO_FATAL_FAILURE(dieAmongEnemies(p));
  p.frames(2);
  EXPECT_FALSE(p.has("gui_boton_e")) << "the HUD goes while she dies";
  ASSERT_TRUE(p.untilRoom("room_mapa", e2e::kFadeFrames));
  p.frames(5);
  EXPECT_EQ(p.st("nivel031"), 0);
  EXPECT_EQ(p.st("muerte"), 4) << "the map leaves the death state to the next travel";
  // Travel again: the run is reset, health full.
  ASSERT_TRUE(p.has("mapa_gui_viajar")) << "the same panel is open again";
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  ASSERT_TRUE(p.untilRoom(levelRoom(31), 3));
  EXPECT_EQ(p.st("muerte"), 0);
  EXPECT_EQ(p.st("saludactual"), 20);
  EXPECT_EQ(p.st("escudoactual"), 0);
}

TEST(LaterGame, KillsWithTheGunReachTheSavedGameOnTheMap) {
  Player p;
  writeProgress(p, 40);
  p.writeSave("Stats", "maxsalud", 10000);  // the fight is under test here, not the balance
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 41, levelRoom(41)));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_d"); }, 100)) << "the shoot button";
  int enemies = 0;
  for (const char* k : e2e::kEnemyKinds) enemies += p.w().count(k);
  ASSERT_GT(enemies, 0);
  bool cleared = e2e::shootEveryEnemy(p, 5000);
  if (!cleared) {
    mv::Instance* e = e2e::nearestEnemy(p);
    mv::Instance* h = p.w().first("miravela");
    FAIL() << "muerte " << p.st("muerte") << " kills " << p.st("enemigoseliminadostotal") << " shots "
           << p.st("balasdisparadas") << " clip " << p.st("municionactual") << " enemy "
           << (e ? e->x : -1) << "," << (e ? e->y : -1) << " heroine " << (h ? h->x : -1) << "," << (h ? h->y : -1);
  }
  int lost = 0;
  for (const char* k : e2e::kEnemyKinds)
    for (mv::Instance* e : p.w().all(k)) lost += e->y > p.w().roomHeight();
  enemies -= lost;
  EXPECT_GT(enemies, 0);
  EXPECT_EQ(p.st("enemigoseliminadostotal"), enemies);
  EXPECT_GT(p.st("balasdisparadas"), 0);
  double shots = p.st("balasdisparadas");
  ASSERT_NO_FATAL_FAILURE(e2e::winLevel(p, levelRoom(41)));
  p.frames(5);
  EXPECT_EQ(p.saved("Estadisticas", "enemigoseliminadostotal"), enemies) << "the map saves the statistics";
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("enemigoseliminadostotal"), enemies);
  EXPECT_EQ(p.st("zombieseliminados"), enemies);
  EXPECT_EQ(p.st("balasdisparadas"), shots);
  EXPECT_EQ(p.st("nivel041"), 1);
}

TEST(LaterGame, AWaveLevelFromItsMapSiteIsClearedAndKept) {
  Player p;
  writeProgress(p, 75);
  p.writeSave("Stats", "maxsalud", 10000);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  double points = p.st("puntosdehabilidad"), level = p.st("nivel");
  mv::Instance* site = p.w().first("mapa_nivelespecial01");
  ASSERT_NE(site, nullptr);
  p.centreMapOn(site);
  ASSERT_TRUE(p.tapRoomKind("mapa_nivelespecial01"));
  ASSERT_EQ(p.st("mapaseleccionado"), 2001) << "the site opened with level 75";
  ASSERT_TRUE(p.until([&] { return p.has("mapa_gui_viajar"); }, 3));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  ASSERT_TRUE(p.untilRoom("room_especial01", 3));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_d"); }, 100));
  double waves = p.st("enemigosrestantes");
  ASSERT_GT(waves, 0);
  for (int i = 0; i < 60 * 60 && p.room() == "room_especial01"; ++i) {
    ASSERT_EQ(p.st("muerte"), 0);
    e2e::shootEveryEnemy(p, 30);
    p.frames(1);
  }
  ASSERT_EQ(p.room(), "room_mapa") << waves << " enemies; left " << p.st("enemigosrestantes");
  p.frames(5);
  EXPECT_EQ(p.st("nivelespecial01"), 1);
  EXPECT_EQ(p.saved("Especial", "nivelespecial01"), 1);
  // Two points for the clear, five for each level-up that the kills brought.
  points += 2 + 5 * (p.st("nivel") - level);
  EXPECT_EQ(p.st("puntosdehabilidad"), points);
  double money = p.st("dinero");
  EXPECT_GT(money, 0);
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("nivelespecial01"), 1);
  EXPECT_EQ(p.st("puntosdehabilidad"), points);
  EXPECT_EQ(p.st("dinero"), money);
  EXPECT_DOUBLE_EQ(p.st("saludactual"), 10000 * 1.25) << "a clear adds a quarter to maximum health";
}

TEST(LaterGame, ATemplePurchaseIsPaidAndKept) {
  Player p;
  writeProgress(p, 75);
  p.writeSave("Especial", "nivelespecial01", 50);
  p.writeSave("Artefactos", "artefactovida", 2);
  p.writeSave("Stats", "maxsalud", 1200);
  p.writeSave("General", "dinero", 100);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  mv::Instance* temple = p.w().first("mapa_artefactovida");
  ASSERT_NE(temple, nullptr);
  p.centreMapOn(temple);
  ASSERT_TRUE(p.tapRoomKind("mapa_artefactovida"));
  ASSERT_EQ(p.st("mapaseleccionado"), 10001);
  ASSERT_TRUE(p.until([&] { return p.has("mapa_gui_viajar"); }, 3));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar")) << "the upgrade button";
  EXPECT_EQ(p.room(), "room_mapa") << "a temple is bought, not travelled to";
  EXPECT_EQ(p.st("artefactovida"), 3);
  EXPECT_EQ(p.st("maxsalud"), 1300);
  EXPECT_EQ(p.st("dinero"), 100 - 8);
  // A second one costs 27. The file's money is spoiled meanwhile: the purchase's own save
  // must write the money the game holds.
  p.writeSave("General", "dinero", 0);
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  EXPECT_EQ(p.st("artefactovida"), 4);
  EXPECT_EQ(p.st("dinero"), 92 - 27);
  p.frames(3);
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("artefactovida"), 4);
  EXPECT_EQ(p.st("maxsalud"), 1400);
  EXPECT_EQ(p.st("dinero"), 65);
}

}  // namespace

namespace {

// Levels won one after another from the map, as a campaign: each win opens the next node,
// the cone total grows by each level's cones, and a replay adds nothing.
TEST(Campaign, TheFirstLevelsOneAfterAnother) {
  constexpr int kLevels = 12;
  Player p;
  writeProgress(p, 0);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  double cones = 20;
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    if (n > 1) {
      // The panel of the last level is open: close it first.
      ASSERT_TRUE(p.tapGuiKind("mapa_gui_cerrar"));
      p.frames(1);
    }
    // The node after this one is still locked.
    std::string next = "mapa_nivel" + mv::game::padNumber(n + 1, 3);
    p.centreMapOn(p.w().first(next));
    ASSERT_TRUE(p.tapRoomKind(next.c_str()));
    EXPECT_EQ(p.st("mapaseleccionado"), 0) << "a locked node answers no tap";
    ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, n, levelRoom(n)));
    double toRescue = p.st("conosporsalvar");
    ASSERT_NO_FATAL_FAILURE(e2e::winLevel(p, levelRoom(n), true));
    p.frames(5);
    cones += toRescue;
    EXPECT_EQ(p.st("conostotales"), cones);
    EXPECT_EQ(p.saved("Conos", "conostotales"), cones);
  }
  // A replay of the last level: the same panel, travel, win; nothing more.
  double exp = p.st("expactual"), level = p.st("nivel");
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  ASSERT_TRUE(p.untilRoom(levelRoom(kLevels), 3));
  EXPECT_EQ(p.st("misioncompletada"), 1) << "a replay";
  ASSERT_NO_FATAL_FAILURE(e2e::winLevel(p, levelRoom(kLevels), true));
  p.frames(5);
  EXPECT_EQ(p.st("conostotales"), cones);
  EXPECT_EQ(p.st("expactual"), exp);
  EXPECT_EQ(p.st("nivel"), level);
  // And all of it is there after a restart.
  ASSERT_NO_FATAL_FAILURE(p.quit());
  ASSERT_NO_FATAL_FAILURE(e2e::launchAndPlay(p));
  EXPECT_EQ(p.st("conostotales"), cones);
  for (int n = 1; n <= kLevels; ++n) EXPECT_EQ(p.st(("nivel" + mv::game::padNumber(n, 3)).c_str()), 1) << n;
}

}  // namespace

namespace {

// The touch controls of a level used together: E with a second finger while the first holds
// the pad, the down cell through a one-way floor, and the melee button on an enemy.
TEST(TouchControls, TwoFingersTheDownCellAndTheMeleeButton) {
  Player p;
  writeProgress(p, 40);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 1, levelRoom(1)));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100));
  // A cone that stands on a one-way floor.
  mv::Instance* cone = nullptr;
  for (mv::Instance* c : p.w().all("niveles_cono"))
    for (mv::Instance* f : p.w().all("suelo_atravesar"))
      if (c->x > f->x && c->x < f->x + 128 * f->xscale && c->y < f->y && c->y > f->y - 80) cone = c;
  ASSERT_NE(cone, nullptr) << "level 1 keeps a cone on a one-way floor";
  ASSERT_TRUE(p.reach("miravela", cone, e2e::kReachLevel));
  auto* h = dynamic_cast<mv::game::Miravela*>(p.w().first("miravela"));
  ASSERT_TRUE(p.until([&] { return h->vsp == 0; }, 60));
  // Hold right on the pad and, with it held, tap E with another finger.
  p.hold(1);
  p.tapE();
  p.hold(0);
  EXPECT_EQ(p.st("mensajesalvado"), 1) << "E raised by a second finger";
  p.frames(e2e::kBoxLook);
  p.tapE();
  // Down through the one-way floor she stands on.
  double y = h->y;
  ASSERT_LT(h->y, 1248 - 50) << "she stands on the one-way floor, above the ground";
  constexpr double kDownX = 120 + 50, kDownY = 600 + 50;
  p.fingerDown(900, kDownX, kDownY);
  p.frames(20);
  p.fingerUp(900, kDownX, kDownY);
  p.frames(1);
  EXPECT_GT(h->y, y + 50) << "she dropped through";
}

TEST(TouchControls, TheMeleeButtonBeatsAnEnemy) {
  Player p;
  writeProgress(p, 40);
  p.writeSave("Stats", "maxsalud", 1e6);
  p.writeSave("Stats", "basemelee", 1e6);
  ASSERT_NO_FATAL_FAILURE(resumeToMap(p));
  ASSERT_NO_FATAL_FAILURE(e2e::travelToLevel(p, 41, levelRoom(41)));
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_a"); }, 100));
  double before = p.st("enemigoseliminadostotal");
  for (int i = 0; i < 3000 && p.st("enemigoseliminadostotal") == before; ++i) {
    mv::Instance* e = e2e::nearestEnemy(p);
    ASSERT_NE(e, nullptr);
    auto* h = dynamic_cast<mv::game::Miravela*>(p.w().first("miravela"));
    double dx = e->x - h->x;
    if (std::abs(dx) > 90 || std::abs(e->y - h->y) > 60) {
      p.reach("miravela", e, 5);
      continue;
    }
    int dir = dx > 0 ? 1 : -1;
    if (h->facing() != dir) {
      p.hold(dir);
      p.frames(1);
      p.hold(0);
    }
    p.tapControl(e2e::kStrikeX, e2e::kStrikeY);
  }
  EXPECT_GT(p.st("enemigoseliminadostotal"), before);
  EXPECT_EQ(p.st("balasdisparadas"), 0) << "no shot fired: the strike did it";
}

}  // namespace
