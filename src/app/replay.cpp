// miravela-replay: runs the game without a window or sound card, from an input script.
//
//   miravela-replay --save-dir DIR [--seed N] [--frames N] [--script FILE] [--room NAME]
//                   [--set NAME=VALUE]... [--dump] [--screenshot FRAME:FILE.png]...
//
// Frames are numbered from 0. The script's events of frame F are fed just before frame F
// runs, so a key pressed at frame F is "pressed" during frame F. A screenshot of frame F is
// taken once frame F has been drawn. Exit status 0, or 2 with one line on bad arguments, an
// unreadable script or a room that cannot be loaded (at the start or later in the run, which
// then ends after the frame that asked for it, storing pending saves).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/assets.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/screenshot.h"

namespace {

// Runs a World frame by frame on scripted input, with a recording renderer and silent audio.
// Arguments, script and room file are checked first, and a problem there leaves through fail
// before a world exists. Once the world runs, trouble is noted in the exit status instead, so that
// shutdown is still reached and pending saves are stored. Events are kept sorted by frame, which
// lets the main loop feed them with one moving index.
constexpr const char* kLauncherRoom = "room_lanzador";
constexpr int kExitBad = 2;

// One shape for the three event types: code belongs to keys, finger to touches, x and y to pointer
// and touch. Fields a type does not use keep their zeros.
struct Event {
  long frame = 0;
  enum class Type { Key, Pointer, Touch } type = Type::Key;
  enum class Action { Down, Up, Move } action = Action::Down;
  int code = 0;
  long long finger = 0;
  double x = 0, y = 0;
};

struct Shot {
  long frame = 0;
  std::string path;
};

struct Options {
  std::string saveDir;
  bool hasSaveDir = false;
  uint64_t seed = 1;
  std::optional<long> frames;
  std::string script;
  std::string room = kLauncherRoom;
  std::vector<std::pair<std::string, double>> sets;
  bool dump = false;
  std::vector<Shot> shots;
};

// Never returns, and the parsers rely on it: the code after a failed check would otherwise go on
// with a missing word or a half-read value.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "miravela-replay: %s\n", message.c_str());
  std::exit(kExitBad);
}

// from_chars takes no leading plus, so one is dropped first. The number must use up the whole
// text: "12" and "+12" pass, "12x", "12 " and a lone "+" do not. A value too large for T is
// refused as well, and so is a minus sign when T is unsigned, as for the seed.
template <class T>
bool parseWhole(std::string_view text, T* out) {
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan"; the finite check keeps them out of game variables and
// positions.
bool parseReal(std::string_view text, double* out) {
  if (!parseWhole(text, out)) return false;
  return std::isfinite(*out);
}

Options parseArguments(int argc, char** argv) {
  Options o;
  // Takes i by reference and moves it on, so the loop below does not read the value as the next
  // flag.
  auto value = [&](int& i, std::string_view flag) -> std::string_view {
    if (i + 1 >= argc) fail(std::string(flag) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--save-dir") {
      o.saveDir = std::string(value(i, a));
      // An empty directory counts as not given and ends in the "required" message below.
      o.hasSaveDir = !o.saveDir.empty();
    } else if (a == "--seed") {
      std::string_view v = value(i, a);
      if (!parseWhole(v, &o.seed)) fail("--seed needs a whole number, not '" + std::string(v) + "'");
    } else if (a == "--frames") {
      std::string_view v = value(i, a);
      long n = 0;
      if (!parseWhole(v, &n) || n < 0) fail("--frames needs a whole number of frames, not '" + std::string(v) + "'");
      o.frames = n;
    } else if (a == "--script") {
      o.script = std::string(value(i, a));
    } else if (a == "--room") {
      o.room = std::string(value(i, a));
      if (o.room.empty()) fail("--room needs a room name");
    } else if (a == "--set") {
      std::string_view v = value(i, a);
      // Splits at the first equals sign: "nivel=50" gives the name nivel and 50. In "a=b=1" the
      // rest, "b=1", is not a number and is refused.
      size_t eq = v.find('=');
      double d = 0;
      if (eq == std::string_view::npos || eq == 0 || !parseReal(v.substr(eq + 1), &d))
        fail("--set needs NAME=VALUE with a finite number, not '" + std::string(v) + "'");
      o.sets.emplace_back(std::string(v.substr(0, eq)), d);
    } else if (a == "--dump") {
      o.dump = true;
    } else if (a == "--screenshot") {
      std::string_view v = value(i, a);
      // The first colon ends the frame number, so the path may hold colons of its own:
      // "12:a:b.png" is frame 12 and file "a:b.png".
      size_t colon = v.find(':');
      long f = 0;
      if (colon == std::string_view::npos || !parseWhole(v.substr(0, colon), &f) || f < 0 || colon + 1 == v.size())
        fail("--screenshot needs FRAME:FILE.png, not '" + std::string(v) + "'");
      o.shots.push_back({f, std::string(v.substr(colon + 1))});
    } else {
      fail("unknown argument '" + std::string(a) + "'");
    }
  }
  if (!o.hasSaveDir) fail("--save-dir DIR is required");
  return o;
}

// One script line: `FRAME key CODE press|release`, `FRAME pointer X Y press|release|move`,
// `FRAME touch ID X Y down|up|move`; `#` starts a comment.
std::vector<Event> readScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read script " + path);
  std::vector<Event> events;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so that messages give the line's real place in the file.
    ++number;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    // Splitting on white space also drops the carriage return of a CRLF file. A blank or
    // comment-only line yields no words and is skipped.
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) {
      fail("script " + path + ":" + std::to_string(number) + ": " + why);
    };
    Event e;
    if (!parseWhole(std::string_view(w[0]), &e.frame) || e.frame < 0) bad("a line starts with its frame number");
    if (w.size() < 2) bad("missing event type");
    const std::string& type = w[1];
    // The last word is taken as the action before the word count is known; each branch checks the
    // count before it uses the action.
    const std::string& action = w.back();
    if (type == "key") {
      if (w.size() != 4) bad("expected FRAME key CODE press|release");
      e.type = Event::Type::Key;
      if (!parseWhole(std::string_view(w[2]), &e.code) || e.code < 0 || e.code >= mv::key::Count)
        bad("key code must be a whole number from 0 to 255");
      if (action == "press") e.action = Event::Action::Down;
      else if (action == "release") e.action = Event::Action::Up;
      else bad("key action must be press or release");
    } else if (type == "pointer") {
      if (w.size() != 5) bad("expected FRAME pointer X Y press|release|move");
      e.type = Event::Type::Pointer;
      if (!parseReal(w[2], &e.x) || !parseReal(w[3], &e.y)) bad("pointer position must be two numbers");
      if (action == "press") e.action = Event::Action::Down;
      else if (action == "release") e.action = Event::Action::Up;
      else if (action == "move") e.action = Event::Action::Move;
      else bad("pointer action must be press, release or move");
    } else if (type == "touch") {
      if (w.size() != 6) bad("expected FRAME touch ID X Y down|up|move");
      e.type = Event::Type::Touch;
      if (!parseWhole(std::string_view(w[2]), &e.finger)) bad("touch id must be a whole number");
      if (!parseReal(w[3], &e.x) || !parseReal(w[4], &e.y)) bad("touch position must be two numbers");
      if (action == "down") e.action = Event::Action::Down;
      else if (action == "up") e.action = Event::Action::Up;
      else if (action == "move") e.action = Event::Action::Move;
      else bad("touch action must be down, up or move");
    } else {
      bad("unknown event type '" + type + "'");
    }
    events.push_back(e);
  }
  // getline stops the same way at the end of the file and on a read error. Without this check a
  // script cut short would run as if complete.
  if (in.bad()) fail("cannot read script " + path);
  // Stable, so events of the same frame keep their script order and a press followed by its
  // release is fed that way round. main also relies on the last event having the highest frame.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return events;
}

// Turns one checked event into a call on the input. A key has no move action, since readScript
// refuses it, so what is not Down is a release.
void feed(mv::Input& input, const Event& e) {
  using A = Event::Action;
  switch (e.type) {
    case Event::Type::Key:
      if (e.action == A::Down) input.keyDown(e.code);
      else input.keyUp(e.code);
      break;
    case Event::Type::Pointer:
      if (e.action == A::Down) input.mouseDown(e.x, e.y);
      else if (e.action == A::Up) input.mouseUp(e.x, e.y);
      else input.mouseMove(e.x, e.y);
      break;
    case Event::Type::Touch:
      if (e.action == A::Down) input.fingerDown(e.finger, e.x, e.y);
      else if (e.action == A::Up) input.fingerUp(e.finger, e.x, e.y);
      else input.fingerMove(e.finger, e.x, e.y);
      break;
  }
}

// The shortest text that reads back as the same double.
std::string shortest(double v) {
  // The shortest form of a double takes at most 24 characters, so the buffer has room to spare.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// Writes one NAME=VALUE line per item. The variables come sorted, so that two dumps can be
// compared line by line.
void dump(const mv::World& world, std::FILE* out) {
  std::fprintf(out, "frame=%llu\n", static_cast<unsigned long long>(world.frameNumber()));
  std::fprintf(out, "room=%s\n", world.roomName().c_str());
  for (const auto& [name, value] : world.state.sorted())
    std::fprintf(out, "%s=%s\n", name.c_str(), shortest(value).c_str());
  for (const auto& [kind, n] : world.kindCounts()) std::fprintf(out, "count.%s=%d\n", kind.c_str(), n);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt = parseArguments(argc, argv);
  std::vector<Event> events;
  if (!opt.script.empty()) events = readScript(opt.script);
  // The + 1 applies to the default alone: a last event at frame 120 gives 121 frames, no events
  // give one. An explicit --frames is taken as it is, even 0.
  long frames = opt.frames ? *opt.frames : (events.empty() ? 0 : events.back().frame) + 1;
  // Checked before anything is loaded, since a shot past the end would otherwise never be taken
  // and nobody would be told.
  for (const Shot& s : opt.shots)
    if (s.frame >= frames)
      fail("--screenshot frame " + std::to_string(s.frame) + " is past the last frame (" + std::to_string(frames - 1) + ")");

  mv::loadDefaultAssets();
  mv::RoomData room;
  std::string error;
  // The room file is read here rather than by the world, so a bad one is reported with its reason
  // before the save directory is used.
  if (!mv::loadRoomFile(mv::assets().roomPath(opt.room), &room, &error)) fail("cannot load room " + opt.room + ": " + error);
  if (room.name.empty()) room.name = opt.room;

  mv::RecordingRenderer renderer;
  // Screenshots fit their texts with the fonts they draw them in, as the game does; without
  // screenshots the estimate serves (what is drawn changes no game state).
  if (!opt.shots.empty()) mv::measureTextAsScreenshots(renderer);
  mv::SilentAudio audio;
  mv::LocalServices services(opt.saveDir + "/services.ini");
  mv::World world(mv::Platform{&renderer, &audio, &services}, opt.saveDir, opt.seed);
  // The variables go in before the room starts, so they are already in the state when it does.
  for (const auto& [name, value] : opt.sets) world.state.set(name, value);
  world.startRoom(room);

  int status = 0;
  size_t next = 0;
  for (long f = 0; f < frames && !world.quitRequested; ++f) {
    while (next < events.size() && events[next].frame <= f) feed(world.input, events[next++]);
    world.frame();
    // Several shots may name the same frame. A shot that fails marks the status but does not stop
    // the run or the other shots.
    for (const Shot& s : opt.shots)
      if (s.frame == f && !mv::writeScreenshot(world, s.path)) status = kExitBad;
  }
  if (!world.roomError().empty()) status = kExitBad;  // said by the world, once
  // Taken before shutdown, so it shows the world as the last frame left it.
  if (opt.dump) dump(world, stdout);
  world.shutdown();
  std::fflush(stdout);
  return status;
}
