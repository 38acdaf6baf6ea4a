// A player for the difficulty curve. It plays a level along the room's route (a player
// learns a level by looking at it) with a player's limits, all fixed: it sees only what is
// inside the view; it answers what comes into view only a reaction time later; it misses
// the take-off points it aims for by a little and comes late to its second jumps by a frame
// or a few; it fires only at an enemy it sees in front of it, and no faster than a thumb
// taps. Its chance is its own, seeded per run, so a run plays the same every time.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "content/autoplay_bot.h"
#include "engine/random.h"
#include "game/core/state.h"
#include "game/level/enemy.h"
#include "game/level/miravela.h"
#include "support/headless_game.h"

namespace content {

// A player's limits.
namespace player {
constexpr int kReactionFrames = 8;      // from first sight of something to an answer to it
constexpr double kTakeOffSpread = 16;   // px either side of the take-off point aimed for
constexpr int kSecondJumpLateMost = 4;  // the second jump comes 0 to this many frames late
constexpr int kFireEvery = 6;           // frames at least from one shot or strike to the next
}  // namespace player

// What she sees: the enemies, knives and goals inside the view, each known once it has been
// in view for the reaction time (out of view and back in, it is new again).
class Senses {
 public:
  explicit Senses(mv::World& w) : w_(w) {}

  // Once a frame, before deciding: the view as the last frame drew it.
  void look() {
    ++now_;
    std::map<uint64_t, long> still;
    for (const char* k : kSeenKinds)
      for (mv::Instance* i : w_.all(k))
        if (inView(*i)) {
          auto it = since_.find(i->id());
          still[i->id()] = it == since_.end() ? now_ : it->second;
        }
    since_.swap(still);
  }

  bool inView(const mv::Instance& i) const {
    const mv::View& v = w_.view;
    mv::Box b{i.x, i.y, i.x + 1, i.y + 1};
    i.box(&b);
    return b.overlaps({v.x, v.y, v.x + v.width, v.y + v.height});
  }
  // In view, and long enough to be answered.
  bool known(const mv::Instance& i) const {
    auto it = since_.find(i.id());
    return it != since_.end() && now_ - it->second >= player::kReactionFrames;
  }
  std::vector<mv::Instance*> knownOf(const char* kind) const {
    std::vector<mv::Instance*> out;
    for (mv::Instance* i : w_.all(kind))
      if (known(*i)) out.push_back(i);
    return out;
  }
  // The level enemies she knows of, alive.
  std::vector<mv::game::Enemy*> enemies() const {
    std::vector<mv::game::Enemy*> out;
    for (const char* k : kEnemyKinds)
      for (mv::Instance* i : knownOf(k))
        if (auto* e = dynamic_cast<mv::game::Enemy*>(i); e && e->vida > 0) out.push_back(e);
    return out;
  }

 private:
  static constexpr const char* kEnemyKinds[] = {"zombie01", "gato01", "explorador01", "ninja01"};
  static constexpr const char* kSeenKinds[] = {"zombie01", "gato01",        "explorador01", "ninja01",
                                               "kunai",    "niveles_cono", "niveles_cartel", "moneda"};
  mv::World& w_;
  long now_ = 0;
  std::map<uint64_t, long> since_;  // instance in view -> the look it came into view at
};

class PlayerBot {
 public:
  PlayerBot(mvtest::HeadlessGame& g, uint64_t seed) : g_(g), senses_(g.w()) { rng_.reseed(seed); }

  // The route to follow, for a room defined in memory (playLevel reads the room's own).
  void setRoute(Route r) {
    route_ = std::move(r);
    step_ = 0;
    resumed_ = false;
    phase_ = Phase::Approach;
    aimed_ = false;
  }

  // What a try cost her: the hits she took and the lowest (health + shield) over their
  // maxima she came down to.
  struct Tally { int hits = 0; double lowest = 1; };

  // Plays until the game is back on the map; false when she dies or runs out of time.
  bool playLevel(const std::string& room, int maxFrames) {
    setRoute(loadRoute(room));
    tally = {};
    double pool = reserve();
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (g_.w().roomName() == "room_mapa") return g_.state().get("muerte") == 0;
      mv::game::Miravela* h = mv::game::findHeroine(g_.w());
      if (g_.state().get("muerte") != 0) {
        bool fell = !h || h->y > g_.w().roomHeight();
        if (!fell) ++tally.hits;  // a blow too many
        failure = std::string(fell ? "she fell" : "she was struck down") + " at step " + std::to_string(step_) + at(h);
        return false;
      }
      if (!h) { failure = "no heroine"; return false; }
      act();
      if (tracing(room)) trace(frame, *h);
      g_.run(1);
      double now = reserve();
      if (now < pool - 1e-9) {
        ++tally.hits;
        if (std::getenv("MV_HITS")) hitReport(room);
      }
      pool = now;
      double full = mv::game::maxHealth(g_.state()) + mv::game::maxShield(g_.state());
      if (full > 0) tally.lowest = std::min(tally.lowest, now / full);
    }
    failure = "out of time at step " + std::to_string(step_) + " of " + std::to_string(route_.steps.size()) + at(mv::game::findHeroine(g_.w()));
    return false;
  }

  // One frame: looks, then presses the keys for the next frame.
  void act() {
    senses_.look();
    ++tick_;
    release();
    if (mv::game::Miravela* h = mv::game::findHeroine(g_.w())) decide(*h);
  }

  const Senses& senses() const { return senses_; }
  Tally tally;
  std::string failure;

 private:
  static constexpr double kArrive = 6;          // close enough to a point she walks to
  static constexpr double kLandingInset = 64;   // a leg lands no further than this inside its floor
  static constexpr double kSameFloor = 8;
  static constexpr double kFeet = 64;           // her feet below her position
  static constexpr double kAtHand = 110;        // an enemy this near can hurt her; the strike's reach
  static constexpr double kOverlap = 24;        // an enemy this far behind her is still in front
  static constexpr double kReloadWait = 480;    // with an empty clip she waits for one this near
  static constexpr double kHopAt = 110;         // with nothing to fire, she jumps an enemy this near
  static constexpr int kKnifeLead = 12;         // she jumps a knife this many frames off, or nearer
  static constexpr int kAirDodge = 4;           // in the air, with a jump left, she jumps one this near
  static constexpr double kHerHalfWidth = 28;   // her box about her position
  static constexpr double kHerAbove = 44;
  static constexpr double kKnifeHalfLength = 14;
  static constexpr double kGuardRange = 260;    // an enemy this near a landing point guards it
  static constexpr int kShotsPerEnemy = 4;      // shots at one enemy before she goes on regardless
  static constexpr int kMaxWait = 600;          // frames she waits for a guard to walk away
  static constexpr int kMaxWalk = 120;          // frames of a leg before she tries it again
  static constexpr int kStuckFrames = 20;       // walking without moving this long, she jumps
  static constexpr int kRetreatFrames = 30;     // she walks back off a perch this long
  static constexpr int kMinRise = 2;            // frames of a jump before the second can come

  enum class Phase { Approach, Air };

  // ---- keys ----
  void release() {
    for (int k : {mv::key::A, mv::key::D, mv::key::W, mv::key::E, mv::key::Z, mv::key::X}) g_.keyUp(k);
  }
  void press(int k) { g_.keyDown(k); }  // held until the next frame's decision
  void walkTo(const mv::game::Miravela& h, double x) {
    if (std::fabs(h.x - x) > kArrive) press(x > h.x ? mv::key::D : mv::key::A);
  }
  bool mayFire() const { return tick_ - lastFire_ >= player::kFireEvery; }
  void fire(int key) {
    press(key);
    lastFire_ = tick_;
  }

  // ---- her own state, which she always knows ----
  double reserve() const { return g_.state().get("escudoactual") + g_.state().get("saludactual"); }
  bool onFloor(const mv::game::Miravela& h) const {
    static const int floor = mv::kindId("suelo");
    return h.vsp >= 0 && h.placeMeeting(h.x, h.y + 1, floor);
  }
  double feet(const mv::game::Miravela& h) const { return h.y + kFeet; }
  bool armed() const { return g_.state().get("nivel040") == 1; }
  bool loaded() const { return armed() && g_.state().get("municionactual") > 0; }

  // MV_TRACE=<room> prints each frame she plays in that room: her place, keys and reserve,
  // and the enemies she knows of.
  static bool tracing(const std::string& room) {
    const char* t = std::getenv("MV_TRACE");
    return t && room == t;
  }
  void trace(int frame, const mv::game::Miravela& h) {
    const mv::Input& in = g_.w().input;
    std::printf("frame %d step %zu %s x %.0f y %.0f keys %s%s%s%s%s%s reserve %.0f", frame, step_,
                phase_ == Phase::Air ? "air" : "floor", h.x, h.y, in.held(mv::key::A) ? "A" : "",
                in.held(mv::key::D) ? "D" : "", in.held(mv::key::W) ? "W" : "", in.held(mv::key::Z) ? "Z" : "",
                in.held(mv::key::X) ? "X" : "", in.held(mv::key::E) ? "E" : "", reserve());
    for (mv::game::Enemy* e : senses_.enemies()) std::printf(" | %s %.0f,%.0f dir %.0f", std::string(e->kindName()).c_str(), e->x, e->y, e->dir);
    for (mv::Instance* k : g_.w().all("kunai"))
      if (k->speed != 0) std::printf(" | knife %.0f,%.0f%s", k->x, k->y, senses_.known(*k) ? " seen" : "");
    std::printf("\n");
  }

  // MV_HITS=1 prints every hit she takes: the room, what was nearest her and where, and how
  // she stood.
  void hitReport(const std::string& room) {
    mv::game::Miravela* h = mv::game::findHeroine(g_.w());
    if (!h) return;
    const char* what = "?";
    double dx = 0, dy = 0;
    double best = 1e9;
    for (const char* k : {"zombie01", "gato01", "explorador01", "ninja01", "kunai"})
      for (mv::Instance* i : g_.w().all(k)) {
        double d = std::hypot(i->x - h->x, i->y - h->y);
        if (d < best) { best = d; what = k; dx = (i->x - h->x) * h->facing(); dy = i->y - h->y; }
      }
    std::fprintf(stderr, "HIT %s %s %s step %zu dx %.0f dy %.0f %s\n", room.c_str(), what, phase_ == Phase::Air ? "air" : "floor", step_, dx, dy, h->inAttack() ? "attack" : "");
  }

  static std::string at(const mv::game::Miravela* h) {
    return h ? " x " + std::to_string(int(h->x)) + " y " + std::to_string(int(h->y)) : std::string();
  }

  // ---- what she sees ----
  static double enemyFeet(const mv::Instance& e) {
    mv::Box b;
    return e.box(&b) ? b.y2 : e.y;
  }
  static bool standsAt(const mv::Instance& e, double top) { return std::fabs(enemyFeet(e) - top) < kSameFloor; }
  // An enemy across her shots' line, so that a shot would meet it.
  static bool inLine(const mv::game::Miravela& h, const mv::Instance& e) {
    mv::Box b;
    return e.box(&b) && b.y1 <= h.y + 2 && h.y + 2 <= b.y2;
  }
  // The nearest enemy she sees in her shots' line in front of her.
  mv::game::Enemy* enemyInFront(const mv::game::Miravela& h) {
    mv::game::Enemy* best = nullptr;
    double bestD = 1e9;
    for (mv::game::Enemy* e : senses_.enemies()) {
      double d = (e->x - h.x) * h.facing();
      bool close = d < 2 * kAtHand;  // one this near is dealt with to the end
      if (inLine(h, *e) && d >= -kOverlap && d < bestD && (close || shotsAt_[e->id()] < kShotsPerEnemy)) { bestD = d; best = e; }
    }
    return best;
  }
  mv::game::Enemy* enemyBehind(const mv::game::Miravela& h) {
    for (mv::game::Enemy* e : senses_.enemies()) {
      double d = (e->x - h.x) * h.facing();
      if (inLine(h, *e) && d < -kOverlap && -d < kAtHand) return e;
    }
    return nullptr;
  }
  // One below her and near enough to hurt her where she stands, out of her shots' line.
  mv::game::Enemy* enemyBelow(const mv::game::Miravela& h) {
    for (mv::game::Enemy* e : senses_.enemies()) {
      double below = enemyFeet(*e) - feet(h);
      if (std::fabs(e->x - h.x) < kAtHand && below >= kSameFloor && !inLine(h, *e) && below < 2 * kFeet) return e;
    }
    return nullptr;
  }
  // A patrol that walks towards where the leg comes down, or stands at hand of it: she
  // goes as soon as it has turned away.
  bool landingGuarded(const RouteStep& st) {
    for (mv::game::Enemy* e : senses_.enemies()) {
      double gap = e->x - st.to;
      bool away = e->dir * gap > 0;
      if (standsAt(*e, st.top) && std::fabs(gap) < (away ? kAtHand : 2 * kGuardRange)) return true;
    }
    return false;
  }
  // The first frame at which a knife she sees would meet her, standing where she is or
  // jumping now; 0 for none in the frames looked ahead.
  int knifeHits(const mv::game::Miravela& h, bool jumping) {
    constexpr double kPi = 3.14159265358979;
    constexpr int kAhead = 30;
    int first = 0;
    for (mv::Instance* k : senses_.knownOf("kunai")) {
      if (k->speed == 0) continue;
      double vx = std::cos(k->direction * kPi / 180) * k->speed, vy = -std::sin(k->direction * kPi / 180) * k->speed;
      for (int t = 1; t <= kAhead && (first == 0 || t < first); ++t) {
        double rise = jumping ? std::max(0.0, h.jumpspeed * t - mv::game::heroine::kGravity * t * (t - 1) / 2) : 0;
        double kx = k->x + vx * t, ky = k->y + vy * t, y = h.y - rise;
        bool meets = std::fabs(kx - h.x) < kHerHalfWidth + kKnifeHalfLength && ky + kKnifeHalfLength > y - kHerAbove &&
                     ky - kKnifeHalfLength < y + kFeet;
        if (meets) first = t;
      }
    }
    return first;
  }
  // A knife about to meet her: she jumps it when a jump clears it, and holds still rather
  // than run into one still on its way. True when she has answered one.
  bool dodge(const mv::game::Miravela& h, bool floor) {
    int standing = knifeHits(h, false);
    if (standing == 0) return false;
    if (!floor) {
      if (standing <= kAirDodge && h.jumps > 0) press(mv::key::W);
      return false;  // she steers on
    }
    if (standing <= kKnifeLead) {
      if (knifeHits(h, true) == 0 || standing <= kAirDodge) press(mv::key::W);
      return true;
    }
    return true;  // still on its way: she waits for it
  }
  bool touchingKnown(const mv::game::Miravela& h, const char* kind) {
    for (mv::Instance* i : senses_.knownOf(kind))
      if (h.touching(*i)) return true;
    return false;
  }
  // A cone or a coin she has seen behind her on the floor the last leg landed on, not
  // taken (she jumped it, or an enemy).
  mv::Instance* goalMissed(const mv::game::Miravela& h) {
    struct Goal { const char* kind; double feet; };  // its feet below its position
    constexpr Goal kGoals[] = {{"niveles_cono", 40}, {"moneda", 40}};
    if (step_ == 0 || std::fabs(route_.steps[step_ - 1].top - feet(h)) > 2) return nullptr;
    double landed = route_.steps[step_ - 1].to;
    for (const Goal& g : kGoals)
      for (mv::Instance* c : senses_.knownOf(g.kind))
        if (std::fabs(c->y + g.feet - feet(h)) <= 2 && c->x >= landed && c->x < h.x && !h.touching(*c)) return c;
    return nullptr;
  }

  // ---- the play ----
  void decide(mv::game::Miravela& h) {
    auto& s = g_.state();
    if (s.get("mensajesalvado") == 1 || s.get("mensajefaltanconos") == 1) {  // E closes a box
      if (tick_ % 2 == 0) press(mv::key::E);
      return;
    }
    if (!resumed_ && !resume(h)) return;
    if (retreat_ > 0 && !enemyBelow(h)) retreat_ = 0;
    if (retreat_ > 0) { --retreat_; press(retreatKey_); return; }
    bool floor = onFloor(h);
    if (dodge(h, floor && phase_ == Phase::Approach)) return;
    thrown_ = !floor && (thrown_ || h.horgrav != 0 || h.vergrav != 0);
    if (thrown_ && escape(h)) return;
    if (floor && phase_ == Phase::Approach) {
      recoverFromKnockDown(h);
      if (touchingKnown(h, "niveles_cono") || (step_ >= route_.steps.size() && touchingKnown(h, "niveles_cartel"))) {
        if (tick_ % 2 == 0) press(mv::key::E);
        return;
      }
      if (fight(h)) return;
      if (mv::Instance* c = goalMissed(h)) { walkTo(h, c->x); return; }
    }
    if (step_ >= route_.steps.size()) { walkTo(h, route_.endX); return; }
    if (phase_ == Phase::Approach) approach(h, floor);
    else fly(h, floor);
  }

  // Enemies she sees on her line: the gun or the strike when she has them, else a hop over
  // one that comes at her. True while she stands to deal with one.
  bool fight(mv::game::Miravela& h) {
    if (armed()) {
      if (mv::game::Enemy* e = enemyBehind(h)) { press(e->x > h.x ? mv::key::D : mv::key::A); return true; }
    }
    mv::game::Enemy* e = enemyInFront(h);
    if (!e) return false;
    double d = std::fabs(e->x - h.x);
    bool canStrike = armed() && d < kAtHand;
    if ((canStrike || loaded()) && !h.inAttack()) {
      if (mayFire()) {
        fire(canStrike ? mv::key::X : mv::key::Z);
        ++shotsAt_[e->id()];
      }
      return true;
    }
    if (h.inAttack() || loaded() || (armed() && d < kReloadWait)) return true;  // the clip refills
    // Nothing to fire: over one that stands in her way, on the way she goes.
    double way = wayOn(h);
    bool inTheWay = (e->x - h.x) * way > 0 && e->dir * way <= 0;
    if (d < kHopAt && inTheWay) {
      press(mv::key::W);
      press(way > 0 ? mv::key::D : mv::key::A);
      return true;
    }
    return false;
  }

  // Thrown up by a blow with its enemy still at hand: over it, before it strikes again.
  bool escape(const mv::game::Miravela& h) {
    for (mv::game::Enemy* e : senses_.enemies()) {
      if (std::fabs(e->x - h.x) >= kAtHand || enemyFeet(*e) < feet(h)) continue;
      if (h.jumps > 0 && h.vsp >= 0) press(mv::key::W);
      press(e->x > h.x ? mv::key::D : mv::key::A);
      return true;
    }
    return false;
  }

  // The way the route takes her from here: 1 right, -1 left.
  double wayOn(const mv::game::Miravela& h) const {
    if (step_ >= route_.steps.size()) return route_.endX >= h.x ? 1 : -1;
    const RouteStep& st = route_.steps[step_];
    double next = phase_ == Phase::Approach && !retry_ && std::fabs(h.x - (aimed_ ? aim_ : st.from)) > kArrive ? (aimed_ ? aim_ : st.from) : st.to;
    return next >= h.x ? 1 : -1;
  }

  // Taken over mid-room, or thrown: on from the last leg that lands where she stands.
  bool resume(const mv::game::Miravela& h) {
    if (!onFloor(h)) return false;
    resumed_ = true;
    std::optional<std::size_t> next = legAfterLandingAt(route_, feet(h), h.x, kLandingInset);
    if (!next) return true;
    step_ = *next;
    retry_ = false;
    aimed_ = false;
    return true;
  }
  void recoverFromKnockDown(const mv::game::Miravela& h) {
    if (step_ == 0) return;
    const RouteStep& last = route_.steps[step_ - 1];
    bool thrownBack = h.x < last.to - kLandingInset;
    if (std::fabs(last.top - feet(h)) < kSameFloor && !thrownBack) return;
    resume(h);
  }

  // To the take-off point she aims for (the route's, missed by a little), then up.
  void approach(mv::game::Miravela& h, bool floor) {
    if (!floor || h.inAttack()) return;
    const RouteStep& st = route_.steps[step_];
    if (!aimed_) {
      aim_ = st.from + rng_.range(-player::kTakeOffSpread, player::kTakeOffSpread);
      aimed_ = true;
    }
    double from = retry_ ? h.x : aim_;
    bool guarded = landingGuarded(st) && waited_ < kMaxWait;
    if (standBack_ && guarded) {  // back from the edge until the guard has gone
      ++waited_;
      if (mv::game::Enemy* below = enemyBelow(h)) press(below->x > h.x ? mv::key::A : mv::key::D);
      return;
    }
    standBack_ = false;
    if (std::fabs(h.x - from) > kArrive) {
      walkTo(h, from);
      if (blocked(h)) retry_ = true;  // knocked behind a wall: over it from here
      return;
    }
    mv::game::Enemy* below = enemyBelow(h);
    if (below && deadly(*below)) {  // off the perch
      retreat_ = kRetreatFrames;
      retreatKey_ = below->x > h.x ? mv::key::A : mv::key::D;
      return;
    }
    // She lets a patrol walk on from her landing, a step back from the edge if one reaches
    // her there.
    if (guarded) {
      ++waited_;
      standBack_ = below != nullptr;
      return;
    }
    waited_ = 0;
    phase_ = Phase::Air;
    airFrames_ = 0;
    leftGround_ = false;
    secondDue_ = -1;
    jumpsLeft_ = st.jumps;
    if (retry_ && st.top < feet(h) - 4) jumpsLeft_ = 2;
    if (jumpsLeft_ > 0) { press(mv::key::W); --jumpsLeft_; }
    walkTo(h, st.to);
  }

  // In the air, or walking off: towards the landing, the second jump at the top of the first
  // and a little late.
  void fly(mv::game::Miravela& h, bool floor) {
    const RouteStep& st = route_.steps[step_];
    ++airFrames_;
    if (!floor) leftGround_ = true;
    walkTo(h, st.to);
    if (jumpsLeft_ > 0 && airFrames_ > kMinRise && h.vsp >= -1 && secondDue_ < 0)
      secondDue_ = airFrames_ + rng_.wholeBelow(player::kSecondJumpLateMost + 1);
    if (jumpsLeft_ > 0 && secondDue_ >= 0 && airFrames_ >= secondDue_) {
      press(mv::key::W);
      --jumpsLeft_;
      secondDue_ = -1;
    }
    if (!floor) return;
    bool there = std::fabs(h.x - st.to) <= kArrive;
    if (std::fabs(feet(h) - st.top) <= 2 && (leftGround_ || there)) {
      phase_ = Phase::Approach;
      ++step_;
      retry_ = false;
      aimed_ = false;
    } else if (leftGround_ || there || airFrames_ > kMaxWalk) {
      phase_ = Phase::Approach;  // down somewhere else: up again from here
      retry_ = true;
    }
  }

  // An enemy two of whose blows would end her.
  bool deadly(const mv::game::Enemy& e) const { return 2 * e.dmg >= reserve(); }

  bool blocked(const mv::game::Miravela& h) {
    stillFrames_ = std::fabs(h.x - lastX_) < 0.5 ? stillFrames_ + 1 : 0;
    lastX_ = h.x;
    return stillFrames_ > kStuckFrames;
  }

  mvtest::HeadlessGame& g_;
  Senses senses_;
  mv::Random rng_;
  Route route_;
  std::size_t step_ = 0;
  bool resumed_ = false;
  Phase phase_ = Phase::Approach;
  bool aimed_ = false;
  double aim_ = 0;            // the take-off point she aims for on this leg
  int airFrames_ = 0, jumpsLeft_ = 0;
  int secondDue_ = -1;        // the air frame her second jump comes at, -1 before the top
  bool retry_ = false, leftGround_ = false;
  bool thrown_ = false;       // in the air from a blow's knock-back
  bool standBack_ = false;    // back from the edge while a guard below keeps her landing
  int waited_ = 0;
  int retreat_ = 0, retreatKey_ = 0;
  double lastX_ = 0;
  int stillFrames_ = 0;
  std::map<uint64_t, int> shotsAt_;
  long tick_ = 0;
  long lastFire_ = -player::kFireEvery;
};

}  // namespace content
