// A player for the content tests: enters a level from the map with key Z, then plays it
// with the keys a player would press, steering by what it sees (her position, the cones,
// coins, sign and enemies) along the route the generator recorded beside the room.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/types.h"
#include "game/core/state.h"
#include "game/level/enemy.h"
#include "game/level/miravela.h"
#include "support/headless_game.h"

namespace content {

struct RouteStep { double from = 0, to = 0, top = 0; int jumps = 0; };
struct Route { std::vector<RouteStep> steps; double endX = 0; };

inline Route loadRoute(const std::string& room) {
  Route r;
  std::ifstream in(std::string(MV_SOURCE_DIR) + "/assets/rooms/routes/" + room + ".json");
  if (!in) return r;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return r;
  for (const auto& s : j["steps"]) r.steps.push_back({s["from"], s["to"], s["top"], s["jumps"]});
  r.endX = j["end"][0];
  return r;
}

// The leg after the last one that lands on the floor whose top is `feet`, at or behind x
// (a leg lands no further than `inset` inside its floor): where a player taken over, or
// thrown, in the middle of a room goes on from; none when no leg lands there.
inline std::optional<std::size_t> legAfterLandingAt(const Route& r, double feet, double x, double inset) {
  constexpr double kSameTop = 2;
  for (std::size_t i = r.steps.size(); i-- > 0;) {
    const RouteStep& st = r.steps[i];
    if (std::fabs(st.top - feet) <= kSameTop && st.to <= x + inset) return i + 1;
  }
  return std::nullopt;
}

class Bot {
 public:
  explicit Bot(mvtest::HeadlessGame& g) : g_(g) {}

  // A character who survives the bot's clumsiness, with the gun once level 40 is behind
  // her: the rooms are under test here, not the balance.
  void makeSturdy(int level) {
    constexpr double kPlenty = 1e9;
    constexpr int kGunLevel = 40;
    auto& s = g_.state();
    for (const char* k : {"maxsalud", "maxescudo", "basearma", "basemelee"}) s.set(k, kPlenty);
    if (level > kGunLevel) s.set("nivel040", 1);
  }

  // On the map with `site` selected, key Z: true once the site's room has started.
  bool travel(int site, const std::string& room) {
    release();  // a key still down from the last level would not press again
    if (!g_.w().startRoom("room_mapa")) return false;
    g_.state().set("mapaseleccionado", site);
    g_.run(2);
    g_.tapKey(mv::key::Z);
    for (int i = 0; i < 5 && g_.w().roomName() != room; ++i) g_.run(1);
    return g_.w().roomName() == room;
  }

  // Plays until the game is back on the map; false when it gives up or she dies.
  bool playLevel(const std::string& room, int maxFrames) {
    route_ = loadRoute(room);
    step_ = 0;
    resumed_ = false;
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (g_.w().roomName() == "room_mapa") return g_.state().get("muerte") == 0;
      if (g_.state().get("muerte") != 0) { failure = "she died at step " + std::to_string(step_) + where(); return false; }
      mv::game::Miravela* h = mv::game::findHeroine(g_.w());
      if (!h) { failure = "no heroine"; return false; }
      decide(*h);
      if (tracing(room)) trace(frame, *h);
      g_.run(1);
    }
    failure = "out of time at step " + std::to_string(step_) + " of " + std::to_string(route_.steps.size()) + where();
    return false;
  }

  // Wave rooms: stands and shoots whatever comes, turning to face it.
  bool playWaves(int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (g_.w().roomName() == "room_mapa") return true;
      mv::game::Miravela* h = mv::game::findHeroine(g_.w());
      if (!h || g_.state().get("muerte") != 0) { failure = "she died"; return false; }
      release();
      mv::Instance* e = nearestEnemy(*h, 1e9);
      if (e) {
        double side = e->x > h->x ? 1 : -1;
        if (side != h->facing()) hold(side > 0 ? mv::key::D : mv::key::A);
        else if (std::fabs(e->x - h->x) < kShootRange && frame % 2 == 0) press(mv::key::Z);
      }
      g_.run(1);
      release();
    }
    failure = "out of time";
    return false;
  }

  std::string failure;

 private:
  static constexpr double kArrive = 6;        // close enough to a take-off point
  static constexpr double kLandingInset = 64;  // a leg lands no further than this inside its floor
  static constexpr double kShootRange = 640;  // shoots enemies this close
  static constexpr double kSameHeight = 90;
  static constexpr double kSameFloor = 8;
  static constexpr int kShotsPerEnemy = 4;
  static constexpr double kAtHand = 110;     // an enemy this near can hurt her
  static constexpr double kOverlap = 12;     // an enemy this far behind her is still in her strike (its box
                                             // reaches the strike box, 5 px before her, from no further)
  static constexpr double kKnifeDodge = 90;  // she jumps a knife this far off
  static constexpr double kConeFeet = 40;    // a cone's feet below its position
  static constexpr double kReloadWaitRange = 480;
  static constexpr double kGuardRange = 260;  // an enemy this near the landing point guards it
  static constexpr int kMaxWaitAtHand = 1800;  // frames she waits for one at hand of her landing
  static constexpr int kRetreatFrames = 30;  // she walks back off a perch this long
  static constexpr int kStuckFrames = 20;    // walking without moving this long, she jumps
  static constexpr double kLongLeg = 448;    // a leg this long crosses a pit at the limit of her jump
  static constexpr double kHeldFall = 5;     // there her second jump waits for this fall speed
  static constexpr int kMaxWait = 600;        // frames she waits for a guard to walk away
  static constexpr int kMaxWalk = 120;        // frames of walking before she tries again

  enum class Phase { Approach, Air };

  void release() {
    for (int k : {mv::key::A, mv::key::D, mv::key::W, mv::key::E, mv::key::Z, mv::key::X}) g_.keyUp(k);
  }
  void hold(int k) { g_.keyDown(k); }
  void press(int k) { g_.keyDown(k); }  // released before the next decision

  bool onFloor(const mv::game::Miravela& h) const {
    static const int floor = mv::kindId("suelo");
    return h.vsp >= 0 && h.placeMeeting(h.x, h.y + 1, floor);
  }
  double feet(const mv::game::Miravela& h) const { return h.y + kFeet; }

  bool touchingAny(const mv::game::Miravela& h, const char* kind) const {
    for (mv::Instance* i : g_.w().all(kind))
      if (mv::game::touchesHeroine(*i, h)) return true;
    return false;
  }

  mv::Instance* nearestEnemy(const mv::game::Miravela& h, double range) const {
    mv::Instance* best = nullptr;
    double bestD = range;
    for (const char* k : {"zombie01", "gato01", "explorador01", "ninja01", "zombie_especial", "gato_especial",
                          "explorador_especial", "ninja_especial"})
      for (mv::Instance* i : g_.w().all(k)) {
        auto* e = dynamic_cast<mv::game::Enemy*>(i);
        if (!e || e->vida <= 0 || std::fabs(e->y - h.y) > kSameHeight * 2) continue;
        double d = std::fabs(e->x - h.x);
        if (d < bestD) { bestD = d; best = i; }
      }
    return best;
  }

  // MV_TRACE=<room> prints each frame she plays in that room: her place and keys, the
  // nearest enemy's place and health.
  static bool tracing(const std::string& room) {
    const char* t = std::getenv("MV_TRACE");
    return t && room == t;
  }
  void trace(int frame, const mv::game::Miravela& h) {
    const mv::Input& in = g_.w().input;
    std::printf("frame %d step %zu %s x %.0f y %.0f keys %s%s%s%s%s%s", frame, step_, phase_ == Phase::Air ? "air" : "floor", h.x, h.y,
                in.held(mv::key::A) ? "A" : "", in.held(mv::key::D) ? "D" : "", in.held(mv::key::W) ? "W" : "",
                in.held(mv::key::Z) ? "Z" : "", in.held(mv::key::X) ? "X" : "", in.held(mv::key::E) ? "E" : "");
    std::printf(" shield %.0f health %.0f", g_.state().get("escudoactual"), g_.state().get("saludactual"));
    if (auto* e = dynamic_cast<mv::game::Enemy*>(nearestEnemy(h, 1e9)))
      std::printf(" | %s x %.0f y %.0f health %.0f", std::string(e->kindName()).c_str(), e->x, e->y, e->vida);
    std::printf("\n");
  }

  // Where she is, and the enemy nearest her.
  std::string where() {
    std::string s;
    mv::game::Miravela* h = mv::game::findHeroine(g_.w());
    if (!h) return s;
    s += " x " + std::to_string(int(h->x)) + " y " + std::to_string(int(h->y));
    if (mv::Instance* e = nearestEnemy(*h, 1e9))
      s += ", nearest enemy " + std::string(e->kindName()) + " at " + std::to_string(int(e->x)) + ", " + std::to_string(int(e->y));
    return s;
  }

  // Taken over in the middle of a room: on from the last route leg that landed where she
  // stands, rather than back over the pits behind her.
  void resume(const mv::game::Miravela& h) {
    if (!onFloor(h)) return;  // once she stands
    resumed_ = true;
    std::optional<std::size_t> next = legAfterLandingAt(route_, feet(h), h.x, kLandingInset);
    if (!next) return;
    step_ = *next;
    retry_ = false;
  }

  // Knocked off the floor the last leg landed on, or back behind it (a hit throws her): she
  // picks the route up again from the floor she stands on, as after a hand-over.
  void recoverFromKnockDown(const mv::game::Miravela& h) {
    if (step_ == 0 || phase_ != Phase::Approach || !onFloor(h)) return;
    const RouteStep& last = route_.steps[step_ - 1];
    bool thrownBack = h.x < last.to - kLandingInset;  // behind where she landed: over a wall
    if (std::fabs(last.top - feet(h)) < kSameFloor && !thrownBack) return;
    resume(h);
  }

  void decide(mv::game::Miravela& h) {
    if (!resumed_) {
      resume(h);
      if (!resumed_) { release(); return; }
    }
    release();
    if (retreat_ > 0 && !enemyAtHand(h)) retreat_ = 0;  // out of its reach: enough
    if (retreat_ > 0) { --retreat_; hold(retreatKey_); return; }
    recoverFromKnockDown(h);
    auto& s = g_.state();
    // Conversations first: E closes a box.
    if ((s.get("mensajesalvado") == 1 || s.get("mensajefaltanconos") == 1) && tick_++ % 2 == 0) { press(mv::key::E); return; }
    bool floor = onFloor(h);
    // A knife flying at her: she jumps over it.
    if (floor && phase_ == Phase::Approach && knifeComing(h)) { press(mv::key::W); return; }
    // A cone or the sign within reach: E.
    if (floor && (touchingAny(h, "niveles_cono") || (step_ >= route_.steps.size() && touchingAny(h, "niveles_cartel")))) {
      if (tick_++ % 2 == 0) press(mv::key::E);
      return;
    }
    // An enemy at hand behind her on her floor: she turns to it.
    if (floor && phase_ == Phase::Approach && armed()) {
      if (mv::Instance* e = enemyBehind(h)) { hold(e->x > h.x ? mv::key::D : mv::key::A); return; }
    }
    // An enemy ahead on her floor: a few shots, then she gives up on it.
    if (floor && phase_ == Phase::Approach) {
      mv::Instance* e = enemyAhead(h);
      if (e) {
        bool loaded = g_.state().get("municionactual") > 0;
        bool atHand = armed() && std::fabs(e->x - h.x) < kAtHand;
        if (atHand && !h.inAttack() && tick_++ % 2 == 0) { press(mv::key::X); return; }  // the strike hits harder
        if (loaded && !h.inAttack() && tick_++ % 2 == 0) { press(mv::key::Z); ++shotsAt_[e->id()]; }
        if (loaded || std::fabs(e->x - h.x) < kReloadWaitRange) return;  // stands while she deals with it
      }
    }
    // A cone on her floor that she passed in a jump: back to it.
    if (floor && phase_ == Phase::Approach) {
      if (mv::Instance* c = coneMissed(h)) { walkTo(h, c->x); return; }
    }
    if (step_ >= route_.steps.size()) {  // the last floor: to the end
      walkTo(h, route_.endX);
      return;
    }
    const RouteStep& st = route_.steps[step_];
    if (phase_ == Phase::Approach) {
      if (!floor || h.inAttack()) return;  // she neither runs nor jumps while she shoots
      double from = retry_ ? h.x : st.from;
      if (std::fabs(h.x - from) > kArrive) {
        walkTo(h, from);
        if (blocked(h)) retry_ = true;  // knocked back behind a wall: over it from here
        return;
      }
      bool atHand = landingGuarded(st, kAtHand);
      mv::Instance* below = enemyAtHand(h);
      if (atHand && below && deadly(*below)) {  // back off the perch, down the way she came
        retreat_ = kRetreatFrames;
        retreatKey_ = below->x > h.x ? mv::key::A : mv::key::D;
        return;
      }
      bool wait = atHand ? waited_ < kMaxWaitAtHand
                         : landingGuarded(st, kGuardRange) && !guardFallsToOneShot(st) && waited_ < kMaxWait;
      if (wait && !below) { ++waited_; return; }  // let the patrol walk away, longer from one at hand
      waited_ = 0;
      phase_ = Phase::Air;
      airFrames_ = 0;
      leftGround_ = false;
      jumpsLeft_ = st.jumps;
      if (retry_ && st.top < feet(h) - 4) jumpsLeft_ = 2;
      if (jumpsLeft_ > 0) { press(mv::key::W); --jumpsLeft_; }
      walkTo(h, st.to);
      return;
    }
    // In the air (or walking off): towards the landing point, the second jump at the top.
    ++airFrames_;
    if (!floor) leftGround_ = true;
    walkTo(h, st.to);
    // Over a long pit the second jump waits until she starts to fall, which carries her furthest.
    double second = st.to - st.from > kLongLeg ? kHeldFall : -1;
    if (jumpsLeft_ > 0 && airFrames_ > 2 && h.vsp >= second) { press(mv::key::W); --jumpsLeft_; }
    if (!floor) return;
    if (std::fabs(feet(h) - st.top) <= 2 && (leftGround_ || std::fabs(h.x - st.to) <= kArrive)) {
      phase_ = Phase::Approach;
      ++step_;
      retry_ = false;
    } else if (leftGround_ || std::fabs(h.x - st.to) <= kArrive || airFrames_ > kMaxWalk) {
      phase_ = Phase::Approach;  // standing somewhere else: jump again from here
      retry_ = true;
    }
  }

  // The nearest living enemy on her floor in front of her that she has not given up on.
  mv::Instance* enemyAhead(const mv::game::Miravela& h) {
    mv::Instance* best = nullptr;
    double bestD = kShootRange;
    for (mv::game::Enemy* e : livingEnemies()) {
      if (!standsAt(*e, feet(h))) continue;
      double d = (e->x - h.x) * h.facing();
      bool close = armed() && d < 2 * kAtHand;  // one at hand is fought to the end
      if (d >= -kOverlap && d < bestD && (close || shotsAt_[e->id()] < kShotsPerEnemy)) { bestD = d; best = e; }
    }
    return best;
  }

  // A thrown knife still flying that will reach her within a few frames.
  bool knifeComing(const mv::game::Miravela& h) const {
    constexpr double kPi = 3.14159265358979;
    for (mv::Instance* k : g_.w().all("kunai")) {
      if (k->speed == 0) continue;
      double vx = std::cos(k->direction * kPi / 180) * k->speed, vy = -std::sin(k->direction * kPi / 180) * k->speed;
      double dx = h.x - k->x, dy = h.y - k->y;
      double along = (dx * vx + dy * vy) / k->speed;  // px still to fly to her nearest point
      if (along > 0 && along < kKnifeDodge) return true;
    }
    return false;
  }

  // A cone not rescued yet behind her, on the floor between where the last leg landed and
  // her (passed over in a jump).
  mv::Instance* coneMissed(const mv::game::Miravela& h) const {
    if (step_ == 0 || std::fabs(route_.steps[step_ - 1].top - feet(h)) > 2) return nullptr;
    double landed = route_.steps[step_ - 1].to;
    for (mv::Instance* c : g_.w().all("niveles_cono"))
      if (std::fabs(c->y + kConeFeet - feet(h)) <= 2 && c->x >= landed && c->x < h.x && !mv::game::touchesHeroine(*c, h)) return c;
    return nullptr;
  }

  // The gun and the strike come with level 40.
  bool armed() const { return g_.state().get("nivel040") == 1; }

  mv::Instance* enemyBehind(const mv::game::Miravela& h) const {
    for (mv::game::Enemy* e : livingEnemies()) {
      double d = (e->x - h.x) * h.facing();
      if (standsAt(*e, feet(h)) && d < -kOverlap && -d < kAtHand) return e;
    }
    return nullptr;
  }

  // The level enemies still alive.
  std::vector<mv::game::Enemy*> livingEnemies() const {
    std::vector<mv::game::Enemy*> out;
    for (const char* k : {"zombie01", "gato01", "explorador01", "ninja01"})
      for (mv::Instance* i : g_.w().all(k))
        if (auto* e = dynamic_cast<mv::game::Enemy*>(i); e && e->vida > 0) out.push_back(e);
    return out;
  }
  // Whether an enemy's feet are on a floor whose top is `top`.
  static bool standsAt(const mv::Instance& e, double top) { return std::fabs(enemyFeet(e) - top) < kSameFloor; }

  static double enemyFeet(const mv::Instance& e) {
    const mv::SpriteInfo* sp = mv::spriteInfo(e.sprite);
    return sp ? e.y - sp->originY + sp->boxBottom : e.y;
  }
  // How far up from its feet an enemy reaches.
  static double enemyHeight(const mv::Instance& e) {
    const mv::SpriteInfo* sp = mv::spriteInfo(e.sprite);
    return sp ? sp->boxBottom - sp->boxTop : kSameHeight;
  }

  // An enemy below her and close enough to hurt her where she waits, out of her shots'
  // line: she goes on rather than stand in it.
  mv::Instance* enemyAtHand(const mv::game::Miravela& h) const {
    for (mv::game::Enemy* e : livingEnemies()) {
      double below = enemyFeet(*e) - feet(h);
      if (std::fabs(e->x - h.x) < kAtHand && below >= kSameFloor && below < enemyHeight(*e)) return e;
    }
    return nullptr;
  }

  // Armed and loaded, she does not wait for the guards of her landing that one shot ends (a
  // ninja), in their knives' reach, unless one is at hand of it.
  bool guardFallsToOneShot(const RouteStep& st) const {
    if (!armed() || g_.state().get("municionactual") < 1) return false;
    for (mv::game::Enemy* e : livingEnemies())
      if (standsAt(*e, st.top) && e->vida > mv::game::gunHit(g_.state())) return false;
    return true;
  }

  // An enemy two of whose blows would end her.
  bool deadly(const mv::Instance& e) const {
    auto* en = dynamic_cast<const mv::game::Enemy*>(&e);
    return en && 2 * en->dmg >= g_.state().get("escudoactual") + g_.state().get("saludactual");
  }

  // An enemy patrols the landing point's floor within `range` of where she would come down
  // (twice as far when it walks towards it).
  bool landingGuarded(const RouteStep& st, double range) const {
    for (mv::game::Enemy* e : livingEnemies()) {
      double gap = e->x - st.to;
      bool coming = e->dir * gap < 0;
      if (standsAt(*e, st.top) && std::fabs(gap) < (coming ? 2 * range : range)) return true;
    }
    return false;
  }

  // She has walked against something for a while without moving.
  bool blocked(const mv::game::Miravela& h) {
    stillFrames_ = std::fabs(h.x - lastX_) < 0.5 ? stillFrames_ + 1 : 0;
    lastX_ = h.x;
    return stillFrames_ > kStuckFrames;
  }

  void walkTo(const mv::game::Miravela& h, double x) {
    if (std::fabs(h.x - x) <= kArrive) return;
    hold(x > h.x ? mv::key::D : mv::key::A);
  }

  static constexpr double kFeet = 64;  // her feet below her position
  mvtest::HeadlessGame& g_;
  Route route_;
  std::size_t step_ = 0;
  bool resumed_ = false;
  Phase phase_ = Phase::Approach;
  int airFrames_ = 0, jumpsLeft_ = 0;
  bool retry_ = false;
  bool leftGround_ = false;
  int waited_ = 0;
  int retreat_ = 0, retreatKey_ = 0;  // frames still to walk back, and the key
  double lastX_ = 0;
  int stillFrames_ = 0;
  std::map<uint64_t, int> shotsAt_;  // shots fired at each enemy
  unsigned tick_ = 0;
};

}  // namespace content
