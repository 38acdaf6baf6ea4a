// The world: the current room with its instances, the frame loop, the view and layers,
// and the platform services the game reaches through it.
//
// Order within a frame:
//   input latch; timers; key-pressed and pointer events; step; movement along a heading;
//   animation advance and animation-end events; end step; view follows its target;
//   draw room (larger depth first); draw interface layer; free removed instances;
//   apply a pending room change.
// Within one event, instances go by step priority, then creation order (room file order
// first). An instance created during an event runs its create at once and joins from the
// next event of the frame on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/gamestate.h"
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/types.h"

namespace mv {

struct BackgroundLayer {
  int sprite = -1;
  double x = 0, y = 0;  // room position of the picture's top-left
  bool tileX = false, tileY = false;
  double alpha = 1;
  bool visible = true;
  std::string name;  // optional, to find a layer from game code
};

// The view: the part of the room the player sees. At the end step of each frame it centres
// on its target, clamped to the room: the instance `follow` while it lives, else the first
// instance of `followKind` (the room file's "follow"). With neither it stays where it is.
struct View {
  double x = 0, y = 0;  // top-left in the room
  double width = kGuiWidth, height = kGuiHeight;
  uint64_t follow = 0;  // instance id followed (0: none)
  int followKind = -1;  // kind followed when `follow` is gone (-1: none)
};

struct PlacedInstance {
  std::string kind;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  bool hasDepth = false;
  double depth = 0;
  int sprite = -1;  // the room file's picture for it (set before its create event), -1 for its kind's
};

struct RoomData {
  std::string name;
  double width = kGuiWidth, height = kGuiHeight;
  Color background = kBlack;
  std::string followKind;  // view follows the first instance of it, "" for a fixed view
  double viewX = 0, viewY = 0;
  std::vector<BackgroundLayer> layers;
  std::vector<PlacedInstance> instances;
};

// Reads assets/rooms/NAME.json (or parses JSON text). False with a message on failure.
bool loadRoomFile(const std::string& path, RoomData* out, std::string* error = nullptr);
bool parseRoomJson(std::string_view text, RoomData* out, std::string* error = nullptr);

struct Platform {
  Renderer* renderer = nullptr;
  Audio* audio = nullptr;
  Services* services = nullptr;
};

class World {
 public:
  // `saveDir` holds saveData.ini (and the services file).
  World(Platform platform, std::string saveDir, uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- rooms ----
  // Leaves the current room (room-end cleanup) and enters `name` at once. False when the room
  // cannot be loaded: the current room then stays, `roomError()` names the file and the fault
  // (said once on stderr) and `quitRequested` is set, for a game that cannot go on.
  // For start-up and tests; the game asks with gotoRoom (called from an event, this asks too).
  bool startRoom(std::string_view name);
  bool startRoom(const RoomData& room);
  // Makes a room known by its name without a file (tools and tests); it wins over a file
  // of the same name.
  void defineRoom(RoomData room);
  // Asks for a room change at the end of this frame.
  void gotoRoom(std::string_view name);
  bool roomChangePending() const { return !pendingRoom_.empty(); }
  // The first room that could not be loaded, with its file and fault ("" while none failed).
  const std::string& roomError() const { return roomError_; }
  const std::string& roomName() const { return room_.name; }
  double roomWidth() const { return room_.width; }
  double roomHeight() const { return room_.height; }
  Color backgroundColor = kBlack;
  std::vector<BackgroundLayer> layers;
  BackgroundLayer* layer(std::string_view name);
  View view;
  // The view follows `target` from now on (nullptr: the view stays where it is).
  void viewFollow(const Instance* target);
  // The view stays at (x, y), clamped to the room.
  void viewFix(double x, double y);
  // Centres the view on its target now, as the frame does after the end step: for what an
  // end step places from the view that this frame draws with (parallax layers).
  void placeView() { followView(); }

  // ---- the frame ----
  void frame();
  uint64_t frameNumber() const { return frameNumber_; }
  // Ends the program cleanly: every instance gets its room-end cleanup (pending saves stored).
  void shutdown();
  bool quitRequested = false;

  // ---- instances ----
  Instance* create(int kind, double x, double y);
  Instance* create(std::string_view kind, double x, double y);
  template <class T>
  T* createAs(std::string_view kind, double x, double y) { return dynamic_cast<T*>(create(kind, x, y)); }
  // Living instances of the kind and its descendants.
  int count(int kind) const;
  int count(std::string_view kind) const;
  bool exists(int kind) const { return first(kind) != nullptr; }
  bool exists(std::string_view kind) const { return first(kind) != nullptr; }
  Instance* first(int kind) const;
  Instance* first(std::string_view kind) const;
  template <class T>
  T* firstAs(std::string_view kind) const { return dynamic_cast<T*>(first(kind)); }
  std::vector<Instance*> all(int kind) const;
  std::vector<Instance*> all(std::string_view kind) const;
  Instance* byId(uint64_t id) const;
  int instanceCount() const;
  // Kinds with living instances and their counts (exact kinds, by name).
  std::vector<std::pair<std::string, int>> kindCounts() const;

  // ---- collision ----
  Instance* collideBox(const Box& box, int kind, const Instance* except) const;
  Instance* collidePoint(double px, double py, int kind) const;
  // Collision-grid cells visited so far by queries and by static instances joining (for tests).
  uint64_t gridVisits() const;

  // ---- platform and shared services ----
  Renderer& renderer() { return *platform_.renderer; }
  Audio& audio() { return *platform_.audio; }
  Services& services() { return *platform_.services; }
  GameState state;
  Input input;
  Random rng;
  SaveFile& save() { return save_; }
  const std::string& saveDir() const { return saveDir_; }

  // ---- for the instances ----
  void destroyInstance(Instance* inst);

 private:
  void refuseRoom(std::string_view name, const std::string& error);
  struct Grid;
  void clearRoom();
  void enterRoom(const RoomData& room);
  Instance* spawn(int kind, double x, double y, const PlacedInstance* placed);
  void joinPending();
  template <class Fn>
  void eachJoined(Fn&& fn);
  void runTimers();
  void runInput();
  void runPointer();
  void runMovement();
  void runAnimation();
  void followView();
  void drawRoom();
  void drawGui();
  void tellViewMove(Renderer& r);
  static Renderer::Motion moveOf(const Instance& i);
  void sortForDrawing();
  void freeRemoved();
  void insertSorted(Instance* inst);
  void gridInsert(Instance* inst);

  Platform platform_;
  std::string saveDir_;
  SaveFile save_;
  RoomData room_;
  std::unordered_map<std::string, RoomData> definedRooms_;
  std::string pendingRoom_;
  std::string roomError_;
  uint64_t frameNumber_ = 0;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Instance>> owned_;
  std::vector<Instance*> order_;    // joined, by (priority, creation)
  std::vector<Instance*> pending_;  // created during the current event
  std::vector<std::vector<Instance*>> byKind_;
  std::unordered_map<uint64_t, Instance*> byId_;
  std::unique_ptr<Grid> grid_;
  std::vector<Instance*> drawList_;  // this frame's drawing order
  // Where the view and each backdrop layer were drawn last (unknown in a room's first frame),
  // for the moves the renderer is told of.
  struct DrawnAt {
    double x = 0, y = 0;
    bool known = false;
  };
  DrawnAt drawnView_;
  std::vector<DrawnAt> drawnLayers_;
  Renderer::Motion viewMove_;
  uint64_t joins_ = 0, drawListJoins_ = 0;
  mutable uint32_t stamp_ = 0;
  bool removedThisFrame_ = false;
  bool inFrame_ = false;  // between the input latch and the room change
};

}  // namespace mv
