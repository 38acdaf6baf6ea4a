#include "rooms.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "builder.h"
#include "game/level/enemy.h"
#include "sites.h"
#include "threats.h"
#include "zones.h"

namespace levelgen {

namespace {

constexpr int kGoalHalfHeight = 40;   // cones and the sign stand on their floor (origin at the centre)
constexpr int kCoinLift = 40;         // a coin floats at her waist above its floor
constexpr int kCoinSpacing = 80;      // coins sharing a floor
constexpr int kSignInset = 560;       // the sign stands this far before the last wall, left of the
                                      // buttons with the view pinned at the room's end
constexpr int kEnemyGoalClearance = 96;  // no patrol starts this near a goal
constexpr int kEnemySpacing = 200;    // enemies sharing a floor
constexpr int kThrowersApart = 900;    // knife throwers stand at least this far apart where they can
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

// `count` different places spread over the candidates, the special ones first; fewer when
// there are fewer candidates (the caller shares the widest floors out then).
std::vector<Spot> pickSpots(const std::vector<Spot>& all, int count, bool lastFirst) {
  std::vector<Spot> special, plain, chosen;
  for (const Spot& s : all) (s.special ? special : plain).push_back(s);
  if (lastFirst) std::reverse(special.begin(), special.end());
  for (const Spot& s : special) {
    if (int(chosen.size()) == count) break;
    chosen.push_back(s);
  }
  int rest = std::min(count - int(chosen.size()), int(plain.size()));
  for (int i = 0; i < rest; ++i) {
    std::size_t at = plain.size() * (2 * std::size_t(i) + 1) / (2 * std::size_t(rest));
    chosen.push_back(plain[at]);  // distinct: rest <= plain.size() spreads the picks apart
  }
  std::sort(chosen.begin(), chosen.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
  return chosen;
}

// Where the k-th of several things sharing one floor stands.
int shareOffset(int k, int spacing) { return (k % 2 ? 1 : -1) * ((k + 1) / 2) * spacing; }

bool nearAPatrol(int x, int top, const std::vector<Post>& patrols) {
  return std::any_of(patrols.begin(), patrols.end(),
                     [&](const Post& p) { return p.top == top && std::abs(p.x - x) < kEnemyGoalClearance; });
}

// One point per item: a spot each first, then the spots' further places in turn, never
// nearer a floor's edge than `margin` nor where a patrol starts.
void goalPoints(const std::vector<Spot>& spots, int count, int spacing, int margin, const std::vector<Post>& patrols,
                std::vector<std::pair<int, int>>& out) {
  std::vector<int> next(spots.size(), 0);
  std::vector<bool> full(spots.size(), false);
  while (int(out.size()) < count) {
    bool placed = false;
    for (std::size_t i = 0; i < spots.size() && int(out.size()) < count; ++i) {
      while (!full[i]) {
        int dx = shareOffset(next[i]++, spacing);
        if (std::abs(dx) > spots[i].half - margin) { full[i] = true; break; }
        int x = spots[i].x + dx, top = spots[i].top;
        bool crowded = std::any_of(out.begin(), out.end(), [&](const std::pair<int, int>& o) {
          return o.second == top && std::abs(o.first - x) < spacing;
        });
        if (crowded || nearAPatrol(x, top, patrols)) continue;
        out.push_back({x, top});
        placed = true;
        break;
      }
    }
    if (!placed) break;
  }
}

constexpr int kConeSpacing = kCell + 16;
constexpr int kEdgeMargin = 32;

// The goals (cones or coins) and the sign; `at` gets where the goals stand.
void placeGoals(const Layout& l, const LevelSite& site, const std::vector<Post>& patrols, std::vector<Placed>& out,
                std::vector<Post>& at) {
  std::vector<Spot> spots = pickSpots(l.spots, site.count, site.count == 1), rest;
  for (const Spot& s : l.spots)  // the other floors, should the chosen ones run short
    if (std::none_of(spots.begin(), spots.end(), [&](const Spot& c) { return c.x == s.x && c.top == s.top; }))
      rest.push_back(s);
  if (spots.empty() && rest.empty()) spots.push_back({l.endLeft + kCell, l.endTop, kCell, false});
  int spacing = site.gold ? kCoinSpacing : kConeSpacing;
  int lift = site.gold ? kCoinLift : kGoalHalfHeight;
  const char* kind = site.gold ? "moneda" : "niveles_cono";
  std::vector<std::pair<int, int>> points;
  goalPoints(spots, site.count, spacing, kEdgeMargin, patrols, points);
  goalPoints(rest, site.count, spacing, kEdgeMargin, patrols, points);
  for (auto [x, top] : points) {
    out.push_back({kind, x, top - lift});
    at.push_back({x, top});
  }
  if (!site.gold) out.push_back({"niveles_cartel", l.endRight - kSignInset, l.endTop - kGoalHalfHeight});
}

double zoneProgress(int level, const LevelSite& site) {
  return double(level - site.zoneFirst) / std::max(1, site.zoneLast - site.zoneFirst);
}

// The zone's family on the wide floors, more of them the further into the zone; a full
// floor passes its patrol on to the next. None starts by the sign.
std::vector<Post> patrolPosts(int level, const Layout& l, const LevelSite& site) {
  const ZoneStyle& z = zoneStyle(site.zone);
  std::vector<Post> posts;
  if (!*z.enemy || site.difficulty == 0 || l.enemySpots.empty()) return posts;
  int want = bringsItsFamily(level, site) ? 1 : patrolCount(site.zone, zoneProgress(level, site));
  const std::vector<Spot>& spots = l.enemySpots;
  std::vector<int> used(spots.size(), 0);
  Post sign{l.endRight - kSignInset, l.endTop};
  const mv::game::EnemyMember* member = mv::game::enemyMember(z.enemy);
  int apart = member && member->family == mv::game::Family::Ninja ? kThrowersApart : 0;
  auto crowded = [&](int x) {
    return std::any_of(posts.begin(), posts.end(), [&](const Post& p) { return std::abs(p.x - x) < apart; });
  };
  for (int e = 0; e < want; ++e) {
    std::size_t first = spots.size() * std::size_t(e) / std::size_t(want);
    if (want > int(spots.size())) first = std::size_t(e) % spots.size();
    // Throwers keep apart where the room allows, so that few throw at her at once.
    for (bool keepApart : {true, false}) {
      std::size_t placed = posts.size();
      for (std::size_t n = 0; n < spots.size(); ++n) {
        std::size_t i = (first + n) % spots.size();
        const Spot& s = spots[i];
        int dx = shareOffset(used[i], kEnemySpacing);
        if (std::abs(dx) > s.half - 64 || used[i] >= groupSize(site)) continue;  // this floor is full
        if (keepApart && crowded(s.x + dx)) continue;
        ++used[i];
        if (s.top == sign.top && std::abs(s.x + dx - sign.x) < kEnemyGoalClearance) continue;
        posts.push_back({s.x + dx, s.top});
        break;
      }
      if (posts.size() > placed || apart == 0) break;
    }
  }
  return posts;
}

void placeEnemies(const LevelSite& site, const std::vector<Post>& posts, std::vector<Placed>& out) {
  const ZoneStyle& z = zoneStyle(site.zone);
  int lift = std::string(z.enemy) == "gato01" ? kCatHalfHeight : kWalkerHalfHeight;
  for (const Post& p : posts) out.push_back({z.enemy, p.x, p.top - lift});
}

std::string routeJson(const std::string& name, const Layout& l, int goalX) {
  std::string s = "{\"room\": \"" + name + "\", \"start\": [" + num(l.startX) + ", " + num(l.startTop) +
                  "], \"end\": [" + num(goalX) + ", " + num(l.endTop) +
                  "], \"shape\": \"" + l.shape + "\",\n \"steps\": [\n";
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
constexpr int kWaveLedgeRise = 3 * kCell;  // ledges over the walkers' heads, low enough to be seen
                                           // between the portrait and the buttons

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
  std::vector<Post> posts = patrolPosts(level, l, site), goals;
  for (const Post& g : guardPosts(level, l, site, posts)) posts.push_back(g);
  placeGoals(l, site, posts, all, goals);
  for (const Post& g : goalGuardPosts(level, l, site, goals, posts)) posts.push_back(g);
  placeEnemies(site, posts, all);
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
    int railTop = ledgeTop - 2 * kCell;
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
