#include "threats.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "game/level/enemy.h"
#include "zones.h"

namespace levelgen {

namespace {

// How many guards each zone posts, at its first and its last level, and from which of its
// levels (1 = its first) a moving platform's bay holds one.
struct ZoneThreats {
  Range drops;   // at the foot of a drop she comes down
  Range goals;   // on the floor of a cone or a coin
  int baysFrom;  // 0: none
  int group;     // enemies on one floor at most: a pair comes at her from both sides
  Range trios;   // floors where a third joins a pair, more than her clip holds for
  Range sentries;  // alone on a short floor she steps onto (a pillar's top, a notch)
  Range sentryCells;  // how short, in cells
  bool perches;       // on a pillar's top too, as well as in a notch
  Range dens;         // enemies at most on a floor she walks down into from a landing
};
//         drops    goals  bays group trios  sentries cells  perches dens
constexpr std::array<ZoneThreats, 9> kThreats = {{
    {{0, 0}, {0, 0}, 0, 0, {0, 0}, {0, 0}, {0, 0}, false, {0, 0}},  // 1: no enemies
    {{0, 2}, {0, 2}, 0, 2, {0, 0}, {0, 4}, {1, 3}, true, {0, 0}},  // 2: the first zombies
    {{1, 6}, {1, 4}, 0, 2, {0, 0}, {1, 12}, {1, 3}, true, {0, 0}},  // 3
    {{1, 6}, {1, 4}, 3, 2, {0, 0}, {1, 6}, {1, 3}, true, {0, 0}},  // 4: cats
    {{1, 4}, {1, 3}, 1, 2, {0, 0}, {1, 3}, {1, 3}, false, {0, 0}},  // 5
    // The explorers' blow throws her, so they get no guards: by the wall at a drop's foot, in
    // a bay, on a pillar's top or the top of a climb it held her in their reach, hit after hit.
    // Only on the patrols' own floors, and in the first desert three or four on a den, a floor
    // she must walk down into from a landing: one strike ends an explorer there, so only where
    // she comes down among them, some always on their way to her, do they reach her. The
    // deep desert's take two strikes, and more than its pairs and thirds on a den struck the
    // course bot down there.
    {{0, 0}, {0, 0}, 0, 2, {0, 2}, {0, 0}, {0, 0}, false, {3, 4}},  // 6: explorers
    {{0, 0}, {0, 0}, 0, 2, {0, 2}, {0, 0}, {0, 0}, false, {0, 0}},  // 7
    {{0, 0}, {0, 0}, 0, 1, {0, 0}, {0, 0}, {0, 0}, false, {0, 0}},  // 8: ninjas, a few at a time, one to a floor
    {{0, 0}, {0, 0}, 0, 1, {0, 0}, {0, 0}, {0, 0}, false, {0, 0}},  // 9
}};
constexpr int kTrioSpacing = 200;  // the third stands this far from the pair
constexpr int kDenSpacing = 96;      // a den's enemies start at least this far apart
constexpr int kDenDrops[] = {kCell, 2 * kCell};  // she walks down into a den from this high

constexpr int kStepAt = 128;       // a landing this near the floor she left is a step, not a jump over a pit
constexpr int kGuardAhead = 160;   // a drop's guard starts this far on from where she lands
constexpr int kGoalGuardApart = 192;  // a goal's guard starts this far from it
constexpr int kGoalClearance = 96;    // and from every goal of its floor
constexpr int kEdgeRoom = 64;      // no guard nearer its floor's ends
constexpr int kStartClear = 6 * kCell + 32 + 480;  // none by her start
constexpr int kSignClear = 560 + 96;               // none by the sign
constexpr int kPlatformRise = 160;                 // a platform rides this high over its bay's floor
constexpr int kThrowClears = kCell;                // a blow throws her over a wall this high
constexpr int kThrowReach = 256;                   // and this far back

struct Stretch { int left = 0, right = 0, top = 0; };

const Placed* solidAt(const Layout& l, int x, int top) {
  for (const Placed& f : l.floors)
    if (f.kind == "suelo" && f.y == top && f.x <= x && x < f.x + int(f.xscale * kCell)) return &f;
  return nullptr;
}

// The floor whose top is `top` under x, with the floors that go on from it at that height.
bool stretchAt(const Layout& l, int x, int top, Stretch* out) {
  const Placed* f = solidAt(l, x, top);
  if (!f) return false;
  Stretch s{f->x, f->x + int(f->xscale * kCell), top};
  while (const Placed* g = solidAt(l, s.left - 1, top)) s.left = g->x;
  while (const Placed* g = solidAt(l, s.right, top)) s.right = g->x + int(g->xscale * kCell);
  *out = s;
  return true;
}

// No pit opens at the stretch's left end: a blow there would throw her back into it.
bool walledOnTheLeft(const Layout& l, const Stretch& s) {
  return std::any_of(l.floors.begin(), l.floors.end(), [&](const Placed& f) {
    return f.kind == "suelo" && f.x <= s.left - 1 && s.left - 1 < f.x + int(f.xscale * kCell);
  });
}

// A floor an enemy keeps to: walled at both ends, for a kind that walks off ledges.
bool keeps(const Layout& l, const Stretch& s, bool walksOff) {
  if (!walksOff) return true;
  auto higher = [&](int x) {
    return std::any_of(l.floors.begin(), l.floors.end(), [&](const Placed& f) {
      return f.kind == "suelo" && f.y < s.top && f.x <= x && x < f.x + int(f.xscale * kCell);
    });
  };
  return higher(s.left - 1) && higher(s.right);
}

// The height of the floor rising beside x above `top`, 0 for none (a drop or a pit).
int riseAt(const Layout& l, int x, int top) {
  int rise = 0;
  for (const Placed& f : l.floors)
    if (f.kind == "suelo" && f.y < top && f.x <= x && x < f.x + int(f.xscale * kCell)) rise = std::max(rise, top - f.y);
  return rise;
}

// Walls at both ends higher than a blow throws her: an enemy whose blow throws her would
// throw her against one and meet her again as she came down, hit after hit.
bool penned(const Layout& l, const Stretch& s) {
  return riseAt(l, s.left - 1, s.top) > kThrowClears && riseAt(l, s.right, s.top) > kThrowClears;
}

bool pitAt(const Layout& l, int x) {
  return std::none_of(l.floors.begin(), l.floors.end(),
                      [&](const Placed& f) { return f.kind == "suelo" && f.x <= x && x < f.x + int(f.xscale * kCell); });
}

// A floor a step above its left end, short and over a pit: an enemy below reaches her
// feet there and its blow throws her back into the pit.
bool throwsIntoAPit(const Layout& l, const Stretch& s) {
  int rise = riseAt(l, s.left - 1, s.top);
  Stretch above;
  if (rise == 0 || rise > kCell || !stretchAt(l, s.left - 1, s.top - rise, &above)) return false;
  return above.right - above.left < kThrowReach && pitAt(l, above.left - 1);
}

bool walksOffLedges(const LevelSite& site) {
  const mv::game::EnemyMember* m = mv::game::enemyMember(zoneStyle(site.zone).enemy);
  return m && !m->anticaida;
}

bool throws(const LevelSite& site) {
  const mv::game::EnemyMember* m = mv::game::enemyMember(zoneStyle(site.zone).enemy);
  return m && m->extra == mv::game::ContactExtra::KnockBack;
}

int postsOn(const std::vector<Post>& posts, const Stretch& s) {
  return int(std::count_if(posts.begin(), posts.end(), [&](const Post& p) { return p.top == s.top && p.x >= s.left && p.x < s.right; }));
}


double progress(int level, const LevelSite& site) {
  return double(level - site.zoneFirst) / std::max(1, site.zoneLast - site.zoneFirst);
}

bool postsHere(int level, const LevelSite& site) {
  return *zoneStyle(site.zone).enemy && site.difficulty > 0 && !bringsItsFamily(level, site);
}

// Takes up to `want` of the candidates, spread evenly over them and then any others, each
// onto a floor with room left.
void take(const Layout& l, int z, const LevelSite& site, const std::vector<Post>& candidates, int want, std::vector<Post>& all,
          std::vector<Post>& out) {
  bool walksOff = walksOffLedges(site), throwsHer = throws(site);
  std::size_t n = candidates.size();
  if (want <= 0 || n == 0) return;
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < std::min(n, std::size_t(want)); ++k) order.push_back((2 * k + 1) * n / (2 * std::size_t(want)));
  for (std::size_t i = 0; i < n; ++i) order.push_back(i);
  for (std::size_t i : order) {
    if (want == 0) break;
    const Post& c = candidates[i];
    Stretch s;
    if (!stretchAt(l, c.x, c.top, &s) || postsOn(all, s) >= z || !keeps(l, s, walksOff) || (throwsHer && (penned(l, s) || throwsIntoAPit(l, s)))) continue;
    if (std::any_of(all.begin(), all.end(), [&](const Post& p) { return p.x == c.x && p.top == c.top; })) continue;
    out.push_back(c);
    all.push_back(c);
    --want;
  }
}


bool clearOfEnds(const Layout& l, int x, int top) {
  return x >= kStartClear && !(top == l.endTop && x > l.endRight - kSignClear);
}

bool walksDownInto(const Step& st, int fromTop) {
  return st.jumps == 0 && std::find(std::begin(kDenDrops), std::end(kDenDrops), st.top - fromTop) != std::end(kDenDrops);
}

// A den: a patrols' floor she walks down into from a landing, from where she cannot shoot
// them. Up to `most` start on it, spread over the whole floor: all walk one way at first, so
// that spread, some are always on their way to where she comes down, and after ten seconds
// at the edge she comes down among them.
void denPosts(const Layout& l, const LevelSite& site, int most, std::vector<Post>& all, std::vector<Post>& out) {
  int fromTop = l.startTop;
  for (const Step& st : l.route) {
    int left = fromTop;
    fromTop = st.top;
    Stretch s;
    if (most == 0 || !walksDownInto(st, left) || !stretchAt(l, st.to, st.top, &s) || postsOn(all, s) == 0) continue;
    auto clear = [&](const std::vector<Post>& posts, int x) {
      return std::none_of(posts.begin(), posts.end(), [&](const Post& p) { return p.top == s.top && std::abs(p.x - x) < kDenSpacing; });
    };
    std::vector<Post> more;
    int lo = s.left + kEdgeRoom, hi = s.right - kEdgeRoom;
    for (int k = 0; k < most && hi > lo; ++k) {
      int x = hi - (hi - lo) * k / std::max(1, most - 1);
      if (clear(all, x) && clear(more, x) && clearOfEnds(l, x, s.top)) more.push_back({x, s.top});
    }
    take(l, most, site, more, most - postsOn(all, s), all, out);
  }
}

}  // namespace

bool pensAThrow(const Layout& l, const LevelSite& site, int x, int top) {
  Stretch s;
  return throws(site) && stretchAt(l, x, top, &s) && (penned(l, s) || throwsIntoAPit(l, s));
}

int groupSize(const LevelSite& site) { return kThreats[std::size_t(site.zone - 1)].group; }

bool bringsItsFamily(int level, const LevelSite& site) {
  if (level != site.zoneFirst || site.zone == 1) return false;
  return std::string(zoneStyle(site.zone).enemy) != zoneStyle(site.zone - 1).enemy;
}

std::vector<Post> guardPosts(int level, const Layout& l, const LevelSite& site, const std::vector<Post>& taken) {
  std::vector<Post> out;
  if (!postsHere(level, site)) return out;
  const ZoneThreats& th = kThreats[std::size_t(site.zone - 1)];
  int z = th.group;
  std::vector<Post> all = taken;
  // A guard at the foot of each drop she comes down (not over a pit).
  std::vector<Post> drops;
  int fromTop = l.startTop;
  for (const Step& st : l.route) {
    int left = fromTop;
    fromTop = st.top;
    if (st.to - st.from >= kStepAt || st.top <= left) continue;  // over a pit, on, or up
    Stretch s;
    if (!stretchAt(l, st.to, st.top, &s) || s.right - s.left < 2 * kEdgeRoom + kGuardAhead || !walledOnTheLeft(l, s)) continue;
    int x = std::clamp(st.to + kGuardAhead, s.left + kEdgeRoom, s.right - kEdgeRoom);
    if (clearOfEnds(l, x, st.top)) drops.push_back({x, st.top});
  }
  take(l, z, site, drops, lerp(th.drops, progress(level, site)), all, out);
  // One on a narrow floor she steps up or down onto: it cannot walk away from where she
  // comes down, and from below or above it she cannot shoot it.
  std::vector<Post> sentries;
  fromTop = l.startTop;
  for (const Step& st : l.route) {
    int left = fromTop;
    fromTop = st.top;
    if (st.to - st.from >= kStepAt || st.top == left || (!th.perches && st.top < left)) continue;  // over a pit, on, or up
    Stretch s;
    int cells = 0;
    if (stretchAt(l, st.to, st.top, &s)) cells = (s.right - s.left) / kCell;
    if (cells < th.sentryCells.lo || cells > th.sentryCells.hi || postsOn(all, s) > 0) continue;
    int x = (s.left + s.right) / 2;
    if (clearOfEnds(l, x, st.top)) sentries.push_back({x, st.top});
  }
  take(l, 1, site, sentries, lerp(th.sentries, progress(level, site)), all, out);
  // A third on the floors that hold a pair already, in front of it.
  std::vector<Post> trios;
  for (const Post& p : taken) {
    Stretch s;
    if (!stretchAt(l, p.x, p.top, &s) || postsOn(taken, s) != z) continue;
    int x = p.x - kTrioSpacing;  // behind the nearer of the pair, or else beyond the further
    bool nearer = std::none_of(taken.begin(), taken.end(), [&](const Post& o) { return o.top == p.top && o.x < p.x && o.x >= s.left; });
    if (!nearer) continue;
    if (x < s.left + kEdgeRoom) x = p.x + 2 * kTrioSpacing;
    if (x <= s.right - kEdgeRoom && postsOn(trios, s) == 0 && clearOfEnds(l, x, p.top)) trios.push_back({x, p.top});
  }
  take(l, z + 1, site, trios, lerp(th.trios, progress(level, site)), all, out);
  denPosts(l, site, lerp(th.dens, progress(level, site)), all, out);
  // One in the bay of every moving platform.
  int position = level - site.zoneFirst + 1;
  if (th.baysFrom && position >= th.baysFrom)
    for (const Placed& p : l.platforms) {
      int top = p.y + kPlatformRise;
      Stretch s;
      if (!stretchAt(l, p.x, top, &s) || !walledOnTheLeft(l, s)) continue;
      std::vector<Post> bay{{(s.left + s.right) / 2, top}};
      take(l, z, site, bay, 1, all, out);
    }
  return out;
}

std::vector<Post> goalGuardPosts(int level, const Layout& l, const LevelSite& site, const std::vector<Post>& goals,
                                 const std::vector<Post>& taken) {
  std::vector<Post> out;
  if (!postsHere(level, site)) return out;
  int z = groupSize(site);
  std::vector<Post> candidates;
  for (const Post& g : goals) {
    Stretch s;
    if (!stretchAt(l, g.x, g.top, &s) || !walledOnTheLeft(l, s)) continue;
    for (int side : {1, -1}) {
      int x = g.x + side * kGoalGuardApart;
      bool clear = std::none_of(goals.begin(), goals.end(), [&](const Post& o) { return o.top == g.top && std::abs(o.x - x) < kGoalClearance; });
      if (clear && x >= s.left + kEdgeRoom && x <= s.right - kEdgeRoom && clearOfEnds(l, x, g.top)) {
        candidates.push_back({x, g.top});
        break;
      }
    }
  }
  std::vector<Post> all = taken;
  take(l, z, site, candidates, lerp(kThreats[std::size_t(site.zone - 1)].goals, progress(level, site)), all, out);
  return out;
}

}  // namespace levelgen
