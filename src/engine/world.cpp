#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/numbers.h"

namespace mv {

namespace {

constexpr double kGridCell = 256;  // px, side of a collision-grid cell
// 4096 cells of 256 px cover 1048576 px. What lies beyond shares the last cell, which makes
// queries there slower but misses nothing, as inserts and queries clamp alike.
constexpr int kMaxGridCells = 4096;  // cells on a side at most, whatever the room's size
constexpr double kPi = 3.14159265358979323846;

// Takes the place of a missing audio device, so callers of audio() need no null check. Nothing is
// ever reported as playing, and emitters still get distinct ids, starting at 1.
class NullAudio : public Audio {
 public:
  void play(int) override {}
  void playFrom(int, double) override {}
  void stop(int) override {}
  void stopAll() override {}
  bool playing(int) const override { return false; }
  double length(int) const override { return 0; }
  int emitterCreate() override { return ++next_; }
  void emitterMove(int, double, double) override {}
  void emitterPlay(int, int) override {}
  void emitterFree(int) override {}
  void listenerMove(double, double) override {}
  void tick() override {}

 private:
  int next_ = 0;
};

class NullServices : public Services {
 public:
  bool available() const override { return false; }
  bool loggedIn() const override { return false; }
  void login() override {}
  void postAchievement(int, double) override {}
  void postScore(int, int64_t) override {}
  void showAchievements() override {}
  void showLeaderboards() override {}
};

NullRenderer gNullRenderer;
NullAudio gNullAudio;
NullServices gNullServices;

// Packs cx into the high 32 bits and cy into the low ones: (1, 2) gives 4294967298. Going through
// uint32_t keeps the sign bits of a negative cy out of the high half.
int64_t cellKey(int cx, int cy) { return (int64_t(cx) << 32) ^ int64_t(uint32_t(cy)); }

}  // namespace

// The static instances by the cells of the room they lie on. Only the room's own cells exist:
// a box reaching past the room's edge is kept in (and looked for in) the edge cells, so no
// box, however large or far, makes a query visit more cells than the room has.
struct World::Grid {
  std::unordered_map<int64_t, std::vector<Instance*>> cells;
  int lastX = 0, lastY = 0;  // the room's last cell on each axis
  uint64_t visits = 0;       // cells visited, for tests
  // A 1280 x 720 room needs 5 x 3 cells, so lastX is 4 and lastY is 2. The lower bound of 1 leaves
  // one cell even for a room of no size. Cells already filled are not moved, so this must run
  // before the room's instances are inserted.
  void fit(double width, double height) {
    lastX = std::clamp(toInt(std::ceil(width / kGridCell)), 1, kMaxGridCells) - 1;
    lastY = std::clamp(toInt(std::ceil(height / kGridCell)), 1, kMaxGridCells) - 1;
  }
  int cell(double v, int last) const { return std::clamp(toInt(std::floor(v / kGridCell)), 0, last); }
  template <class Fn>
  void forCells(const Box& b, Fn&& fn) {
    // x2 and y2 lie outside the box, yet their cells are included: a box ending exactly at 256
    // also visits cell 1. That costs a visit but loses no hit, and two overlapping boxes share at
    // least one cell.
    int cx1 = cell(b.x1, lastX), cx2 = cell(b.x2, lastX);
    int cy1 = cell(b.y1, lastY), cy2 = cell(b.y2, lastY);
    for (int cx = cx1; cx <= cx2; ++cx)
      for (int cy = cy1; cy <= cy2; ++cy) {
        ++visits;
        fn(cellKey(cx, cy));
      }
  }
  void insert(Instance* inst, const Box& b) {
    forCells(b, [&](int64_t k) { cells[k].push_back(inst); });
  }
  void remove(Instance* inst) {
    for (auto& [k, v] : cells) v.erase(std::remove(v.begin(), v.end(), inst), v.end());
  }
};

World::World(Platform platform, std::string saveDir, uint64_t seed)
    : rng(seed), platform_(platform), saveDir_(std::move(saveDir)), grid_(std::make_unique<Grid>()) {
  if (!platform_.renderer) platform_.renderer = &gNullRenderer;
  if (!platform_.audio) platform_.audio = &gNullAudio;
  if (!platform_.services) platform_.services = &gNullServices;
  save_.setPath(saveDir_.empty() ? std::string("saveData.ini") : saveDir_ + "/saveData.ini");
  KindRegistry& reg = KindRegistry::global();
  // Kind numbers index byKind_ directly, so the registry has to be final before the vector is
  // sized by its count.
  if (!reg.finalized()) reg.finalize();
  byKind_.resize(size_t(reg.count()));
}

World::~World() {
  // Free without game effects (shutdown() is the clean way out).
  order_.clear();
  pending_.clear();
  drawList_.clear();
  owned_.clear();
}

// ---------------------------------------------------------------- rooms

void World::defineRoom(RoomData room) {
  // The name is copied first because the room is moved from in the next statement. Defining the
  // same name again replaces the earlier room.
  std::string name = room.name;
  definedRooms_[name] = std::move(room);
}

bool World::startRoom(std::string_view name) {
  if (inFrame_) {  // called from an event: the room may not vanish under its handler
    gotoRoom(name);
    return true;
  }
  if (auto it = definedRooms_.find(std::string(name)); it != definedRooms_.end()) {
    RoomData copy = it->second;  // the room may be defined again while it starts
    return startRoom(copy);
  }
  // The file is read into a local before clearRoom runs, which is what leaves the current room
  // untouched when loading fails.
  RoomData data;
  std::string error;
  if (!loadRoomFile(assets().roomPath(name), &data, &error)) {
    refuseRoom(name, error);
    return false;
  }
  // A file without a name takes the one asked for, so roomName() and the room-start hook lookup
  // have something to go by.
  if (data.name.empty()) data.name = std::string(name);
  clearRoom();
  enterRoom(data);
  return true;
}

bool World::startRoom(const RoomData& room) {
  if (inFrame_) {
    // gotoRoom carries only a name, so the data is stored under that name for startRoom to find at
    // the end of the frame.
    defineRoom(room);
    gotoRoom(room.name);
    return true;
  }
  clearRoom();
  enterRoom(room);
  return true;
}

// The last request made in a frame wins. One made between frames is applied at the end of the next
// frame.
void World::gotoRoom(std::string_view name) { pendingRoom_ = std::string(name); }

// A room the game needs and cannot load is a broken installation: said once, and the game
// is asked to end (the program then stores what is pending and exits with a failure).
void World::refuseRoom(std::string_view name, const std::string& error) {
  if (roomError_.empty()) {
    roomError_ = "cannot load room " + std::string(name) + ": " + error;
    std::fprintf(stderr, "miravela: %s\n", roomError_.c_str());
  }
  quitRequested = true;
}

// The first layer with the name wins. The pointer leads into the layers vector, so adding or
// removing layers or changing rooms can invalidate it.
BackgroundLayer* World::layer(std::string_view name) {
  for (auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

void World::clearRoom() {
  // A copy is walked because a room-end handler may create instances and so grow pending_. Those
  // latecomers get no room-end call and are freed with the rest.
  std::vector<Instance*> everyone = order_;
  everyone.insert(everyone.end(), pending_.begin(), pending_.end());
  for (Instance* i : everyone)
    if (i->alive_) i->onRoomEnd();
  // The lists of raw pointers are emptied before owned_ frees what they point to.
  order_.clear();
  pending_.clear();
  for (auto& v : byKind_) v.clear();
  byId_.clear();
  grid_->cells.clear();
  drawList_.clear();
  owned_.clear();
  layers.clear();
  view = View{};
}

void World::enterRoom(const RoomData& room) {
  room_ = room;
  room_.instances.clear();
  grid_->fit(room.width, room.height);
  backgroundColor = room.background;
  layers = room.layers;
  drawnLayers_.clear();
  drawnView_ = {};
  view = View{};
  view.x = room.viewX;
  view.y = room.viewY;
  if (!room.followKind.empty()) view.followKind = kindId(room.followKind);
  for (const auto& p : room.instances) {
    int k = kindId(p.kind);
    if (k < 0) {
      std::fprintf(stderr, "miravela: room %s places unknown kind %s\n", room.name.c_str(), p.kind.c_str());
      continue;
    }
    spawn(k, p.x, p.y, &p);
  }
  if (const auto* hook = KindRegistry::global().roomStart(room.name)) (*hook)(*this);
  joinPending();
  followView();
}

// ---------------------------------------------------------------- instances

Instance* World::create(std::string_view kind, double x, double y) {
  int k = kindId(kind);
  if (k < 0) {
    std::fprintf(stderr, "miravela: cannot create unknown kind %.*s\n", int(kind.size()), kind.data());
    return nullptr;
  }
  return create(k, x, y);
}

Instance* World::create(int k, double x, double y) {
  if (k < 0 || k >= KindRegistry::global().count()) return nullptr;
  return spawn(k, x, y, nullptr);
}

// Makes an instance of kind k with its kind's defaults (and the room file's scale, depth and
// picture for a placed one) and runs its create event at once. It takes part in events from the
// next event of the frame on.
Instance* World::spawn(int k, double x, double y, const PlacedInstance* placed) {
  const KindInfo& info = KindRegistry::global().info(k);
  std::unique_ptr<Instance> inst = info.make ? info.make() : std::make_unique<Instance>();
  Instance* raw = inst.get();
  raw->world_ = this;
  raw->kind_ = k;
  // Ids keep growing across rooms and are not reused, so an id kept after its instance is gone
  // finds nothing instead of a stranger.
  raw->id_ = nextId_++;
  raw->x = raw->xstart = raw->xprevious = x;
  raw->y = raw->ystart = raw->yprevious = y;
  raw->sprite = placed && placed->sprite >= 0 ? placed->sprite : info.sprite;
  if (const SpriteInfo* s = spriteInfo(raw->sprite)) raw->frameSpeed = s->speed;
  raw->mask = info.mask;
  raw->depth = info.depth;
  if (placed) {
    raw->xscale = placed->xscale;
    raw->yscale = placed->yscale;
    if (placed->hasDepth) raw->depth = placed->depth;
  }
  // Registered before onCreate, so the create event can already find this instance through byId,
  // first or count.
  owned_.push_back(std::move(inst));
  byKind_[size_t(k)].push_back(raw);
  byId_[raw->id_] = raw;
  pending_.push_back(raw);
  raw->onCreate();
  // Indexed after onCreate, to use the position and shape the create event left. The cells are not
  // updated later, so a static instance must stay within them to be found. One destroyed in its
  // own create event is left out, though its pointer is still returned.
  if (info.isStatic && raw->alive_) gridInsert(raw);
  return raw;
}

void World::gridInsert(Instance* inst) {
  Box b;
  if (!inst->box(&b)) {
    // A static instance without a shape right now (a one-way floor that is open): index it
    // by the shape its kind gives it.
    const KindInfo& info = KindRegistry::global().info(inst->kind_);
    // The mask is changed just long enough to measure the box. Queries call box() again, so the
    // instance still cannot be hit until it has a shape of its own. With no shape from the kind
    // either, it stays out of the grid and collideBox won't find it.
    int saved = inst->mask;
    inst->mask = info.mask >= 0 ? info.mask : info.sprite;
    bool ok = inst->box(&b);
    inst->mask = saved;
    if (!ok) return;
  }
  grid_->insert(inst, b);
}

void World::destroyInstance(Instance* inst) {
  if (!inst->alive_) return;
  // Marked dead before onDestroy, so a handler that destroys the same instance again returns at
  // once. The memory stays until freeRemoved, which keeps pointers in running loops valid.
  inst->alive_ = false;
  removedThisFrame_ = true;
  inst->onDestroy();
}

void World::insertSorted(Instance* inst) {
  int p = KindRegistry::global().info(inst->kind_).priority;
  // Keeps order_ sorted by priority, then id. Into (0,1), (0,4), (5,2) a new (0,6) goes third,
  // ahead of the higher priority number.
  auto it = std::upper_bound(order_.begin(), order_.end(), std::make_pair(p, inst->id_),
                             [](const std::pair<int, uint64_t>& v, const Instance* b) {
                               int bp = KindRegistry::global().info(b->kind_).priority;
                               return v.first != bp ? v.first < bp : v.second < b->id_;
                             });
  order_.insert(it, inst);
}

void World::joinPending() {
  while (!pending_.empty()) {
    std::vector<Instance*> batch;
    batch.swap(pending_);
    for (Instance* i : batch) {
      // drawGui compares this count with the one taken at the last sort, to notice that the
      // drawing list lacks newcomers.
      ++joins_;
      i->joined_ = true;
      insertSorted(i);
    }
  }
}

// Instances created by fn wait in pending_, so order_ does not change under the loop. One killed
// by an earlier instance in the same event is skipped, and newcomers join only after the pass.
template <class Fn>
void World::eachJoined(Fn&& fn) {
  for (size_t i = 0; i < order_.size(); ++i) {
    Instance* inst = order_[i];
    if (inst->alive_) fn(*inst);
  }
  joinPending();
}

int World::count(int k) const {
  if (k < 0) return 0;
  int n = 0;
  for (int d : KindRegistry::global().info(k).self_and_descendants)
    for (Instance* i : byKind_[size_t(d)]) n += i->alive_ ? 1 : 0;
  return n;
}
int World::count(std::string_view kind) const { return count(kindId(kind)); }

Instance* World::first(int k) const {
  if (k < 0) return nullptr;
  Instance* best = nullptr;
  for (int d : KindRegistry::global().info(k).self_and_descendants)
    for (Instance* i : byKind_[size_t(d)])
      if (i->alive_) {
        if (!best || i->id_ < best->id_) best = i;
        // Each kind's list is in id order, since spawn appends with growing ids, so its first
        // living entry is its oldest. Only these candidates need comparing across the descendant
        // kinds.
        break;
      }
  return best;
}
Instance* World::first(std::string_view kind) const { return first(kindId(kind)); }

// Returns a snapshot in creation order, so the caller may create or destroy instances while
// walking it. Within a frame the entries stay readable until its end, but may have died in the
// meantime.
std::vector<Instance*> World::all(int k) const {
  std::vector<Instance*> out;
  if (k < 0) return out;
  for (int d : KindRegistry::global().info(k).self_and_descendants)
    for (Instance* i : byKind_[size_t(d)])
      if (i->alive_) out.push_back(i);
  std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->id_ < b->id_; });
  return out;
}
std::vector<Instance*> World::all(std::string_view kind) const { return all(kindId(kind)); }

Instance* World::byId(uint64_t id) const {
  auto it = byId_.find(id);
  // Dead instances stay in the map until freeRemoved, hence the alive check.
  return (it != byId_.end() && it->second->alive_) ? it->second : nullptr;
}

int World::instanceCount() const {
  int n = 0;
  for (auto& i : owned_) n += i->alive_ ? 1 : 0;
  return n;
}

std::vector<std::pair<std::string, int>> World::kindCounts() const {
  std::vector<std::pair<std::string, int>> out;
  const KindRegistry& reg = KindRegistry::global();
  for (int k = 0; k < reg.count(); ++k) {
    int n = 0;
    for (Instance* i : byKind_[size_t(k)]) n += i->alive_ ? 1 : 0;
    if (n) out.emplace_back(reg.info(k).name, n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// ---------------------------------------------------------------- collision

Instance* World::collideBox(const Box& box, int k, const Instance* except) const {
  if (k < 0) return nullptr;
  const KindRegistry& reg = KindRegistry::global();
  const KindInfo& info = reg.info(k);
  // The overlapping instance with the lowest id wins, so the answer does not depend on the order
  // in which kinds or cells are visited.
  Instance* best = nullptr;
  bool anyStatic = false;
  Box other;
  for (int d : info.self_and_descendants) {
    if (reg.info(d).isStatic) {
      anyStatic = true;
      // Static kinds are looked up through the grid below instead of being walked one by one.
      continue;
    }
    for (Instance* i : byKind_[size_t(d)]) {
      if (!i->alive_ || i == except || (best && i->id_ > best->id_)) continue;
      if (i->box(&other) && other.overlaps(box)) best = i;
    }
  }
  if (anyStatic) {
    // An instance spanning several cells turns up once per cell. Marking it with this query's
    // number makes it tested only once.
    ++stamp_;
    grid_->forCells(box, [&](int64_t key) {
      auto it = grid_->cells.find(key);
      // find, unlike the [] operator, leaves no empty entries behind for cells that hold nothing.
      if (it == grid_->cells.end()) return;
      for (Instance* i : it->second) {
        if (i->queryStamp_ == stamp_) continue;
        i->queryStamp_ = stamp_;
        if (!i->alive_ || i == except || (best && i->id_ > best->id_)) continue;
        // A cell mixes static instances of all kinds, so the kind has to be checked here.
        if (!reg.isA(i->kind_, k)) continue;
        if (i->box(&other) && other.overlaps(box)) best = i;
      }
    });
  }
  return best;
}

Instance* World::collidePoint(double px, double py, int k) const {
  // A box of zero width would miss a shape whose left edge is exactly at px. One representable
  // step of width gives the same half-open test as Box::contains: for [10, 20), 10 hits and 20
  // does not.
  Box b{px, py, std::nextafter(px, px + 1), std::nextafter(py, py + 1)};
  return collideBox(b, k, nullptr);
}

// ---------------------------------------------------------------- the frame

void World::frame() {
  // Until this is cleared, startRoom only records a request, so no handler loses its own instance
  // while it runs.
  inFrame_ = true;
  input.beginFrame();
  joinPending();  // instances made between frames (start-up code, tests)
  // Taken before any event, so xprevious and yprevious hold the position at the start of the
  // frame.
  for (Instance* i : order_) {
    i->xprevious = i->x;
    i->yprevious = i->y;
  }
  runTimers();
  runInput();
  runPointer();
  eachJoined([](Instance& i) { i.onStep(); });
  runMovement();
  runAnimation();
  eachJoined([](Instance& i) { i.onEndStep(); });
  followView();
  drawRoom();
  drawGui();
  freeRemoved();
  // Must be cleared before startRoom below, which would otherwise just ask for the room again.
  inFrame_ = false;
  if (!pendingRoom_.empty()) {
    std::string next;
    // Emptied before the room starts, so a gotoRoom made while it starts is kept for the end of
    // the next frame.
    next.swap(pendingRoom_);
    startRoom(next);
  }
  audio().tick();
  ++frameNumber_;
}

// Every running timer counts down first; then the timers that reached 0 fire, instance by
// instance. A timer set while they fire (by any instance) starts counting in the next frame,
// so it fires after exactly the frames it was given; one that is set again or stopped before
// its turn does not fire.
void World::runTimers() {
  bool any = false;
  for (Instance* inst : order_) {
    if (!inst->alive_) continue;
    for (int t = 0; t < kTimerCount; ++t) {
      int& left = inst->timers[size_t(t)];
      // Zero and negative values both mean a timer that is not running.
      if (left <= 0) continue;
      if (--left == 0) {
        // Timer t is bit t, so timer 3 sets 8. The mask has 16 bits, so timer numbers must stay
        // below 16.
        inst->timerDue_ |= uint16_t(1u << t);
        any = true;
      }
    }
  }
  if (!any) return;
  eachJoined([](Instance& inst) {
    for (int t = 0; t < kTimerCount && inst.alive() && inst.timerDue_; ++t) {
      uint16_t bit = uint16_t(1u << t);
      if (!(inst.timerDue_ & bit)) continue;
      inst.timerDue_ &= uint16_t(~bit);
      // An earlier handler may have set this timer again; any value but 0 means the old firing is
      // off.
      if (inst.timers[size_t(t)] == 0) inst.onTimer(t);
    }
  });
}

void World::runInput() {
  for (int code = 0; code < key::Count; ++code) {
    if (!input.pressed(code)) continue;
    // Each pressed key is a full pass in code order, so Left (37) reaches all instances before Z
    // (90). An instance created for one key can already receive the next.
    eachJoined([code](Instance& i) { i.onKeyPressed(code); });
  }
}

void World::runPointer() {
  const KindRegistry& reg = KindRegistry::global();
  double gx = input.pointerX(), gy = input.pointerY();
  // A press on a touch region of the interface layer, or on an interface-layer instance that
  // takes the pointer (a panel drawn over the room), belongs to the interface layer alone.
  bool onControl = input.onRegion(gx, gy);
  // Settled before any pointer event runs, so a handler that closes a panel does not let the same
  // press through to the room.
  for (size_t n = 0; n < order_.size() && !onControl; ++n) {
    const Instance& i = *order_[n];
    const KindInfo& info = reg.info(i.kind_);
    onControl = i.alive_ && info.gui && info.pointer && i.containsPoint(gx, gy);
  }
  eachJoined([&](Instance& i) {
    const KindInfo& info = reg.info(i.kind_);
    if (!info.pointer) return;
    // The pointer is in interface coordinates, and the view's corner is added for room instances:
    // pointer 100 with the view at 300 tests 400.
    bool over = info.gui ? i.containsPoint(gx, gy) : (!onControl && i.containsPoint(gx + view.x, gy + view.y));
    if (over && input.pointerPressed()) i.onPointerPressed();
    // The press handler may have destroyed the instance, so alive_ is checked again before each
    // further event.
    if (i.alive_ && over && input.pointerReleased()) i.onPointerReleased();
    if (i.alive_ && i.pointerOver_ && !over) i.onPointerLeft();
    i.pointerOver_ = over;
  });
}

void World::runMovement() {
  eachJoined([](Instance& i) {
    if (i.speed == 0) return;
    double rad = i.direction * kPi / 180.0;
    i.x += i.speed * std::cos(rad);
    // Directions are in degrees and y grows downwards, so direction 90 with speed 4 lowers y by 4.
    i.y -= i.speed * std::sin(rad);
  });
}

void World::runAnimation() {
  eachJoined([](Instance& i) {
    const SpriteInfo* s = spriteInfo(i.sprite);
    if (!s) return;
    double n = s->frames;
    i.frame += i.frameSpeed;
    if (i.frameSpeed > 0 && approxGe(i.frame, n)) {
      // Takes off whole cycles: with 4 frames, 9.5 becomes 1.5. The tolerance lets ten steps of
      // 0.1 count as 1, and the outer max turns a tiny negative remainder into 0. The end event
      // fires once, however many cycles were passed.
      i.frame = std::max(0.0, i.frame - n * std::max(1.0, std::floor(i.frame / n + 1e-9)));
      if (approxEq(i.frame, 0)) i.frame = 0;
      i.onAnimationEnd();
    } else if (i.frameSpeed < 0 && i.frame < 0) {
      i.frame += n;
      i.onAnimationEnd();
    }
  });
}

void World::viewFollow(const Instance* target) {
  view.follow = target ? target->id() : 0;
  // Dropping the kind as well means the view stays put when this target dies, instead of moving to
  // the room's default one.
  view.followKind = -1;
}

void World::viewFix(double x, double y) {
  view.follow = 0;
  view.followKind = -1;
  // In a room narrower than the view the upper limit would be negative, below the lower one, which
  // std::clamp does not allow. The inner max pins the view to 0 instead.
  view.x = std::clamp(x, 0.0, std::max(0.0, room_.width - view.width));
  view.y = std::clamp(y, 0.0, std::max(0.0, room_.height - view.height));
}

void World::followView() {
  Instance* t = view.follow ? byId(view.follow) : nullptr;
  if (!t && view.followKind >= 0) {
    t = first(view.followKind);
    // The instance found is kept by id until it dies. While there is none, followKind stays set
    // and the search is repeated on the next call.
    view.follow = t ? t->id() : 0;
  }
  if (!t) return;
  view.x = std::clamp(t->x - view.width / 2, 0.0, std::max(0.0, room_.width - view.width));
  view.y = std::clamp(t->y - view.height / 2, 0.0, std::max(0.0, room_.height - view.height));
}

void World::drawRoom() {
  Renderer& r = renderer();
  r.beginFrame(backgroundColor);
  r.setOffset(view.x, view.y);
  tellViewMove(r);
  drawnLayers_.resize(layers.size(), {0, 0, false});
  for (size_t n = 0; n < layers.size(); ++n) {
    const BackgroundLayer& l = layers[n];
    DrawnAt& was = drawnLayers_[n];
    Renderer::Motion m{was.known ? l.x - was.x : 0, was.known ? l.y - was.y : 0, l.tileX, l.tileY};
    was = {l.x, l.y, true};
    const SpriteInfo* s = spriteInfo(l.sprite);
    if (!l.visible || !s || s->width <= 0 || s->height <= 0) continue;
    r.drawingMoved(m);
    double w = s->width, h = s->height;
    double x0 = l.x, y0 = l.y, x1 = l.x, y1 = l.y;
    if (l.tileX) {
      x0 = l.x - std::ceil((l.x - view.x) / w) * w;
      x1 = view.x + view.width;
    }
    if (l.tileY) {
      y0 = l.y - std::ceil((l.y - view.y) / h) * h;
      y1 = view.y + view.height;
    }
    for (double ty = y0; ty <= y1; ty += h) {
      for (double tx = x0; tx <= x1; tx += w) {
        r.sprite(l.sprite, 0, tx + s->originX, ty + s->originY, 1, 1, 0, kWhite, l.alpha);
        if (!l.tileX) break;
      }
      if (!l.tileY) break;
    }
  }
  sortForDrawing();
  const KindRegistry& reg = KindRegistry::global();
  for (Instance* i : drawList_) {
    if (!i->alive_ || !i->visible) continue;
    // A kind drawn where the view is stands still on the screen: it moves with the view.
    r.drawingMoved(reg.info(i->kind_).onView ? viewMove_ : moveOf(*i));
    i->onDraw();
  }
  joinPending();
}

// The view's move since the last drawn frame; none in the first frame of a room.
void World::tellViewMove(Renderer& r) {
  viewMove_ = {drawnView_.known ? view.x - drawnView_.x : 0, drawnView_.known ? view.y - drawnView_.y : 0};
  drawnView_ = {view.x, view.y, true};
  r.viewMoved(viewMove_.dx, viewMove_.dy);
}

Renderer::Motion World::moveOf(const Instance& i) { return {i.x - i.xprevious, i.y - i.yprevious}; }

// Larger depth first; equal depths in event order. The interface layer reuses the room's
// list unless instances joined or depths changed while the room was drawn.
void World::sortForDrawing() {
  drawList_.clear();
  for (Instance* i : order_)
    if (i->alive_ && i->visible) drawList_.push_back(i);
  std::stable_sort(drawList_.begin(), drawList_.end(), [](Instance* a, Instance* b) { return a->depth > b->depth; });
  drawListJoins_ = joins_;
}

void World::drawGui() {
  Renderer& r = renderer();
  r.beginGui();
  bool stillSorted = drawListJoins_ == joins_ &&
                     std::is_sorted(drawList_.begin(), drawList_.end(),
                                    [](Instance* a, Instance* b) { return a->depth > b->depth; });
  if (!stillSorted) sortForDrawing();
  // The interface layer does not scroll: only its own instances move on it.
  const KindRegistry& reg = KindRegistry::global();
  for (Instance* i : drawList_) {
    if (!i->alive_ || !i->visible) continue;
    r.drawingMoved(reg.info(i->kind_).gui ? moveOf(*i) : Renderer::Motion{});
    i->onDrawGui();
  }
  joinPending();
  r.endFrame();
}

void World::freeRemoved() {
  if (!removedThisFrame_) return;
  removedThisFrame_ = false;
  auto dead = [](Instance* i) { return !i->alive_; };
  order_.erase(std::remove_if(order_.begin(), order_.end(), dead), order_.end());
  for (auto& v : byKind_) v.erase(std::remove_if(v.begin(), v.end(), dead), v.end());
  bool anyStatic = false;
  for (auto& o : owned_)
    if (!o->alive_) {
      byId_.erase(o->id_);
      if (KindRegistry::global().info(o->kind_).isStatic) anyStatic = true;
    }
  // Sweeping all filled cells is only worth it when a static instance died, as no others are in
  // the grid.
  if (anyStatic)
    for (auto& [k, v] : grid_->cells) v.erase(std::remove_if(v.begin(), v.end(), dead), v.end());
  // Freed last, because the sweeps above read alive_ through the raw pointers. drawList_ may still
  // hold freed ones, but drawRoom rebuilds it before reading it.
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [](const std::unique_ptr<Instance>& i) { return !i->alive_; }),
               owned_.end());
}

uint64_t World::gridVisits() const { return grid_->visits; }

// Call it between frames: unlike startRoom it does not wait for the frame to end, and clearRoom
// frees the instances at once.
void World::shutdown() {
  clearRoom();
  room_ = RoomData{};
}

}  // namespace mv
