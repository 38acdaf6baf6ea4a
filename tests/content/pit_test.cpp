// Pits read as drops. Seen from the floor on either side of a pit, with the view where the
// game puts it while she stands at the edge, the pit's column from the floor's top down
// through two floor pictures is clearly darker than the floor's walkable top: depth, never a
// band of lit ground that carries the floor on across the gap. Measured on every pit of every
// level room as the game draws it, through SDL's software renderer.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "content/content_rooms.h"
#include "platform/sdl/sdl_offscreen.h"
#include "support/headless_game.h"

namespace {

constexpr double kBand = 128;           // how far below the floor's top the gap is read as ground or not
constexpr double kInset = 16;           // the gap's column, clear of the floors' sides
constexpr double kEdge = 32;            // she stands this far inside the floor's edge
constexpr double kHerFeet = 64;         // her feet below her position
constexpr int kTopFrom = 3, kTopTo = 10;  // rows of every area's walkable top under its ink line, in its picture
constexpr int kTopSpan = 48;            // the floor's top is measured over this much beside the edge
constexpr double kMostLight = 0.6;      // the gap's lightest row against the floor's top
constexpr int kSettleFrames = 2;
constexpr int kShownFaults = 3;  // a zone's

// A gap between two floors that reach the room's bottom, by the floors' facing edges.
struct Pit {
  double left = 0, right = 0;        // x of the left floor's right edge, of the right floor's left edge
  double leftTop = 0, rightTop = 0;  // the two floors' tops
  double leftStretch = 1, rightStretch = 1;  // how tall their pictures are drawn, in floor pictures
};

std::vector<content::Box> floorBoxes(const mv::RoomData& r) {
  std::vector<content::Box> out;
  for (const auto& p : r.instances)
    if (const char* pic = content::boxPicture(p.kind); pic && !content::isEnemyKind(p.kind))
      out.push_back(content::placedBox(p, pic));
  return out;
}

std::vector<Pit> pitsOf(const mv::RoomData& r, const std::vector<content::Box>& floors) {
  std::vector<content::Box> columns;
  for (const content::Box& b : floors)
    if (b.bottom >= r.height) columns.push_back(b);
  const double side = mv::spriteInfo(mv::spriteId("spr_suelo"))->height;  // the floor picture's
  std::sort(columns.begin(), columns.end(), [](const content::Box& a, const content::Box& b) { return a.left < b.left; });
  std::vector<Pit> out;
  for (std::size_t i = 1; i < columns.size(); ++i) {
    const content::Box &a = columns[i - 1], &b = columns[i];
    if (b.left > a.right)
      out.push_back({a.right, b.left, a.top, b.top, (a.bottom - a.top) / side, (b.bottom - b.top) / side});
  }
  return out;
}

// The run parameters travel sets for a level, so that the room draws as it is played.
void setRun(mv::GameState& s, int level) {
  const mv::game::SiteRow* row = mv::game::siteRow(level);
  s.set("mapaseleccionado", level);
  s.set(row->kind == mv::game::SiteKind::Gold ? "monedas" : "conosporsalvar", row->count);
  s.set("dificultad", std::max(1, row->difficulty));
}

double luminance(SDL_Surface* s, int x, int y) {
  Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

struct Seen {
  double ratio = 0;  // the gap's lightest row against the floor's top
  double row = 0;    // that row, in the room
};

// What she sees of the gap standing on one side of it, on the surface just drawn: the median
// brightness of each row of the gap's column (floors over the gap left out) against the
// median of the floor's walkable top.
Seen look(SDL_Surface* s, const Pit& pit, bool fromLeft, double vx, double vy, const std::vector<content::Box>& floors) {
  double top = fromLeft ? pit.leftTop : pit.rightTop;
  double edge = fromLeft ? pit.left : pit.right;
  double stretch = fromLeft ? pit.leftStretch : pit.rightStretch;
  std::vector<double> lit;
  for (int y = int(top - vy + kTopFrom * stretch); y < int(top - vy + kTopTo * stretch); ++y)
    for (int x = int(edge + (fromLeft ? -kTopSpan - kInset : kInset) - vx), n = 0; n < kTopSpan; ++x, ++n)
      if (x >= 0 && x < s->w && y >= 0 && y < s->h) lit.push_back(luminance(s, x, y));
  Seen seen;
  if (lit.empty()) return seen;
  double floorTop = std::max(1.0, median(lit));
  for (double ry = top; ry < top + kBand; ++ry) {
    int y = int(ry - vy);
    if (y < 0 || y >= s->h) continue;
    std::vector<double> row;
    for (double rx = pit.left + kInset; rx < pit.right - kInset; ++rx) {
      bool onFloor = std::any_of(floors.begin(), floors.end(), [&](const content::Box& f) {
        return f.left <= rx && rx < f.right && f.top <= ry && ry < f.bottom;
      });
      int x = int(rx - vx);
      if (!onFloor && x >= 0 && x < s->w) row.push_back(luminance(s, x, y));
    }
    if (row.empty()) continue;
    double ratio = median(row) / floorTop;
    if (ratio > seen.ratio) seen = {ratio, ry};
  }
  return seen;
}

// A room as the game draws it, looked at from beside its pits.
class PitView {
 public:
  bool open(std::string* error) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return screen_.open(error);
  }
  mvtest::HeadlessGame& game() { return g_; }

  // Starts the room (its run parameters already set) and finds its pits.
  bool start(const mv::RoomData& room) {
    floors_ = floorBoxes(room);
    pits = pitsOf(room, floors_);
    if (!g_.w().startRoom(room.name)) return false;
    g_.run(kSettleFrames);
    return true;
  }
  std::vector<Pit> pits;

  // The gap seen from the floor on one side of it, the view where the game puts it while she
  // stands by the edge, drawn without the interface layer.
  Seen from(const Pit& pit, bool left) {
    double x = left ? pit.left - kEdge : pit.right + kEdge;
    double feet = left ? pit.leftTop : pit.rightTop;
    g_.w().viewFix(x - g_.w().view.width / 2, feet - kHerFeet - g_.w().view.height / 2);
    g_.run();
    std::vector<mv::RecordingRenderer::Call> calls;
    for (const auto& c : g_.renderer.calls())
      if (!c.gui) calls.push_back(c);
    screen_.replay(calls, g_.renderer.clearColor());
    SDL_LockSurface(screen_.surface());
    Seen seen = look(screen_.surface(), pit, left, g_.w().view.x, g_.w().view.y, floors_);
    SDL_UnlockSurface(screen_.surface());
    return seen;
  }

 private:
  mv::sdl::Offscreen screen_;
  mvtest::HeadlessGame g_;
  std::vector<content::Box> floors_;
};

}  // namespace
#endif

TEST(Pits, ReadAsDropsFromTheFloorBesideThem) {
#ifndef MV_HAVE_SDL
  GTEST_SKIP() << "built without the SDL front end";
#else
  PitView view;
  std::string error;
  ASSERT_TRUE(view.open(&error)) << error;
  struct Tally { int sides = 0, faults = 0; double worst = 0; };
  std::map<int, Tally> byZone;
  std::string faults;
  for (int level = 1; level <= mv::game::kLevelCount; ++level) {
    std::string name = content::levelRoomName(level);
    mv::RoomData room = content::loadRoom(name, &error);
    ASSERT_EQ(error, "") << name;
    setRun(view.game().state(), level);
    ASSERT_TRUE(view.start(room)) << name;
    Tally& tally = byZone[mv::game::siteRow(level)->zone];
    for (const Pit& pit : view.pits)
      for (bool fromLeft : {true, false}) {
        Seen seen = view.from(pit, fromLeft);
        ++tally.sides;
        tally.worst = std::max(tally.worst, seen.ratio);
        if (seen.ratio <= kMostLight) continue;
        if (++tally.faults <= kShownFaults) {
          char line[200];
          std::snprintf(line, sizeof line, "  %s: pit %d..%d seen from the %s, a row at y %d as light as %.2f of the floor's top\n",
                        name.c_str(), int(pit.left), int(pit.right), fromLeft ? "left" : "right", int(seen.row), seen.ratio);
          faults += line;
        }
      }
  }
  std::string zones;
  int total = 0;
  for (const auto& [zone, t] : byZone) {
    char line[120];
    std::snprintf(line, sizeof line, "  zone %d: %d of %d pit sides read as ground, lightest %.2f\n", zone, t.faults, t.sides, t.worst);
    zones += line;
    total += t.faults;
    EXPECT_GT(t.sides, 0) << "zone " << zone << " has pits";
  }
  EXPECT_EQ(total, 0) << zones << faults;
#endif
}

// The measure itself: a gap that shows sand at the floors' height (the menu's beach, drawn
// from the ground) reads as ground; the same gap over the level rooms' sea reads as a drop.
TEST(Pits, AGapOverGroundReadsAsGround) {
#ifndef MV_HAVE_SDL
  GTEST_SKIP() << "built without the SDL front end";
#else
  struct Case { const char* backdrop; bool ground; };
  constexpr Case kCases[] = {{"spr_fondo_menu", true}, {"spr_back01", false}};
  PitView view;
  std::string error;
  ASSERT_TRUE(view.open(&error)) << error;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.backdrop);
    mv::RoomData r = content::fixtureRoom("room_pit_fixture", 2560, 1440);
    content::place(r, "fondo01", 0, 0, 1, 1, c.backdrop);
    content::place(r, "suelo", 0, 1312, 10, 2);     // to x 640
    content::place(r, "suelo", 768, 1312, 28, 2);   // a pit of two floor pictures between
    view.game().w().defineRoom(r);
    ASSERT_TRUE(view.start(r));
    ASSERT_EQ(view.pits.size(), 1u);
    for (bool left : {true, false}) EXPECT_EQ(view.from(view.pits[0], left).ratio > kMostLight, c.ground) << left;
  }
#endif
}
