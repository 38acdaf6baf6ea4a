// The map as a journey: the road under everything from node to node, side paths to the
// castle, sites and temples, each node on its own zone's ground, a sign where each zone begins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "game/map/map_fixture.h"
#include "game/map/site_table.h"

namespace {

using maptest::MapTest;

struct Point {
  double x, y;
};

int zoneOf(int level) { return mv::game::siteRow(level)->zone; }

double nearest(const std::vector<Point>& pts, double x, double y) {
  double best = 1e18;
  for (const Point& p : pts) best = std::min(best, std::hypot(p.x - x, p.y - y));
  return best;
}

struct Journey : MapTest {
  // Draws one frame with the whole room in view; returns the road's discs of the given scale.
  std::vector<Point> roadDiscs(double scale) {
    g.w().view.width = g.w().roomWidth();
    g.w().view.height = g.w().roomHeight();
    g.run(1);
    static const int disc = mv::spriteId("spr_mapa_camino");
    std::vector<Point> out;
    for (const auto& c : g.renderer.calls())
      if (c.op == mv::RecordingRenderer::Op::Sprite && !c.gui && c.id == disc && c.xscale == scale)
        out.push_back({c.x + g.w().view.x, c.y + g.w().view.y});
    return out;
  }
  // Every room instance, whatever its kind.
  std::vector<mv::Instance*> everything() {
    std::vector<mv::Instance*> out;
    const auto& reg = mv::KindRegistry::global();
    for (int k = 0; k < reg.count(); ++k)
      for (mv::Instance* i : g.w().all(reg.info(k).name))
        if (i->kindName() == reg.info(k).name && !reg.info(k).gui) out.push_back(i);
    return out;
  }
};

TEST_F(Journey, TheRoadRunsUnderEverythingFromEachNodeToTheNext) {
  enter();
  mv::Instance* road = g.w().first("mapa_camino");
  ASSERT_NE(road, nullptr);
  for (mv::Instance* i : everything())
    if (i != road) {
      EXPECT_LT(i->depth, road->depth) << i->kindName();
    }
  std::vector<Point> discs = roadDiscs(1);
  ASSERT_FALSE(discs.empty());
  for (int n = 1; n < 200; ++n) {
    mv::Instance* a = node(n);
    mv::Instance* b = node(n + 1);
    for (double t : {0.25, 0.5, 0.75})
      EXPECT_LT(nearest(discs, a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t), 24) << n << " " << t;
    // A node's own point carries no road picture, so only the node is drawn there.
    EXPECT_GT(nearest(discs, a->x, a->y), 0.5) << n;
  }
}

TEST_F(Journey, TheCastleEachSpecialSiteAndEachTempleHaveAPathToANodeOfTheirZone) {
  enter();
  std::vector<Point> side = roadDiscs(0.5);
  struct Landmark {
    const char* kind;
    int level;
  };
  for (Landmark l : {Landmark{"mapa_castillo", 1}, {"mapa_nivelespecial01", 75}, {"mapa_artefactovida", 75},
                     {"mapa_nivelespecial02", 100}, {"mapa_artefactodistancia", 100},
                     {"mapa_nivelespecial03", 140}, {"mapa_artefactomelee", 140},
                     {"mapa_nivelespecial04", 190}, {"mapa_artefactoescudo", 190}}) {
    mv::Instance* site = g.w().first(l.kind);
    ASSERT_NE(site, nullptr) << l.kind;
    EXPECT_LT(nearest(side, site->x, site->y), 10) << l.kind;
    bool joined = false;
    for (int n = 1; n <= 200; ++n) {
      mv::Instance* end = node(n);
      if (zoneOf(n) == zoneOf(l.level) && nearest(side, end->x, end->y) < 10 &&
          nearest(side, (site->x + end->x) / 2, (site->y + end->y) / 2) < 10)
        joined = true;
    }
    EXPECT_TRUE(joined) << l.kind;
  }
}

TEST_F(Journey, EveryNodeStandsOnItsZonesGroundAndEachZoneHasASignWhereItBegins) {
  enter();
  // The ground patch drawn last over a point decides its ground; with none it is the room's
  // own colour, the first zone's.
  auto groundAt = [&](double x, double y) {
    int zone = 1;
    for (const mv::BackgroundLayer& l : g.w().layers) {
      const mv::SpriteInfo* s = mv::spriteInfo(l.sprite);
      if (!s) continue;
      const std::string& name = s->name;
      if (name.rfind("spr_mapa_suelo", 0) != 0) continue;
      if (x >= l.x && x < l.x + s->width && y >= l.y && y < l.y + s->height) zone = name[14] - '0';
    }
    return zone;
  };
  for (int n = 1; n <= 200; ++n) EXPECT_EQ(groundAt(node(n)->x, node(n)->y), zoneOf(n)) << n;
  for (int z = 1; z <= 9; ++z) {
    auto signs = g.w().all("mapa_cartel_zona" + std::to_string(z));
    ASSERT_EQ(signs.size(), 1u) << z;
    int first = 1;
    while (zoneOf(first) != z) ++first;
    EXPECT_LT(std::hypot(signs[0]->x - node(first)->x, signs[0]->y - node(first)->y), 320) << z;
  }
}

TEST_F(Journey, SceneryRoadAndSignsHaveNoShapeAndLetTapsThrough) {
  enter();
  int pieces = 0;
  for (mv::Instance* i : everything()) {
    std::string_view k = i->kindName();
    if (k.rfind("mapa_deco_", 0) != 0 && k.rfind("mapa_cartel_zona", 0) != 0 && k != "mapa_camino") continue;
    EXPECT_FALSE(i->hasShape()) << k;
    ++pieces;
  }
  EXPECT_GT(pieces, 100);
  // Node 1 is still selected by a tap through the road beneath it.
  g.run(1);
  tapRoom(node(1)->x, node(1)->y);
  EXPECT_EQ(s().get("mapaseleccionado"), 1);
}

}  // namespace
