#include "builder.h"

#include <algorithm>

#include "game/level/enemy.h"
#include "reach.h"
#include "recipes.h"

namespace levelgen {

namespace {

constexpr int kMinWidthCells = 40;   // 2560 px
constexpr int kMaxWidthCells = 140;  // 8960 px
constexpr int kStartCells = 8;
constexpr int kEndCells = 11;         // the last floor holds the sign clear of the buttons
constexpr int kFeatureEndCells = 8;   // rooms are widened by what the last floor holds beyond this
constexpr int kStartX = 6 * kCell + 32;   // the heroine's start, on the first floor, right of the pad
constexpr int kStartClear = kStartX;  // goals and patrols keep kGoalClearance beyond her start
constexpr int kShelfRise = 160;           // a shelf's top above the ground under it
constexpr int kShelfPieces = 2;           // a shelf is this many one-way pictures wide
constexpr int kShelfPiece = 128;          // width of the one-way floor's picture
constexpr int kPlatformRise = 160;        // a platform's top above its bay's floor
constexpr int kBayCells = 10;
constexpr int kBayWall = 3;               // the bay's walls rise this many cells
constexpr int kDropGapCells = 2;          // the pit she jumps down over from a bay's wall or a plateau
constexpr int kGoalClearance = 480;       // no goal this close to the start
constexpr int kLanding = 56;              // the route lands this far inside a floor's edge
constexpr int kRunUp = 40;                // a jump onto an adjacent higher floor starts here
constexpr Range kHardShareFirstZone = {35, 65};  // percent of stretches that are hard
constexpr Range kHardShare = {50, 75};
constexpr int kMostBetweenPatrols = 2;  // other stretches between two patrols' floors, from one
//                                       flat step pit pill ledg shlf towr pyrm bay
constexpr int kStretchCells[kFeatureCount] = {0, 0, 6, 6, 18, 9, 22, 14, 19};  // about what each takes
constexpr Range kBayFrom = {5, 40};  // percent of the way into the room the bay may come from
constexpr int kSafePatrolLevels = 2;  // a zone's first levels put their patrols on flat ground
constexpr int kPadCells = 3;          // the landing across a pit before a patrol's floor
constexpr int kPadDrop = 2;           // the patrol's floor lies this many cells below the landing
// Where a blow throws her, the landing is wider and a cell above the patrol's floor, and the
// floor rises a cell again at its far end, so that a blow from either side throws her up onto
// a floor rather than against a wall and back into their reach, hit after hit.
constexpr int kThrowPadCells = 5;
constexpr int kThrowPadDrop = 1;
constexpr int kThrowExitCells = 4;
// From this difficulty the explorers run 7 px a frame and take two strikes: between walls a
// cell high they struck her down, so there the patrol's floor lies two cells down and ends
// over a pit as for the others.
constexpr int kFastThrowers = 10;
constexpr int kGuardedPitShare = 30;  // percent added to the hard share for the pits before patrols
constexpr int kMostAlike = 3;  // floors in a row alike in height, thickness and width, with alike pits between
constexpr int kNotchCells = 2;     // a notch's floor, the reach of whatever walks it
constexpr int kNotchWallCells = 2; // the walls either side, a cell above it
constexpr int kLeapLandingCells = 4;
// The pits a leap can take, widest first for each change of height: cells across, cells up.
constexpr std::pair<int, int> kLeapShapes[] = {{7, 0}, {8, -3}, {8, -2}, {7, -1}, {6, 3}};

// How many notches and leaps a zone's rooms hold at its first and its last level, once
// `from` of the zone (0 its first level, 1 its last) has gone by; a fraction is a chance.
struct Trials { double notchesFrom; Range notches; double leapsFrom; Range leaps; };
constexpr Trials kTrials[9] = {
    {0, {0, 0}, 0.75, {0, 40}},    // 1: a leap now and then at the end
    {0.3, {0, 300}, 0.5, {20, 100}},   // 2
    {0.1, {200, 900}, 0.5, {20, 70}},  // 3
    {0.1, {50, 500}, 0.5, {20, 100}},  // 4
    {0.1, {50, 200}, 0.5, {20, 100}},  // 5
    {0, {0, 0}, 0.5, {20, 100}},   // 6
    {0, {0, 0}, 0.5, {20, 60}},    // 7
    {0, {0, 0}, 0, {0, 0}},        // 8
    {0, {0, 0}, 0, {0, 0}},        // 9
};
constexpr uint64_t kTrialSeed = 0x7E1A15ull;

struct Surface {
  int left = 0, right = 0, top = 0;
  bool overPit = false;  // she comes onto it by a jump over a pit
};
}  // namespace
int patrolCount(int zone, double t);
namespace {

class Builder {
 public:
  Builder(int level, const LevelSite& site)
      : level_(level), site_(site), style_(zoneStyle(site.zone)), recipe_(zoneRecipe(site.zone)),
        shape_(levelShape(level)), rng_(0x4D6972615600ull + uint64_t(level) * 7919) {
    int span = std::max(1, site.zoneLast - site.zoneFirst);
    t_ = double(level - site.zoneFirst) / span;
    position_ = level - site.zoneFirst + 1;
    patrols_ = site.difficulty > 0 ? patrolCount(site.zone, t_) : 0;
    const mv::game::EnemyMember* enemy = mv::game::enemyMember(style_.enemy);
    walledPatrols_ = enemy && !enemy->anticaida;  // else they walk off into the first pit
    throwsHer_ = enemy && enemy->extra == mv::game::ContactExtra::KnockBack && site.difficulty < kFastThrowers;
    int own = shapeStretch(shape_, recipe_, position_);  // the stretch the shape is named for
    for (int f = 0; f < kFeatureCount; ++f) {
      if (recipe_.introAt[f] == position_ && f != kFlat && f != kStep) pending_.push_back(Feature(f));  // new here
      else if (recipe_.mustHold[f] && position_ >= recipe_.mustHold[f]) pending_.push_back(Feature(f));
    }
    if (own > kStep) {  // first of what the room must hold, so that it finds its place
      pending_.erase(std::remove(pending_.begin(), pending_.end(), Feature(own)), pending_.end());
      pending_.insert(pending_.begin(), Feature(own));
    }
    countTrials(level);
    auto bay = std::find(pending_.begin(), pending_.end(), kBay);  // the moving platforms before all
    if (bay != pending_.end() && own > kStep && own != kBay) {
      std::rotate(pending_.begin(), bay, bay + 1);
      widenCells_ = kStretchCells[own];  // and room for the shape's own stretch after them
    }
  }

  Layout build() {
    int cells = std::clamp(lerp(style_.widthCells, t_) + rng_.range(-2, 2) + kEndCells - kFeatureEndCells + widenCells_,
                           kMinWidthCells, kMaxWidthCells);
    out_.width = cells * kCell;
    out_.height = kRoomHeight;
    wall(0);
    wall(out_.width - kCell);
    // The first floor, where she starts.
    int startH = clampHeight(shapeStyle(shape_).startHeight);
    column(kCell, kStartCells, startH, false);
    out_.startX = kStartX;
    out_.startTop = topOf(startH);
    int endAt = out_.width - kCell - kEndCells * kCell;
    if (widenCells_ > 0) bayFrom_ = x_ + (endAt - x_) * rng_.range(kBayFrom.lo, kBayFrom.hi) / 100;  // not always by her start
    int between = 0;  // other stretches still due before the next patrol's floor
    while (x_ < endAt) {
      if (trialDue(notchesDone_, notches_, endAt) && notch(endAt)) { ++notchesDone_; continue; }
      if (trialDue(leapsDone_, leaps_, endAt) && leap(endAt)) { ++leapsDone_; continue; }
      if (between == 0 && patrolsBehind(endAt)) {
        patrolFloor(endAt);
        between = rng_.range(1, kMostBetweenPatrols);
        continue;
      }
      between = std::max(0, between - 1);
      if (placePending(endAt)) continue;
      if (!feature(pickFeature(), endAt)) flat(std::min(4, (endAt - x_) / kCell), endAt);
    }
    finish();
    out_.shape = shapeStyle(shape_).name;
    return std::move(out_);
  }

 private:
  // The room's notches and leaps, by the zone's curve; their own chance, so the rest of the
  // room is laid out as without them.
  void countTrials(int level) {
    const Trials& tr = kTrials[site_.zone - 1];
    Rng rng(kTrialSeed + uint64_t(level) * 104729);
    auto count = [&](double from, Range r) {
      if (t_ < from || (r.lo == 0 && r.hi == 0)) return 0;
      double share = from >= 1 ? 1 : (t_ - from) / (1 - from);
      int percent = lerp(r, share);
      return percent / 100 + (rng.chance(percent % 100) ? 1 : 0);
    };
    notches_ = count(tr.notchesFrom, tr.notches);
    leaps_ = count(tr.leapsFrom, tr.leaps);
  }
  // The next of `total` spread over the room, from a fifth of the way in, is due here.
  bool trialDue(int done, int total, int endAt) const {
    if (done >= total) return false;
    int first = endAt / 5;
    return x_ >= first + (endAt - first) * done / total;
  }

  // Fewer wide floors for the patrols so far than this stretch of the room should have.
  bool patrolsBehind(int endAt) const {
    if (patrols_ == 0 || x_ < kStartClear + kGoalClearance) return false;  // none by her start
    double done = double(x_) / endAt;
    return int(out_.enemySpots.size()) < std::min(patrols_, int(done * patrols_) + 1);  // the first early
  }

  int topOf(int h) const { return kBaseTop - h * kCell; }
  int gapMax() const { return lerp(style_.gapCells, t_); }
  int climbMax() const { return lerp(style_.climbCells, t_); }

  void wall(int x) { out_.floors.push_back({"suelo", x, 0, 1, double(kRoomHeight) / kCell, true}); }

  // A floor's thickness in floor pictures: a ledge's, or a column's down to the room's bottom.
  double rowsAt(int top, bool ledge) const { return ledge ? style_.ledgeRows : double((kRoomHeight - top) / kCell); }

  void block(int left, int cells, int top, bool ledge) {
    out_.floors.push_back({"suelo", left, top, double(cells), rowsAt(top, ledge), true});
  }

  // The route leg from the floor she is on to a new one.
  void routeTo(const Surface& next) {
    const Surface& p = current_;
    int gap = next.left - p.right;
    int climb = p.top - next.top;
    Step s;
    s.top = next.top;
    s.to = next.left + std::min(kLanding, (next.right - next.left) / 2);
    if (gap == 0 && climb < 0) {
      s.from = p.right - 8;
      s.jumps = 0;
    } else if (gap == 0) {
      s.from = p.right - kRunUp;
      s.jumps = climb <= singleJumpClimb() ? 1 : 2;
    } else {
      s.from = p.right - 8;
      s.jumps = 2;
    }
    out_.route.push_back(s);
  }

  // Whether a floor placed so would be one more of the same block: the last kMostAlike floors
  // and it at one height and thickness, each after a pit, their widths and pits within a
  // cell of each other.
  bool alikeRun(int left, int cells, int top, double rows) const {
    std::vector<const Placed*> run;  // the last floors, nearest first
    for (auto f = out_.floors.rbegin(); f != out_.floors.rend() && int(run.size()) < kMostAlike; ++f)
      if (f->kind == "suelo" && f->y > 0) run.push_back(&*f);
    if (int(run.size()) < kMostAlike) return false;
    auto right = [](const Placed& f) { return f.x + int(f.xscale * kCell); };
    std::vector<int> widths{cells * kCell}, gaps{left - right(*run[0])};
    for (std::size_t i = 0; i < run.size(); ++i) {
      if (run[i]->y != top || run[i]->yscale != rows) return false;
      widths.push_back(int(run[i]->xscale * kCell));
      if (i + 1 < run.size()) gaps.push_back(run[i]->x - right(*run[i + 1]));
    }
    auto spread = [](const std::vector<int>& v) {
      auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      return *hi - *lo;
    };
    return *std::min_element(gaps.begin(), gaps.end()) > 0 && spread(widths) <= kCell && spread(gaps) <= kCell;
  }

  // The height for a floor over a pit from `left`: h, or a cell up or down where she can still
  // reach it, so that no block repeats more than kMostAlike times in a row.
  int unlikeHeight(int left, int cells, int h, bool ledge) const {
    if (!alikeRun(left, cells, topOf(h), rowsAt(topOf(h), ledge))) return h;
    int gap = (left - current_.right) / kCell;
    for (int other : {h + 1, h - 1})
      if (clampHeight(other) == other && jumpable(gap, h_, other)) return other;
    return h;
  }

  // A floor from `left`, `cells` wide, at height h; a column down to the room's bottom, or a
  // one-cell ledge over a pit.
  void column(int left, int cells, int h, bool ledge, bool spot = true) {
    h = unlikeHeight(left, cells, h, ledge);
    Surface s{left, left + cells * kCell, topOf(h)};
    block(left, cells, s.top, ledge);
    bool joins = !out_.route.empty() || started_;
    bool continues = joins && s.left == current_.right && s.top == current_.top;
    // Reached over a pit, itself or the floor it continues at the same height.
    s.overPit = (joins && s.left > current_.right) || (continues && current_.overPit);
    if (joins && !continues) routeTo(s);
    if (continues) s.left = current_.left;
    started_ = true;
    current_ = s;
    h_ = h;
    x_ = s.right;
    if (spot && cells >= 2) addSpot((left + s.right) / 2, s.top, cells * kCell / 2, false);
    // No patrol where she lands from a jump over a pit: a hit there would throw her back in.
    if (!ledge && !s.overPit && (walled_ || !walledPatrols_) && cells >= style_.patrolCells && left > kStartClear + kGoalClearance) out_.enemySpots.push_back({(left + s.right) / 2, s.top, cells * kCell / 2, false});
  }

  void addSpot(int x, int top, int half, bool special) {
    if (x < kStartClear + kGoalClearance) return;
    out_.spots.push_back({x, top, half, special});
  }

  // The share of hard stretches (pits, ledges, towers...) grows through the zone.
  int hardShare() const { return lerp(site_.zone == 1 ? kHardShareFirstZone : kHardShare, t_); }
  static bool isHard(int f) { return f != kFlat && f != kStep && f != kShelf; }

  // A stretch's weight in this room: the zone's, scaled by the level's shape, once the
  // zone has introduced it.
  int weight(int f) const {
    if (!recipe_.introAt[f] || position_ < recipe_.introAt[f]) return 0;
    return style_.weights[f] * shapeStyle(shape_).weightFactor[f] / 100;
  }

  Feature pickFeature() {
    bool hard = rng_.chance(hardShare());
    int total = 0;
    for (int f = 0; f < kFeatureCount; ++f)
      if (isHard(f) == hard) total += weight(f);
    if (total == 0) return kFlat;
    int r = rng_.range(0, total - 1);
    for (int f = 0; f < kFeatureCount; ++f) {
      if (isHard(f) != hard) continue;
      if (r < weight(f)) return Feature(f);
      r -= weight(f);
    }
    return kFlat;
  }

  // The stretches this room must hold (the one its zone brings in here comes first, after a
  // walk), each where it first fits.
  bool placePending(int endAt) {
    constexpr int kLeadIn = 3;  // floors before the new stretch
    if (pending_.empty() || out_.floors.size() < std::size_t(kLeadIn)) return false;
    for (std::size_t i = 0; i < pending_.size(); ++i)
      if ((pending_[i] != kBay || x_ >= bayFrom_) && feature(pending_[i], endAt)) {
        pending_.erase(pending_.begin() + long(i));
        return true;
      }
    return false;
  }

  // A floor wide enough for a patrol, across a pit or up or down a step.
  void patrolFloor(int endAt) {
    int cells = rng_.range(style_.patrolCells + 1, style_.patrolCells + 3);
    if (walledPatrols_) {  // a zone's first patrols that walk off ledges keep between walls
      boundedFloor(cells, endAt) || flat(cells, endAt) || flat((endAt - x_) / kCell, endAt);
      return;
    }
    if (position_ <= kSafePatrolLevels) {  // a zone's first patrols walk on flat ground
      if (current_.overPit && step(endAt, cells)) return;  // not where she lands over a pit
      flat(cells, endAt) || flat((endAt - x_) / kCell, endAt);
      return;
    }
    // Those whose blow throws her always on a den: on open floors she strikes them first.
    if ((throwsHer_ || rng_.chance(std::min(100, hardShare() + kGuardedPitShare))) && guardedPit(endAt, cells)) return;
    if (step(endAt, cells)) return;
    flat(cells, endAt) || flat((endAt - x_) / kCell, endAt);
  }

  // A floor between two low walls: a patrol that does not turn at ledges turns at them
  // rather than walk off into the next pit.
  bool boundedFloor(int cells, int endAt) {
    if (!fits(cells + 2, endAt)) return false;
    int wall = std::min(h_ + 1, style_.bandCells);
    column(x_, 1, wall, false, false);
    walled_ = true;
    column(x_, cells, wall - 1, false);
    walled_ = false;
    column(x_, 1, wall, false, false);
    return true;
  }

  int clampHeight(int h) const { return std::clamp(h, 0, style_.bandCells); }

  bool fits(int cells, int endAt) const { return x_ + cells * kCell <= endAt; }

  bool feature(Feature f, int endAt) {
    switch (f) {
      case kFlat: return flat(rng_.range(3, 6), endAt);
      case kStep: return step(endAt);
      case kPit: return pit(endAt);
      case kPillar: return pillar(endAt);
      case kLedges: return ledges(endAt);
      case kShelf: return shelf(endAt);
      case kTower: return tower(endAt);
      case kPyramid: return pyramid(endAt);
      case kBay: return bay(endAt);
      default: return false;
    }
  }

  bool flat(int cells, int endAt) {
    if (cells <= 0 || !fits(cells, endAt)) return false;
    column(x_, cells, h_, false);
    return true;
  }

  bool step(int endAt, int cells = 0) {
    if (cells == 0) cells = rng_.range(3, 6);
    if (!fits(cells, endAt)) return false;
    int dh = rng_.range(-2, climbMax()) + shapeStyle(shape_).rise;
    if (dh == 0) dh = 1;
    int h = clampHeight(h_ + dh);
    if (h == h_) h = clampHeight(h_ - dh);
    column(x_, cells, h, false);
    return true;
  }

  // A gap and a floor beyond it that she can reach.
  bool jumpable(int gapCells, int fromH, int toH) const { return canJump(gapCells * kCell, (toH - fromH) * kCell); }

  int reachableHeight(int gapCells, int lo, int hi) {
    for (int tries = 0; tries < 8; ++tries) {
      int h = clampHeight(h_ + rng_.range(lo, hi));
      if (jumpable(gapCells, h_, h)) return h;
    }
    return jumpable(gapCells, h_, h_) ? h_ : -1;
  }

  bool pit(int endAt, int cells = 0) {
    int gap = rng_.range(2, gapMax());
    if (cells == 0) cells = rng_.range(3, 6);
    if (!fits(gap + cells, endAt)) return false;
    int h = reachableHeight(gap, -2, 1);
    if (h < 0) return false;
    column(x_ + gap * kCell, cells, h, false);
    return true;
  }

  // A pit, a landing beyond it, and the patrol's floor a drop below the landing: the patrol
  // turns at the landing's wall, out of her reach, and a hit below throws her against it; a
  // patrol whose blow throws her gets the den of kThrowPadCells instead, walled a cell high.
  bool guardedPit(int endAt, int cells) {
    int gap = rng_.range(2, gapMax());
    int padCells = throwsHer_ ? kThrowPadCells : kPadCells, padDrop = throwsHer_ ? kThrowPadDrop : kPadDrop;
    int exitCells = throwsHer_ ? kThrowExitCells : 0;
    if (!fits(gap + padCells + cells + exitCells, endAt)) return false;
    int h = clampHeight(std::max(padDrop, h_ + rng_.range(-2, 1)));
    while (gap > 2 && !jumpable(gap, h_, h)) --gap;  // from low ground the landing is a climb
    if (!jumpable(gap, h_, h)) return false;
    column(x_ + gap * kCell, padCells, h, false);
    column(x_, cells, h - padDrop, false);
    if (exitCells > 0) column(x_, exitCells, h, false);  // and a cell up again: a blow throws her onto it
    return true;
  }

  bool pillar(int endAt) {
    int width = rng_.range(1, 2);
    int cells = rng_.range(3, 5);
    if (!fits(width + cells, endAt)) return false;
    int rise = rng_.range(2, std::max(2, climbMax()));
    int top = clampHeight(h_ + rise);
    if (top == h_) return false;
    int base = h_;
    column(x_, width, top, false, false);
    column(x_, cells, clampHeight(base + rng_.range(-1, 1)), false);
    return true;
  }

  bool ledges(int endAt) {
    int count = rng_.range(2, 4);
    auto need = [&](int n) { return n * (gapMax() + 3) + gapMax() + 5; };
    while (count > 2 && !fits(need(count), endAt)) --count;  // as many as the room has place for
    if (!fits(need(count), endAt)) return false;
    for (int i = 0; i < count; ++i) {
      int gap = rng_.range(2, std::max(2, gapMax() - 1));
      int h = reachableHeight(gap, -2, 2);
      if (h < 0) { gap = 2; h = h_; }
      column(x_ + gap * kCell, rng_.range(2, 3), h, true);
    }
    int gap = rng_.range(2, std::max(2, gapMax() - 1));
    int h = reachableHeight(gap, -2, 1);
    if (h < 0) { gap = 2; h = h_; }
    column(x_ + gap * kCell, rng_.range(4, 5), h, false);
    return true;
  }

  // A one-way shelf over the path, holding a goal: she jumps up through it. Only where the
  // one-way floors let her through.
  bool shelf(int endAt) {
    constexpr int kCells = 9;
    if (level_ > kLastPassableLevel || !fits(kCells, endAt)) return false;
    int left = x_;
    column(x_, kCells, h_, false, false);
    int ground = current_.top;
    int shelfX = left + 3 * kCell;
    int shelfTop = ground - kShelfRise;
    int shelfRight = shelfX + kShelfPieces * kShelfPiece;
    out_.floors.push_back({"suelo_atravesar", shelfX, shelfTop, double(kShelfPieces), 1, true});
    out_.route.push_back({shelfX - kRunUp, shelfX + kShelfPiece, shelfTop, 2});
    out_.route.push_back({shelfRight - 8, shelfRight + kLanding, ground, 0});
    addSpot((shelfX + shelfRight) / 2, shelfTop, kShelfPiece, true);
    return true;
  }

  // Ledges rising over a shaft to a goal at the top, then a drop to the far side.
  bool tower(int endAt) {
    int floors = rng_.range(3, 4);
    int need = floors * 5 + 3 + 8;
    if (!fits(need, endAt)) return false;
    int base = h_;
    for (int i = 0; i < floors; ++i) {
      int rise = rng_.range(2, climbMax());
      int h = std::min(style_.bandCells, h_ + rise);
      int gap = 2;
      if (!jumpable(gap, h_, h)) h = h_ + 2;
      bool top = i == floors - 1;
      column(x_ + gap * kCell, top ? 3 : 2, h, true, false);
      if (top) addSpot(current_.left + 96, current_.top, 96, true);
    }
    int gap = rng_.range(2, 3);
    int h = std::max(0, std::min(base, h_ - 3));
    if (!jumpable(gap, h_, h)) gap = 2;
    column(x_ + gap * kCell, rng_.range(5, 6), h, false);
    return true;
  }

  // Steps up to a plateau with a goal, a jump down over a pit from its far edge, and steps
  // down again.
  bool pyramid(int endAt) {
    int steps = rng_.range(2, 3);
    int need = steps * 2 * 3 + 4 + kDropGapCells;
    if (!fits(need, endAt)) return false;
    for (int i = 0; i < steps; ++i) column(x_, rng_.range(2, 3), clampHeight(h_ + rng_.range(1, 2)), false, false);
    column(x_, 4, h_, false, false);
    addSpot(current_.left + 2 * kCell, current_.top, 2 * kCell, true);
    for (int i = 0; i < steps; ++i) column(x_ + (i == 0 ? kDropGapCells * kCell : 0), rng_.range(2, 3), clampHeight(h_ - rng_.range(1, 2)), false, false);
    return true;
  }

  // A floor between two walls with a moving platform riding above it.
  bool bay(int endAt) {
    if (!*style_.platform || h_ + kBayWall > style_.bandCells) return false;
    if (!fits(2 + kBayCells + 2 + kDropGapCells + 3, endAt)) return false;
    int base = h_;
    column(x_, 2, base + kBayWall, false, false);
    int floorLeft = x_;
    column(x_, kBayCells, base, false);
    int platformWidth = std::string(style_.platform) == "suelo_plataforma" ? 192 : 128;
    out_.platforms.push_back({style_.platform, floorLeft + (kBayCells * kCell - platformWidth) / 2,
                              current_.top - kPlatformRise, 1, 1, false});
    column(x_, 2, base + kBayWall, false, false);
    column(x_ + kDropGapCells * kCell, 3, base, false);  // down over a pit from the far wall
    return true;
  }

  // A narrow floor a cell below walls on both sides: whatever walks it stays where she must
  // come down, and she cannot shoot it from the wall's top.
  bool notch(int endAt) {
    if (!fits(2 * kNotchWallCells + kNotchCells, endAt)) return false;
    int wall = std::min(h_ + 1, style_.bandCells);
    column(x_, kNotchWallCells, wall, false, false);
    column(x_, kNotchCells, wall - 1, false, false);
    column(x_, kNotchWallCells, wall, false, false);
    return true;
  }

  // A pit at the limit of her double jump, onto a floor level with this one or below it.
  bool leap(int endAt) {
    for (auto [gap, dh] : kLeapShapes) {
      int h = h_ + dh;
      if (clampHeight(h) != h || !fits(gap + kLeapLandingCells, endAt) || !isLeap(gap * kCell, dh * kCell)) continue;
      if (unlikeHeight(x_ + gap * kCell, kLeapLandingCells, h, false) != h) continue;  // it would move
      column(x_ + gap * kCell, kLeapLandingCells, h, false);
      return true;
    }
    return false;
  }

  void finish() {
    // The last floor runs to the right-hand wall; the sign stands on it.
    int cells = (out_.width - kCell - x_) / kCell;
    column(x_, cells, h_, false, false);
    out_.endLeft = current_.left;
    out_.endRight = current_.right;
    out_.endTop = current_.top;
  }

  int level_;
  int notches_ = 0, leaps_ = 0, notchesDone_ = 0, leapsDone_ = 0;
  int widenCells_ = 0;
  int bayFrom_ = 0;  // the bay comes no nearer her start than this  // cells added to the zone's width for what the room must hold
  int patrols_ = 0;
  int position_ = 1;  // within the zone, from 1
  LevelSite site_;
  const ZoneStyle& style_;
  const ZoneRecipe& recipe_;
  Shape shape_;
  std::vector<Feature> pending_;
  Rng rng_;
  double t_ = 0;
  Layout out_;
  Surface current_;
  bool started_ = false;
  bool walled_ = false;  // the floor being laid lies between low walls
  bool walledPatrols_ = false;  // patrols only on floors between walls (those that walk off ledges)
  bool throwsHer_ = false;      // the enemy's blow throws her: its floors lie between walls a cell high
  int x_ = kCell, h_ = 0;
};

}  // namespace

Layout buildLevel(int level, const LevelSite& site) { return Builder(level, site).build(); }

int patrolCount(int zone, double t) {
  const ZoneStyle& z = zoneStyle(zone);
  return *z.enemy ? lerp(z.enemies, t) : 0;
}

}  // namespace levelgen
