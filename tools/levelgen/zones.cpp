#include "zones.h"

#include <array>
#include <cmath>

namespace levelgen {

namespace {

//                                                                              flat step pit pill ledg shlf towr pyrm bay
constexpr std::array<ZoneStyle, 9> kZones = {{
    // 1: green meadows, no enemies, gentle steps, shelves over the path
    {"fondo01", "", "", 0x9AD7F0, {40, 70}, {2, 3}, {1, 2}, {0, 0}, 4, 5, 1, {2, 6, 4, 2, 3, 3, 0, 0, 0}},
    // 2: the old mines, zombies, pits and pillars
    {"fondo03", "zombie01", "", 0x303848, {50, 75}, {3, 3}, {2, 2}, {1, 3}, 5, 5, 1, {2, 4, 5, 4, 1, 2, 0, 1, 0}},
    // 3: deeper in the mines, runs of ledges over shafts
    {"fondo03", "zombie01", "", 0x282830, {60, 100}, {3, 4}, {2, 3}, {2, 6}, 6, 5, 1, {2, 3, 4, 3, 4, 2, 1, 1, 0}},
    // 4: the candy fields, cats, ledges and the first moving platforms
    {"fondo04", "gato01", "suelo_plataforma", 0xF0B0E0, {70, 100}, {3, 4}, {2, 3}, {3, 7}, 7, 5, 1, {2, 3, 3, 2, 4, 0, 2, 1, 3}},
    // 5: the candy towers
    {"fondo05", "gato01", "suelo_plataforma", 0xE090F0, {80, 110}, {3, 4}, {2, 3}, {5, 8}, 8, 5, 1, {2, 2, 3, 2, 4, 0, 4, 1, 3}},
    // 6: the desert, explorers, stepped pyramids and wide pits
    {"fondo02", "explorador01", "suelo_plataforma", 0xA0D8F0, {90, 120}, {4, 5}, {3, 3}, {8, 14}, 8, 8, 1, {1, 2, 6, 2, 3, 0, 1, 4, 3}},
    // 7: the deep desert
    {"fondo06", "explorador01", "suelo_plataforma", 0x80C0E8, {100, 130}, {4, 5}, {3, 3}, {9, 16}, 8, 8, 1, {1, 2, 6, 2, 4, 0, 2, 3, 3}},
    // 8: the ninja hills, knives, pillars and towers
    {"fondo07", "ninja01", "suelo_plataforma", 0x406050, {110, 138}, {4, 5}, {3, 3}, {2, 5}, 9, 5, 1, {2, 2, 3, 3, 4, 0, 3, 1, 3}},
    // 9: the hills' heart on thin ledges, everything at its hardest
    {"fondo07", "ninja01", "suelo_plataforma2", 0x304838, {125, 140}, {4, 5}, {3, 3}, {3, 6}, 9, 5, 0.5, {1, 2, 4, 3, 5, 0, 4, 1, 3}},
}};

// Each backdrop's area dresses its floors: the beach's sand, the woods' dead grass, the
// candy fields' icing, the swamp's moss, the desert's sand, the pyramids' sandstone and the
// hills' bamboo and stone.
struct AreaFloors {
  std::string_view backdrop;
  FloorSkin skin;
};
constexpr std::array<AreaFloors, 8> kAreaFloors = {{
    {"fondo01", {"spr_suelo_playa", "spr_suelo2_playa"}},
    {"fondo02", {"spr_suelo_desierto", "spr_suelo2_desierto"}},
    {"fondo03", {"spr_suelo_bosque", "spr_suelo2_bosque"}},
    {"fondo04", {"spr_suelo_dulce", "spr_suelo2_dulce"}},
    {"fondo05", {"spr_suelo_pantano", "spr_suelo2_pantano"}},
    {"fondo06", {"spr_suelo_piramide", "spr_suelo2_piramide"}},
    {"fondo07", {"spr_suelo_colinas", "spr_suelo2_colinas"}},
    {"fondo_gatos", {"spr_suelo_dulce", "spr_suelo2_dulce"}},
}};

}  // namespace

FloorSkin floorSkin(std::string_view backdrop) {
  for (const AreaFloors& a : kAreaFloors)
    if (a.backdrop == backdrop) return a.skin;
  return {"", ""};
}

const ZoneStyle& zoneStyle(int zone) { return kZones[std::size_t(zone - 1)]; }

int lerp(Range r, double t) { return int(std::lround(r.lo + (r.hi - r.lo) * t)); }

}  // namespace levelgen
