#include "rooms.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "builder.h"
#include "sites.h"
#include "zones.h"

namespace levelgen {

namespace {

constexpr int kGoalHalfHeight = 40;   // cones and the sign stand on their floor (origin at the centre)
constexpr int kCoinLift = 40;         // a coin floats at her waist above its floor
constexpr int kCoinSpacing = 80;      // coins sharing a floor
constexpr int kSignInset = 160;       // the sign stands this far before the last wall
constexpr int kEnemySpacing = 200;    // enemies sharing a floor
constexpr int kCatHalfHeight = 48;    // the cat's picture is lower than the others'
constexpr int kWalkerHalfHeight = 64;

std::string pad(int n, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, n);
  return buf;
}

std::string num(double v) {
  char buf[32];
  if (v == double(long(v))) std::snprintf(buf, sizeof buf, "%ld", long(v));
  else std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string instance(const Placed& p) {
  std::string s = "  {\"kind\": \"" + p.kind + "\", \"x\": " + num(p.x) + ", \"y\": " + num(p.y);
  if (p.scaled) s += ", \"xscale\": " + num(p.xscale) + ", \"yscale\": " + num(p.yscale);
  if (!p.sprite.empty()) s += ", \"sprite\": \"" + p.sprite + "\"";
  return s + "}";
}

// Dresses the floors in the skin of the area the backdrop shows.
void dressFloors(std::vector<Placed>& all, const char* backdrop) {
  FloorSkin skin = floorSkin(backdrop);
  for (Placed& p : all) {
    if (p.kind == "suelo") p.sprite = skin.floor;
    else if (p.kind == "suelo_atravesar") p.sprite = skin.oneWay;
  }
}

std::string roomJson(const std::string& name, int width, int height, int background,
                     const std::vector<Placed>& instances) {
  std::string s = "{\"name\": \"" + name + "\", \"width\": " + num(width) + ", \"height\": " + num(height) +
                  ", \"background\": " + num(background) + ",\n \"view\": {\"follow\": \"miravela\"},\n \"layers\": [],\n \"instances\": [\n";
  for (std::size_t i = 0; i < instances.size(); ++i) s += instance(instances[i]) + (i + 1 < instances.size() ? ",\n" : "\n");
  return s + " ]}\n";
}

// `count` places spread over the candidates, the special ones first.
std::vector<Spot> pickSpots(const std::vector<Spot>& all, int count, bool lastFirst) {
  std::vector<Spot> special, plain, chosen;
  for (const Spot& s : all) (s.special ? special : plain).push_back(s);
  if (lastFirst) std::reverse(special.begin(), special.end());
  for (const Spot& s : special) {
    if (int(chosen.size()) == count) break;
    chosen.push_back(s);
  }
  int rest = count - int(chosen.size());
  for (int i = 0; i < rest && !plain.empty(); ++i) {
    std::size_t at = plain.size() * (2 * std::size_t(i) + 1) / (2 * std::size_t(rest));
    chosen.push_back(plain[std::min(at, plain.size() - 1)]);
  }
  std::sort(chosen.begin(), chosen.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
  return chosen;
}

// Where the k-th of several things sharing one floor stands.
int shareOffset(int k, int spacing) { return (k % 2 ? 1 : -1) * ((k + 1) / 2) * spacing; }

void placeGoals(const Layout& l, const LevelSite& site, std::vector<Placed>& out) {
  std::vector<Spot> spots = pickSpots(l.spots, site.count, site.count == 1);
  if (spots.empty()) spots.push_back({l.endLeft + kCell, l.endTop, kCell, false});
  if (site.gold) {
    // Coins: one per chosen place, the rest shared out over the widest of them.
    std::vector<int> used(spots.size(), 0);
    for (int c = 0; c < site.count; ++c) {
      std::size_t i = std::size_t(c) % spots.size();
      const Spot& s = spots[i];
      int k = used[i]++;
      int dx = std::clamp(shareOffset(k, kCoinSpacing), -(s.half - 32), s.half - 32);
      out.push_back({"moneda", s.x + dx, s.top - kCoinLift});
    }
    return;
  }
  std::vector<int> used(spots.size(), 0);
  for (int c = 0; c < site.count; ++c) {
    std::size_t i = std::size_t(c) % spots.size();
    const Spot& s = spots[i];
    int k = used[i]++;
    int dx = std::clamp(shareOffset(k, kCell + 16), -(s.half - 32), s.half - 32);
    out.push_back({"niveles_cono", s.x + dx, s.top - kGoalHalfHeight});
  }
  out.push_back({"niveles_cartel", l.endRight - kSignInset, l.endTop - kGoalHalfHeight});
}

double zoneProgress(int level, const LevelSite& site) {
  return double(level - site.zoneFirst) / std::max(1, site.zoneLast - site.zoneFirst);
}

// The zone's family on the wide floors, more of them the further into the zone.
void placeEnemies(int level, const Layout& l, const LevelSite& site, std::vector<Placed>& out) {
  const ZoneStyle& z = zoneStyle(site.zone);
  if (!*z.enemy || site.difficulty == 0 || l.enemySpots.empty()) return;
  int want = patrolCount(site.zone, zoneProgress(level, site));
  int lift = std::string(z.enemy) == "gato01" ? kCatHalfHeight : kWalkerHalfHeight;
  const std::vector<Spot>& spots = l.enemySpots;
  std::vector<int> used(spots.size(), 0);
  for (int e = 0; e < want; ++e) {
    std::size_t i = spots.size() * std::size_t(e) / std::size_t(want);
    if (want > int(spots.size())) i = std::size_t(e) % spots.size();
    const Spot& s = spots[i];
    int k = used[i]++;
    int dx = shareOffset(k, kEnemySpacing);
    if (std::abs(dx) > s.half - 64) continue;  // this floor is full
    out.push_back({z.enemy, s.x + dx, s.top - lift});
  }
}

std::string routeJson(const std::string& name, const Layout& l, int goalX) {
  std::string s = "{\"room\": \"" + name + "\", \"start\": [" + num(l.startX) + ", " + num(l.startTop) +
                  "], \"end\": [" + num(goalX) + ", " + num(l.endTop) + "],\n \"steps\": [\n";
  for (std::size_t i = 0; i < l.route.size(); ++i) {
    const Step& st = l.route[i];
    s += "  {\"from\": " + num(st.from) + ", \"to\": " + num(st.to) + ", \"top\": " + num(st.top) +
         ", \"jumps\": " + num(st.jumps) + "}" + (i + 1 < l.route.size() ? ",\n" : "\n");
  }
  return s + " ]}\n";
}

// The wave rooms: one long floor without a pit under both spawn points, walls at the ends,
// and a few ledges above the fight.
struct WaveRoom {
  const char* controller;
  const char* backdrop;
  int widthCells;
  int startX;
  int background;
  const char* platform;  // "" for none
};
constexpr WaveRoom kWaveRooms[4] = {
    {"niveles_controlador_especial1", "fondo03", 57, 1500, 0x282830, ""},
    {"niveles_controlador_especial2", "fondo_gatos", 74, 2100, 0xF0B0E0, "suelo_plataforma"},
    {"niveles_controlador_especial3", "fondo06", 67, 2100, 0x80C0E8, ""},
    {"niveles_controlador_especial4", "fondo07", 67, 2100, 0x304838, "suelo_plataforma2"},
};
constexpr int kWaveHeight = 1280;
constexpr int kWaveGround = kWaveHeight - 3 * kCell;
constexpr int kWaveLedgeRise = 4 * kCell;  // ledges stand well above the walkers' heads

}  // namespace

RoomText levelRoom(int level) {
  LevelSite site = levelSite(level);
  Layout l = buildLevel(level, site);
  const ZoneStyle& z = zoneStyle(site.zone);
  RoomText t;
  t.name = "room_nivel" + pad(level, 3);
  std::vector<Placed> all;
  all.push_back({site.gold ? "niveles_controlador2" : "niveles_controlador", 0, 0});
  all.push_back({z.backdrop, 0, 0});
  for (const Placed& p : l.floors) all.push_back(p);
  if (site.difficulty > 0)
    for (const Placed& p : l.platforms) all.push_back(p);
  all.push_back({"miravela", l.startX, l.startTop - kWalkerHalfHeight});
  placeGoals(l, site, all);
  placeEnemies(level, l, site, all);
  dressFloors(all, z.backdrop);
  t.room = roomJson(t.name, l.width, l.height, z.background, all);
  t.route = routeJson(t.name, l, l.endRight - kSignInset);
  return t;
}

RoomText waveRoom(int special) {
  const WaveRoom& w = kWaveRooms[special - 1];
  RoomText t;
  t.name = "room_especial" + pad(special, 2);
  int width = w.widthCells * kCell;
  std::vector<Placed> all;
  all.push_back({w.controller, 0, 0});
  all.push_back({w.backdrop, 0, 0});
  all.push_back({"suelo", 0, 0, 1, double(kWaveHeight / kCell), true});
  all.push_back({"suelo", width - kCell, 0, 1, double(kWaveHeight / kCell), true});
  all.push_back({"suelo", kCell, kWaveGround, double(w.widthCells - 2), double((kWaveHeight - kWaveGround) / kCell), true});
  // Ledges over the middle of the room, clear of the spawn points; on the platform rooms a
  // rail of two ledges with a platform riding between them.
  int ledgeTop = kWaveGround - kWaveLedgeRise;
  int third = width / 3 / kCell * kCell;
  all.push_back({"suelo", third - 2 * kCell, ledgeTop, 3, 1, true});
  all.push_back({"suelo", 2 * third - kCell, ledgeTop, 3, 1, true});
  if (*w.platform) {
    int railTop = ledgeTop - 3 * kCell;
    int left = third + 2 * kCell, right = 2 * third - 3 * kCell;
    all.push_back({"suelo", left, railTop, 1, 1, true});
    all.push_back({"suelo", right, railTop, 1, 1, true});
    all.push_back({w.platform, (left + right) / 2, railTop});
  }
  all.push_back({"miravela", w.startX, kWaveGround - kWalkerHalfHeight});
  dressFloors(all, w.backdrop);
  t.room = roomJson(t.name, width, kWaveHeight, w.background, all);
  return t;
}

}  // namespace levelgen
