// The real frame loop on a stand-in clock and display: the city played at 30, 60 and 144
// pictures a second. Each picture shows the last logic frame part of the way from the one
// before; jumps are shown where they land; the game itself never sees the display's rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/present/frame_loop.h"
#include "platform/present/frame_recorder.h"
#include "support/fixtures.h"

namespace {

using mv::present::kSecond;

constexpr double kStartX = 2000, kStartY = 2458;  // city ground, away from the view's clamps
constexpr double kMarkX = 1800, kMarkY = 2300;    // a still marker: shows where the view is shown

// Stands still where it is put.
class Mark : public mv::Instance {};
MV_REGISTER([](mv::KindRegistry& r) { r.add<Mark>({.name = "prueba_marca", .sprite = "spr_test_block"}); });

// Every sprite of a picture, with the offset it was drawn with.
struct Drawn {
  int sprite;
  double x, y, offX, offY;
  double screenX() const { return x - offX; }
  double screenY() const { return y - offY; }
};

class PictureLog : public mv::Renderer {
 public:
  std::vector<std::vector<Drawn>> pictures;
  void beginFrame(mv::Color) override { now_.clear(); }
  void endFrame() override { pictures.push_back(now_); }
  void setOffset(double dx, double dy) override { dx_ = dx, dy_ = dy; }
  void sprite(int spr, double, double x, double y, double, double, double, mv::Color, double) override {
    now_.push_back({spr, x, y, dx_, dy_});
  }
  void text(int, std::string_view, double, double, mv::HAlign, mv::VAlign, mv::Color, double, double) override {}
  void rect(double, double, double, double, mv::Color, double, bool) override {}
  void roundRect(double, double, double, double, double, mv::Color, double, bool) override {}
  double textWidth(int, std::string_view s) override { return double(s.size()) * 12; }

 private:
  std::vector<Drawn> now_;
  double dx_ = 0, dy_ = 0;
};

class StubClock : public mv::present::Clock {
 public:
  int64_t now() override { return now_; }
  void sleepUntil(int64_t when) override { now_ = std::max(now_, when); }
  void set(int64_t when) { now_ = when; }

 private:
  int64_t now_ = 0;
};

// What the player does before a logic frame: keys go down or up, or are tapped (down and up
// between the two frames, in two readings of the events when the display gives two).
struct Action {
  long frame;
  int code;
  enum { Down, Up, Tap } what;
};

// A display refreshing `hz` times a second whose present() waits for the refresh; at 0 Hz,
// one whose present() does not wait (the loop paces itself).
class StubScreen : public mv::present::Screen {
 public:
  StubScreen(StubClock& clock, int hz, mv::World& world, std::vector<Action> script)
      : clock_(clock), hz_(hz), world_(world), script_(std::move(script)) {}
  bool pumpEvents(mv::Input& input) override {
    long frame = long(world_.frameNumber());
    // Whether the logic frame runs after this reading, or another reading comes first.
    bool last = clock_.now() >= frame * kSecond / mv::kFramesPerSecond;
    for (Action& a : script_) {
      int& state = fed_[&a];  // 0 not yet, 1 down, 2 done
      if (a.frame != frame || state == 2) continue;
      if (a.what == Action::Down) input.keyDown(a.code), state = 2;
      else if (a.what == Action::Up) input.keyUp(a.code), state = 2;
      else if (state == 1) input.keyUp(a.code), state = 2;
      else {
        input.keyDown(a.code);
        state = 1;
        if (last) input.keyUp(a.code), state = 2;
      }
    }
    return true;
  }
  mv::Renderer& renderer() override { return log; }
  void present() override {
    if (hz_ > 0) clock_.set(++refreshes_ * kSecond / hz_);
  }
  bool waitsForRefresh() const override { return hz_ > 0; }

  PictureLog log;

 private:
  StubClock& clock_;
  int hz_;
  mv::World& world_;
  std::vector<Action> script_;
  std::map<const Action*, int> fed_;
  long refreshes_ = 0;
};

struct Logic {
  double x, y;          // the heroine after the frame
  double viewX, viewY;  // the view after the frame
  int sprite;           // her picture
};

using Values = std::vector<std::pair<const char*, double>>;
const Values kCity = {{"tutorialacabado", 1}, {"xciudad", kStartX}, {"yciudad", kStartY},
                      {"saludactual", 100},   {"escudoactual", 100},  {"muerte", 0}};

// A room of the game (the city unless told) with a marker, on the loop, at `hz`.
struct CityOnLoop {
  explicit CityOnLoop(int hz, std::vector<Action> script = {}, const char* roomName = "room_ciudad",
                      const Values& values = kCity)
      : services(mvtest::tempDir() + "/services.ini"),
        recorder(target),
        world(mv::Platform{&recorder, &audio, &services}, mvtest::tempDir(), 3),
        screen(clock, hz, world, std::move(script)) {
    for (auto [name, value] : values) world.state.set(name, value);
    EXPECT_TRUE(world.startRoom(roomName));
    world.create("prueba_marca", kMarkX, kMarkY);
    mark = mv::spriteId("spr_test_block");
  }
  mv::Instance* heroine() { return world.first("miravela"); }
  // Runs `frames` logic frames, noting the heroine and the view after each.
  void run(long frames, std::function<void(long)> afterFrame = {}) {
    mv::present::FrameLoop::Hooks hooks;
    hooks.afterFrame = [&] {
      mv::Instance* h = heroine();
      logic.push_back({h ? h->x : 0, h ? h->y : 0, world.view.x, world.view.y, h ? h->sprite : -1});
      if (afterFrame) afterFrame(long(logic.size()) - 1);
      return true;
    };
    mv::present::FrameLoop loop(world, recorder, screen, clock, hooks);
    loop.run(frames);
  }
  const std::vector<std::vector<Drawn>>& pictures() const { return screen.log.pictures; }
  // Where a picture shows the view (the marker's offset) and the heroine, in room units.
  bool shown(size_t picture, int heroineSprite, double* viewX, double* heroX, double* heroY) const {
    const Drawn* m = nullptr;
    const Drawn* h = nullptr;
    for (const Drawn& d : pictures()[picture]) {
      if (d.sprite == mark) m = &d;
      if (d.sprite == heroineSprite && !h) h = &d;
    }
    if (!m || !h) return false;
    *viewX = m->offX;
    *heroX = h->screenX() + m->offX;
    *heroY = h->screenY() + m->offY;
    return true;
  }

  mv::SilentAudio audio;
  mv::LocalServices services;
  mv::RecordingRenderer target;  // only measures texts
  mv::present::FrameRecorder recorder;
  mv::World world;
  StubClock clock;
  StubScreen screen;
  std::vector<Logic> logic;
  int mark = -1;
};

// D held from the third frame on: she runs right and the view follows her.
std::vector<Action> runRight() { return {{2, 68, Action::Down}}; }

TEST(FrameLoop, At60EachFrameIsShownTwiceTheSecondTimeHalfWayAlongItsMoves) {
  CityOnLoop c(60, runRight());
  constexpr long kFrames = 40;
  c.run(kFrames);
  ASSERT_EQ(long(c.pictures().size()), 2 * kFrames);
  int halfWays = 0;
  for (long n = 1; n < kFrames; ++n) {
    const Logic &before = c.logic[size_t(n - 1)], &now = c.logic[size_t(n)];
    double vx0, hx0, hy0, vx1, hx1, hy1;
    ASSERT_TRUE(c.shown(size_t(2 * n), now.sprite, &vx0, &hx0, &hy0)) << n;
    ASSERT_TRUE(c.shown(size_t(2 * n + 1), now.sprite, &vx1, &hx1, &hy1)) << n;
    // First where the frame before left things, then half way to where this frame put them.
    EXPECT_NEAR(hx0, before.x, 1e-6) << n;
    EXPECT_NEAR(vx0, before.viewX, 1e-6) << n;
    EXPECT_NEAR(hx1, (before.x + now.x) / 2, 1e-6) << n;
    EXPECT_NEAR(hy1, (before.y + now.y) / 2, 1e-6) << n;
    EXPECT_NEAR(vx1, (before.viewX + now.viewX) / 2, 1e-6) << n;
    if (now.x - before.x > 4 && now.viewX - before.viewX > 4) ++halfWays;
  }
  EXPECT_GT(halfWays, 20) << "she ran and the view followed in most frames";
}

TEST(FrameLoop, TheMapsFastestScrollIsShownHalfWayToo) {
  // Both arrows held: the pointer, and the view with it, goes 50 px right and 50 down a frame.
  CityOnLoop c(60, {{2, mv::key::Right, Action::Down}, {2, mv::key::Down, Action::Down}}, "room_mapa",
               {{"xmapa", 1000}, {"ymapa", 800}});
  constexpr long kFrames = 12;
  c.run(kFrames);
  int diagonal = 0;
  for (long n = 4; n < kFrames; ++n) {
    const Logic &before = c.logic[size_t(n - 1)], &now = c.logic[size_t(n)];
    const Drawn* m = nullptr;
    for (const Drawn& d : c.pictures()[size_t(2 * n + 1)])
      if (d.sprite == c.mark) m = &d;
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->offX, (before.viewX + now.viewX) / 2, 1e-6) << n;
    EXPECT_NEAR(m->offY, (before.viewY + now.viewY) / 2, 1e-6) << n;
    if (now.viewX - before.viewX == 50 && now.viewY - before.viewY == 50) ++diagonal;
  }
  EXPECT_GT(diagonal, 4);
}

TEST(FrameLoop, AJumpIsShownWhereItLandsNeverSwept) {
  // Below the city she is put back at its start in her step: a jump of thousands of pixels.
  CityOnLoop c(60, runRight());
  constexpr long kFall = 30;
  c.run(kFall + 3, [&](long n) {
    if (n == kFall - 1) c.heroine()->y = c.world.roomHeight() + 1;
  });
  const Logic& landed = c.logic[size_t(kFall)];
  ASSERT_LT(std::hypot(landed.x - 280, landed.y - 2458), 64) << "she was put back at the city's start";
  for (size_t picture : {size_t(2 * kFall), size_t(2 * kFall + 1)}) {
    double vx, hx, hy;
    ASSERT_TRUE(c.shown(picture, landed.sprite, &vx, &hx, &hy));
    EXPECT_NEAR(hx, landed.x, 1e-6);
    EXPECT_NEAR(hy, landed.y, 1e-6);
    EXPECT_NEAR(vx, landed.viewX, 1e-6) << "the view jumps with her";
  }
}

TEST(FrameLoop, ANewRoomIsShownAsItStandsInBothItsPictures) {
  CityOnLoop c(60, {{2, 68, Action::Down}, {12, 80, Action::Tap}});  // P: the character screens
  c.run(16);
  ASSERT_EQ(c.world.roomName(), "room_perfil");
  // The room changes at the end of the first frame after which her picture is gone.
  size_t first = 0;
  while (first < c.logic.size() && c.logic[first].sprite >= 0) ++first;
  ++first;
  ASSERT_LT(first + 1, c.logic.size());
  const auto& a = c.pictures()[2 * first];
  const auto& b = c.pictures()[2 * first + 1];
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].screenX(), b[i].screenX()) << i;
    EXPECT_EQ(a[i].screenY(), b[i].screenY()) << i;
  }
}

TEST(FrameRecorder, ARepeatedLayerShownBetweenFramesLeavesNoEdgeBare) {
  // A layer of 32 px repeats across a room whose view slides 10 px a frame, one way and then
  // the other: every picture between two frames is covered from edge to edge.
  mv::RecordingRenderer measure;
  mv::present::FrameRecorder recorder(measure);
  mv::SilentAudio audio;
  mv::LocalServices services(mvtest::tempDir() + "/services.ini");
  mv::World world(mv::Platform{&recorder, &audio, &services}, mvtest::tempDir());
  mv::RoomData room;
  room.name = "prueba_capas";
  room.width = 6000;
  mv::BackgroundLayer layer;
  layer.sprite = mv::spriteId("spr_test_block");
  layer.tileX = true;
  room.layers.push_back(layer);
  ASSERT_TRUE(world.startRoom(room));
  world.viewFix(3000, 0);
  PictureLog log;
  for (int n = 0; n < 24; ++n) {
    world.viewFix(world.view.x + (n < 12 ? 10 : -10), 0);
    world.frame();
    for (double t : {0.0, 0.5}) {
      recorder.show(log, t);
      std::vector<std::pair<double, double>> spans;
      for (const Drawn& d : log.pictures.back()) spans.push_back({d.screenX(), d.screenX() + 32});
      std::sort(spans.begin(), spans.end());
      double covered = 0;  // the screen is covered from 0 to here
      for (auto [from, to] : spans)
        if (from <= covered) covered = std::max(covered, to);
      EXPECT_GE(covered, mv::kGuiWidth) << "frame " << n << " at " << t;
      EXPECT_LE(spans.front().first, 0) << "frame " << n << " at " << t;
    }
  }
}

// Everything the game knows: its values, and every instance with its place and picture.
std::string gameState(mv::World& w) {
  std::ostringstream out;
  out.precision(17);
  for (const auto& [name, value] : w.state.sorted()) out << name << '=' << value << '\n';
  out << "room=" << w.roomName() << " frame=" << w.frameNumber() << " view=" << w.view.x << ',' << w.view.y << '\n';
  for (const auto& [kind, count] : w.kindCounts())
    for (mv::Instance* i : w.all(kind))
      if (i->kindName() == kind)
        out << kind << ' ' << i->x << ',' << i->y << ' ' << i->sprite << ':' << i->frame << '\n';
  return out.str();
}

TEST(FrameLoop, TheGameIsTheSameWhateverTheDisplaysRate) {
  // Running, jumping with taps that come and go between two frames, turning back.
  const std::vector<Action> script = {{2, 68, Action::Down},  {9, 87, Action::Tap},  {20, 87, Action::Tap},
                                      {22, 87, Action::Tap},  {35, 68, Action::Up},  {36, 65, Action::Down},
                                      {50, 87, Action::Tap},  {70, 65, Action::Up}};
  constexpr long kFrames = 90;
  std::map<int, std::string> states;
  std::map<int, long> pictures;
  for (int hz : {30, 60, 144, 0}) {
    CityOnLoop c(hz, script);
    c.run(kFrames);
    states[hz] = gameState(c.world);
    pictures[hz] = long(c.pictures().size());
  }
  EXPECT_EQ(states[60], states[30]);
  EXPECT_EQ(states[144], states[30]);
  EXPECT_EQ(states[0], states[30]);
  EXPECT_EQ(pictures[30], kFrames);
  EXPECT_EQ(pictures[60], 2 * kFrames);
  EXPECT_EQ(pictures[0], 2 * kFrames) << "paced at 60 when presenting does not wait";
  EXPECT_NEAR(double(pictures[144]), kFrames * 144.0 / 30, 5);

  // The taps were seen: without them she never leaves the ground.
  CityOnLoop still(144, {{2, 68, Action::Down}, {35, 68, Action::Up}, {36, 65, Action::Down}, {70, 65, Action::Up}});
  still.run(kFrames);
  EXPECT_NE(gameState(still.world), states[144]);
}

}  // namespace
