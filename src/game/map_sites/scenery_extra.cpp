// The world map's journey: the road from node 1 to node 200 with the side paths to the castle,
// the special sites and the temples; the zones' scenery; the sign at each zone's entrance.
// None of them answers taps or has a shape; the road lies under everything else in the room.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/map/site_table.h"
#include "game/map_sites/site_select.h"

namespace mv::game {

namespace {

constexpr double kRoadDepth = 20000;   // under the scenery, the nodes and the sites
constexpr double kRoadStep = 12;       // between two discs of the road
constexpr double kSideStep = 10;       // between two discs of a side path
constexpr double kFillScale = 0.78;    // the road's inner band against its edge
constexpr double kSideScale = 0.5;     // a side path against the road
constexpr double kDashScale = 0.16;    // the dashes down the middle of the road
constexpr int kDashEvery = 4;          // road discs from one dash to the next
constexpr double kDiscRadius = 28;     // half the road picture, for the view test

// 0xRRGGBB as the game's colour (blue in the high byte).
constexpr Color rgb(uint32_t hex) { return ((hex & 0xFF) << 16) | (hex & 0xFF00) | ((hex >> 16) & 0xFF); }

struct ZoneLook {
  const char* name;  // written on the zone's sign
  Color edge, fill, dash;
};
// Zones 1..9: the beach, the zombie woods (twice), candy land, the swamp, the desert, the
// pyramids and the ninja hills (twice).
constexpr std::array<ZoneLook, 9> kZoneLooks{{
    {"Playa Soleada", rgb(0xc79a55), rgb(0xfff4d6), rgb(0xe3bf78)},
    {"Bosque Zombi", rgb(0x3f3024), rgb(0xa88c66), rgb(0x6e5a40)},
    {"Bosque Sombrío", rgb(0x2e241c), rgb(0x93806a), rgb(0x5c4c3a)},
    {"Tierra Dulce", rgb(0xe0559a), rgb(0xffffff), rgb(0xff6fae)},
    {"Pantano", rgb(0x4a3a28), rgb(0xc8a874), rgb(0x8a6e46)},
    {"Desierto", rgb(0xa86a32), rgb(0xf8dca6), rgb(0xd9a860)},
    {"Pirámides", rgb(0x8f6a3e), rgb(0xeedcb0), rgb(0xc8a46a)},
    {"Colinas Ninja", rgb(0x6d6a5c), rgb(0xe0dac8), rgb(0xa8a290)},
    {"Cumbres Ninja", rgb(0x5e4e58), rgb(0xeee2d6), rgb(0xd89ab4)},
}};

constexpr int kZoneCount = int(kZoneLooks.size());

const ZoneLook& lookOf(int zone) { return kZoneLooks[size_t(std::clamp(zone, 1, kZoneCount) - 1)]; }

int zoneOfLevel(int level) {
  const SiteRow* row = siteRow(level);
  return row ? row->zone : 1;
}

// The places joined to the road by a side path, each to the nearest node of its own zone: the
// castle by the start, and each special site and temple beside the level that opens the site.
struct Landmark {
  const char* kind;
  int level;  // a level of the landmark's zone
};
constexpr std::array<Landmark, 9> kLandmarks{{
    {"mapa_castillo", 1},
    {"mapa_nivelespecial01", 75}, {"mapa_artefactovida", 75},
    {"mapa_nivelespecial02", 100}, {"mapa_artefactodistancia", 100},
    {"mapa_nivelespecial03", 140}, {"mapa_artefactomelee", 140},
    {"mapa_nivelespecial04", 190}, {"mapa_artefactoescudo", 190},
}};

struct Disc {
  double x, y;
  int zone;
  bool side;  // on a side path
  bool dash;  // carries a dash
};

// A point of the Catmull-Rom curve through b and c (t from 0 at b to 1 at c).
void curvePoint(const Instance* a, const Instance* b, const Instance* c, const Instance* d, double t, double* x,
                double* y) {
  double t2 = t * t, t3 = t2 * t;
  auto mixOf = [&](double p0, double p1, double p2, double p3) {
    return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
  };
  *x = mixOf(a->x, b->x, c->x, d->x);
  *y = mixOf(a->y, b->y, c->y, d->y);
}

class MapaCamino : public Instance {
 public:
  void onCreate() override { depth = kRoadDepth; }

  void onDraw() override {
    if (!built_) build();
    static const int disc = spriteId("spr_mapa_camino");
    Renderer& r = world().renderer();
    const View& v = world().view;
    auto seen = [&](const Disc& d) {
      return d.x > v.x - kDiscRadius && d.x < v.x + v.width + kDiscRadius && d.y > v.y - kDiscRadius &&
             d.y < v.y + v.height + kDiscRadius;
    };
    for (const Disc& d : discs_) {
      if (!seen(d)) continue;
      double s = d.side ? kSideScale : 1;
      r.sprite(disc, 0, d.x, d.y, s, s, 0, lookOf(d.zone).edge);
    }
    for (const Disc& d : discs_) {
      if (!seen(d)) continue;
      double s = (d.side ? kSideScale : 1) * kFillScale;
      r.sprite(disc, 0, d.x, d.y, s, s, 0, lookOf(d.zone).fill);
    }
    for (const Disc& d : discs_)
      if (d.dash && seen(d)) r.sprite(disc, 0, d.x, d.y, kDashScale, kDashScale, 0, lookOf(d.zone).dash);
  }

 private:
  void build() {
    built_ = true;
    std::vector<const Instance*> nodes;
    for (int n = 1; n <= kLevelCount; ++n) {
      const Instance* i = world().first("mapa_nivel" + padNumber(n, 3));
      if (!i) break;
      nodes.push_back(i);
    }
    buildRoad(nodes);
    for (const Landmark& l : kLandmarks)
      if (const Instance* site = world().first(l.kind)) buildSidePath(*site, zoneOfLevel(l.level), nodes);
  }

  // Discs between each node and the next, none on a node itself; a zone's colours start
  // halfway between its first node and the last node of the zone before.
  void buildRoad(const std::vector<const Instance*>& nodes) {
    int count = 0;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      const Instance* a = nodes[i == 0 ? 0 : i - 1];
      const Instance* b = nodes[i];
      const Instance* c = nodes[i + 1];
      const Instance* d = nodes[std::min(nodes.size() - 1, i + 2)];
      int steps = std::max(1, int(std::ceil(std::hypot(c->x - b->x, c->y - b->y) / kRoadStep)));
      for (int k = 0; k < steps; ++k) {
        double t = (k + 0.5) / steps, x = 0, y = 0;
        curvePoint(a, b, c, d, t, &x, &y);
        int zone = zoneOfLevel(int(t < 0.5 ? i + 1 : i + 2));
        discs_.push_back({x, y, zone, false, ++count % kDashEvery == 0});
      }
    }
  }

  // A straight path from a site to the nearest node of its zone.
  void buildSidePath(const Instance& site, int zone, const std::vector<const Instance*>& nodes) {
    const Instance* near = nullptr;
    double best = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
      double dist = std::hypot(nodes[i]->x - site.x, nodes[i]->y - site.y);
      if (zoneOfLevel(int(i) + 1) == zone && (!near || dist < best)) {
        near = nodes[i];
        best = dist;
      }
    }
    if (!near) return;
    int steps = std::max(1, int(std::ceil(best / kSideStep)));
    for (int k = 0; k < steps; ++k) {
      double t = (k + 0.5) / steps;
      discs_.push_back({site.x + (near->x - site.x) * t, site.y + (near->y - site.y) * t, zone, true, false});
    }
  }

  bool built_ = false;
  std::vector<Disc> discs_;
};

// The sign at a zone's entrance: its board carries the zone's number and name.
constexpr std::string_view kSignPrefix = "mapa_cartel_zona";
constexpr double kSignTitleDy = -98, kSignNameDy = -66;
constexpr double kSignTitleScale = 0.9, kSignNameScale = 0.62;
constexpr Color kSignInk = rgb(0x3a2412);

class MapaCartelZona : public Instance {
 public:
  void onCreate() override {
    zone_ = std::stoi(std::string(kindName().substr(kSignPrefix.size())));
    title_ = "ZONA " + std::to_string(zone_);
    depth = kNodeDepthBase - y;
  }
  void onDraw() override {
    drawSelf();
    Renderer& r = world().renderer();
    static const int font = fontId("font_nivel");
    r.text(font, title_, x, y + kSignTitleDy, HAlign::Center, VAlign::Middle, kSignInk, 1,
           kSignTitleScale);
    r.text(font, lookOf(zone_).name, x, y + kSignNameDy, HAlign::Center, VAlign::Middle, kSignInk, 1, kSignNameScale);
  }

 private:
  int zone_ = 1;
  std::string title_;  // "ZONA N", made at creation
};

// The scenery pieces, each drawing its own picture `spr_mapa_deco_NAME` as kind `mapa_deco_NAME`.
constexpr std::array<const char*, 31> kDecoNames{{
    "palmera", "sombrilla", "castillo_arena", "arbol_muerto", "pino_oscuro", "tumbas", "calabazas", "vagoneta",
    "piruleta_rosa", "piruleta_azul", "baston", "magdalena", "gominolas", "arbol_pantano", "juncos", "charca",
    "setas", "cactus", "calavera", "dunas", "piramide", "obelisco", "oasis", "columnas", "bambu", "cerezo",
    "colina", "farol", "torii", "rocas_gris", "rocas_arena",
}};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  r.add<MapaCamino>({.name = "mapa_camino", .mask = "none", .depth = kRoadDepth});
  for (int zone = 1; zone <= kZoneCount; ++zone)
    r.add<MapaCartelZona>({.name = std::string(kSignPrefix) + std::to_string(zone), .sprite = "spr_mapa_cartel_zona",
                           .mask = "none"});
  for (const char* name : kDecoNames)
    r.add<MapScenery>({.name = std::string("mapa_deco_") + name, .sprite = std::string("spr_mapa_deco_") + name,
                         .mask = "none"});
});

}  // namespace mv::game
