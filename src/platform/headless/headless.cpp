/*
 * Stands in for a display, a sound device and an online service by keeping plain data that can be
 * asked about afterwards. Drawing calls gather in `current_` from beginFrame on, and endFrame
 * hands them to `last_`, which replayFrame can draw on another renderer. Sounds are voices with a
 * count of frames left, which runs down only when tick is called. Game services log every post in
 * memory and rewrite their ini file when an unlock, a best score or the sign-in changes.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets.h"

namespace mv {

// ---------------------------------------------------------------- recording renderer

namespace {
constexpr double kEstimatedFontSize = 24;  // a font the assets do not know
constexpr double kEstimatedAdvance = 0.55;  // a character's advance, in font sizes

// Characters (code points) of a UTF-8 text: every byte that does not continue a character.
size_t characterCount(std::string_view utf8) {
  // A continuation byte has the top bits 10, so masking with 0xC0 leaves 0x80. The two bytes C3 B1
  // give C0 and 80, so they count as one character.
  return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

void RecordingRenderer::beginFrame(Color clear) {
  current_.clear();
  clear_ = clear;
  // The GUI flag and the offset start over with each frame, so a frame that ended in GUI mode does
  // not affect the next one's room drawing.
  gui_ = false;
  dx_ = dy_ = 0;
}

void RecordingRenderer::endFrame() {
  // The swap passes the finished list on without copying it. Clearing what came back leaves
  // `current_` empty, which is how the query methods know to look at `last_`.
  last_.swap(current_);
  current_.clear();
  lastClear_ = clear_;
}

void RecordingRenderer::setOffset(double dx, double dy) {
  dx_ = dx;
  dy_ = dy;
}

void RecordingRenderer::beginGui() {
  dx_ = dy_ = 0;
  gui_ = true;
}

void RecordingRenderer::sprite(int spr, double frame, double x, double y, double xscale, double yscale,
                               double rotation, Color tint, double alpha) {
  Call c{Op::Sprite};
  c.id = spr;
  c.frame = frame;
  // Positions are stored with the offset already taken away: x 500 under an offset of 480 is kept
  // as 20. Later offset changes do not touch calls already recorded.
  c.x = x - dx_;
  c.y = y - dy_;
  c.xscale = xscale;
  c.yscale = yscale;
  c.rotation = rotation;
  c.color = tint;
  c.alpha = alpha;
  c.gui = gui_;
  current_.push_back(c);
}

void RecordingRenderer::text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color,
                             double alpha, double scale) {
  Call c{Op::Text};
  c.halign = h;
  c.valign = v;
  c.id = font;
  c.text = std::string(utf8);
  c.x = x - dx_;
  c.y = y - dy_;
  c.xscale = c.yscale = scale;
  c.color = color;
  c.alpha = alpha;
  c.gui = gui_;
  current_.push_back(c);
}

// Recorded positions are already on the screen, so no setOffset is sent; sending one would shift
// them twice. Calls go out in the order they were recorded, which keeps what overlaps in the same
// order.
void replayFrame(const std::vector<RecordingRenderer::Call>& calls, Color clear, Renderer& r) {
  using Op = RecordingRenderer::Op;
  r.beginFrame(clear);
  for (const auto& c : calls) {
    switch (c.op) {
      case Op::Sprite:
        r.sprite(c.id, c.frame, c.x, c.y, c.xscale, c.yscale, c.rotation, c.color, c.alpha);
        break;
      case Op::Text:
        // The rim width alone tells the two kinds of text apart, so a rimmed text recorded with
        // width 0 is replayed as plain text.
        if (c.rimWidth > 0)
          r.rimmedText(c.id, c.text, c.x, c.y, c.halign, c.valign, c.color, c.rim, c.rimWidth, c.alpha, c.xscale);
        else
          r.text(c.id, c.text, c.x, c.y, c.halign, c.valign, c.color, c.alpha, c.xscale);
        break;
      case Op::Rect: r.rect(c.x, c.y, c.x2, c.y2, c.color, c.alpha, c.outline); break;
      case Op::RoundRect: r.roundRect(c.x, c.y, c.x2, c.y2, c.radius, c.color, c.alpha, c.outline); break;
    }
  }
  r.endFrame();
}

void RecordingRenderer::rimmedText(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v,
                                   Color color, Color rim, double width, double alpha, double scale) {
  // text() appends the call with the offset applied, so the last entry is the one that takes the
  // rim.
  text(font, utf8, x, y, h, v, color, alpha, scale);
  current_.back().rim = rim;
  current_.back().rimWidth = width;
}

void RecordingRenderer::rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) {
  Call c{Op::Rect};
  c.outline = outline;
  c.x = x1 - dx_;
  c.y = y1 - dy_;
  c.x2 = x2 - dx_;
  c.y2 = y2 - dy_;
  c.color = color;
  c.alpha = alpha;
  c.gui = gui_;
  current_.push_back(c);
}

void RecordingRenderer::roundRect(double x1, double y1, double x2, double y2, double radius, Color color,
                                  double alpha, bool outline) {
  Call c{Op::RoundRect};
  c.radius = radius;
  c.outline = outline;
  c.x = x1 - dx_;
  c.y = y1 - dy_;
  c.x2 = x2 - dx_;
  c.y2 = y2 - dy_;
  c.color = color;
  c.alpha = alpha;
  c.gui = gui_;
  current_.push_back(c);
}

double RecordingRenderer::textWidth(int font, std::string_view utf8) {
  // An empty function counts as false and falls through to the estimate. There, 10 characters in a
  // font of unknown size come to 10 x 24 x 0.55 = 132.
  if (measure_) return measure_(font, utf8);
  double size = assets().fonts.valid(font) ? assets().fonts.info(font).size : kEstimatedFontSize;
  return double(characterCount(utf8)) * size * kEstimatedAdvance;
}

bool RecordingRenderer::drewSprite(std::string_view sprite) const {
  int id = spriteId(sprite);
  // While a frame has calls, the question is about that frame; otherwise it is about the last
  // finished one. A frame that has begun but drawn nothing yet still answers from the previous
  // frame.
  const auto& calls = current_.empty() ? last_ : current_;
  // The kind must be checked too, because `id` holds a font in text calls and the same number may
  // be a sprite's.
  return std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.op == Op::Sprite && c.id == id; });
}

bool RecordingRenderer::drewText(std::string_view containing) const {
  const auto& calls = current_.empty() ? last_ : current_;
  return std::any_of(calls.begin(), calls.end(),
                     [&](const Call& c) { return c.op == Op::Text && c.text.find(containing) != std::string::npos; });
}

std::vector<std::string> RecordingRenderer::texts() const {
  std::vector<std::string> out;
  const auto& calls = current_.empty() ? last_ : current_;
  for (const auto& c : calls)
    if (c.op == Op::Text) out.push_back(c.text);
  return out;
}

// ---------------------------------------------------------------- silent audio

namespace {
// Part of a frame counts as a whole one: 0.51 s is 15.3 frames and gives 16. The small subtraction
// absorbs rounding errors, so 3.0000000001 stays 3 instead of becoming 4.
int framesOf(double seconds) { return toInt(std::ceil(seconds * 30 - 1e-9)); }
}  // namespace

void SilentAudio::play(int snd) { playFrom(snd, 0); }

// The voice lasts for what remains after `seconds`: a 2 s sound started at 1.5 s gets 15 frames. A
// start at or past the end adds no voice but is still counted, while an invalid sound is neither
// played nor counted.
void SilentAudio::playFrom(int snd, double seconds) {
  if (!assets().sounds.valid(snd)) return;
  double len = length(snd);
  int frames = framesOf(std::max(0.0, len - seconds));
  // Stopping comes before the new voice is added, otherwise it would remove that one as well.
  // Sounds that are not music may overlap, with one voice for each start.
  if (assets().sounds.info(snd).music) stop(snd);  // one stream per track
  if (frames > 0) voices_.push_back({snd, frames, 0});
  startCount_[snd]++;
  startSecond_[snd] = seconds;
}

void SilentAudio::stop(int snd) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.snd == snd; }),
                voices_.end());
}

void SilentAudio::stopAll() { voices_.clear(); }

bool SilentAudio::playing(int snd) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.snd == snd; });
}

double SilentAudio::length(int snd) const {
  return assets().sounds.valid(snd) ? assets().sounds.info(snd).length : 0;
}

int SilentAudio::emitterCreate() {
  // Numbers begin at 1, since 0 marks a voice without an emitter, and are not handed out again
  // after emitterFree, so an old number cannot reach a newer emitter.
  int e = nextEmitter_++;
  emitters_[e] = {0, 0};
  return e;
}

void SilentAudio::emitterMove(int emitter, double x, double y) {
  auto it = emitters_.find(emitter);
  if (it != emitters_.end()) it->second = {x, y};
}

void SilentAudio::emitterPlay(int emitter, int snd) {
  if (!emitters_.count(emitter) || !assets().sounds.valid(snd)) return;
  int frames = framesOf(length(snd));
  if (frames > 0) voices_.push_back({snd, frames, emitter});
  startCount_[snd]++;
  startSecond_[snd] = 0;
}

void SilentAudio::emitterFree(int emitter) {
  emitters_.erase(emitter);
  // Voices hold only the emitter's number, so they are ended together with it.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.emitter == emitter; }),
                voices_.end());
}

void SilentAudio::listenerMove(double x, double y) {
  lx_ = x;
  ly_ = y;
}

void SilentAudio::tick() {
  // One call is one frame of the clock. A voice given 15 frames is playing until the 15th tick
  // removes it.
  for (auto& v : voices_) --v.framesLeft;
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.framesLeft <= 0; }),
                voices_.end());
}

int SilentAudio::started(std::string_view snd) const {
  auto it = startCount_.find(soundId(snd));
  return it == startCount_.end() ? 0 : it->second;
}

double SilentAudio::lastStartSecond(std::string_view snd) const {
  auto it = startSecond_.find(soundId(snd));
  // -1 means not started since the last reset, as 0 is a real starting point.
  return it == startSecond_.end() ? -1 : it->second;
}

void SilentAudio::resetCounts() {
  startCount_.clear();
  startSecond_.clear();
}

// ---------------------------------------------------------------- local game services

namespace {
constexpr const char* kSession = "Sesion";
constexpr const char* kSignedIn = "iniciada";
}  // namespace

LocalServices::LocalServices(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  // With a path, signed in is the default, and it stands when the load ends without a file having
  // been read.
  loggedIn_ = true;
  IniFile ini;
  std::string why;
  IniFile::Load got = ini.load(path_, FileOps::real(), &why);
  if (got == IniFile::Load::Unreadable) {  // a file that could not be read is never replaced
    std::fprintf(stderr, "miravela: cannot read %s (%s): it is kept as it is\n", path_.c_str(), why.c_str());
    // An empty path turns store() into a no-op, so changes from here on live only in memory.
    path_.clear();
  }
  if (got != IniFile::Load::Read) return;
  loggedIn_ = ini.get(kSession, kSignedIn, 1) == 1;
  // Entries are looked up by number, so only achievements and boards from 1 to 200 are read back.
  for (int n = 1; n <= 200; ++n) {
    if (ini.get("Logros", std::to_string(n), 0) >= 100) unlocked_.insert(n);
    // Asking has() first keeps a stored score of 0 apart from a board with no score.
    if (ini.has("Marcadores", std::to_string(n))) best_[n] = toInt64(ini.get("Marcadores", std::to_string(n), 0));
  }
}

void LocalServices::login() {
  if (loggedIn_) return;
  loggedIn_ = true;
  store();
}

void LocalServices::logout() {
  if (!loggedIn_) return;
  loggedIn_ = false;
  store();
}

void LocalServices::postAchievement(int number, double percent) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "a:%d:%g", number, percent);
  posts_.push_back(buf);
  // Partial progress goes only to the post log. insert() reports true just for a new number, so
  // posting a finished achievement again does not write the file.
  if (percent >= 100 && unlocked_.insert(number).second) store();
}

void LocalServices::postScore(int board, int64_t score) {
  posts_.push_back("s:" + std::to_string(board) + ":" + std::to_string(score));
  auto it = best_.find(board);
  // The first score on a board is kept whatever its value. After that only a higher one counts:
  // with a best of 500, another 500 writes nothing and 501 does.
  if (it == best_.end() || score > it->second) {
    best_[board] = score;
    store();
  }
}

void LocalServices::showAchievements() { ++achievementScreens; }
void LocalServices::showLeaderboards() { ++leaderboardScreens; }

void LocalServices::store() {
  if (path_.empty()) return;
  // The file is built from nothing each time, so whatever must survive has to be set here. Scores
  // pass through double, which is exact for whole numbers up to 2^53.
  IniFile ini;
  for (int n : unlocked_) ini.set("Logros", std::to_string(n), 100);
  for (auto& [b, s] : best_) ini.set("Marcadores", std::to_string(b), double(s));
  ini.set(kSession, kSignedIn, loggedIn_ ? 1 : 0);
  ini.store(path_);
}

}  // namespace mv
