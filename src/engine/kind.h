// The kind registry: every entity type of the game, by the name the game gives it.
//
// Game files register their kinds at static-initialisation time:
//
//   MV_REGISTER([](mv::KindRegistry& r) {
//     r.add<Bala>({.name = "bala", .sprite = "spr_bala", .depth = -5});
//   });
//
// and rooms by the same way may register a start hook (code that runs when the room starts,
// after its placed instances have been created).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv {

class Instance;
class World;

constexpr int kMaskFollowSprite = -2;  // the collision shape is the current picture's
constexpr int kMaskNone = -1;          // no collision shape

struct KindSpec {
  std::string name;
  std::string parent;  // "" for none
  std::string sprite;  // default picture, "" for none
  // Collision picture: "" follows the current picture, "none" gives no shape,
  // otherwise a picture whose box is the shape whatever is drawn.
  std::string mask;
  double depth = 0;       // larger depth is drawn first (further back)
  int priority = 0;       // within an event, smaller priority goes first
  bool isStatic = false;  // never moves: kept in the collision grid
  bool gui = false;       // lives on the interface layer (pointer events in interface coords)
  bool pointer = false;   // receives pointer press / release / leave events
  bool onView = false;    // drawn in the room where the view is (a backdrop that stands still)
  std::function<std::unique_ptr<Instance>()> make;
};

struct KindInfo {
  int id = -1;
  std::string name;
  int parent = -1;
  int sprite = -1;
  int mask = kMaskFollowSprite;
  double depth = 0;
  int priority = 0;
  bool isStatic = false;
  bool gui = false;
  bool pointer = false;
  bool onView = false;
  std::vector<int> self_and_descendants;
  std::function<std::unique_ptr<Instance>()> make;
};

class KindRegistry {
 public:
  static KindRegistry& global();

  void add(KindSpec def);
  template <class T>
  void add(KindSpec def) {
    def.make = [] { return std::unique_ptr<Instance>(new T()); };
    add(std::move(def));
  }
  using RoomHook = std::function<void(World&)>;
  void addRoomStart(std::string room, RoomHook hook);

  // Resolves names (parents, pictures) once assets are loaded. Kind ids are given in
  // name order, so they do not depend on link order. Safe to call more than once.
  void finalize();
  bool finalized() const { return finalized_; }

  int find(std::string_view name) const;  // -1 when unknown
  const KindInfo& info(int id) const { return kinds_[size_t(id)]; }
  int count() const { return int(kinds_.size()); }
  bool isA(int kind, int ancestor) const;
  const RoomHook* roomStart(std::string_view room) const;

 private:
  std::vector<KindSpec> defs_;
  std::vector<KindInfo> kinds_;
  std::unordered_map<std::string, int> index_;
  std::unordered_map<std::string, RoomHook> roomHooks_;
  bool finalized_ = false;
};

// Kind id by name (after finalize), -1 when unknown. Cache it in a function-local static.
int kindId(std::string_view name);

struct KindRegistrar {
  explicit KindRegistrar(const std::function<void(KindRegistry&)>& fn) { fn(KindRegistry::global()); }
};

#define MV_CONCAT2(a, b) a##b
#define MV_CONCAT(a, b) MV_CONCAT2(a, b)
#define MV_REGISTER(fn) static ::mv::KindRegistrar MV_CONCAT(mv_registrar_, __LINE__)(fn)

}  // namespace mv
