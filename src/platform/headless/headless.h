// Headless platform: a recording renderer, silent audio with a frame clock, and the local
// game-services stand-in. The replay driver and the tests run the whole game on these.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/renderer.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace mv {

// Records every drawing call of the last frame (screen coordinates, offset applied).
class RecordingRenderer : public Renderer {
 public:
  enum class Op { Sprite, Text, Rect, RoundRect };
  struct Call {
    Op op;
    int id = -1;  // sprite or font
    std::string text;
    double frame = 0, x = 0, y = 0, x2 = 0, y2 = 0, xscale = 1, yscale = 1, rotation = 0, alpha = 1;
    Color color = kWhite;
    bool gui = false;  // drawn with offset 0, 0 after the room
    HAlign halign = HAlign::Left;  // text
    VAlign valign = VAlign::Top;   // text
    double radius = 0;             // rounded rectangle
    bool outline = false;          // rectangles: outline only
    Color rim = kBlack;            // text: the rim's colour, when rimWidth is above 0
    double rimWidth = 0;
  };
  void beginFrame(Color clear) override;
  void endFrame() override;
  void setOffset(double dx, double dy) override;
  void beginGui() override;
  void sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation, Color tint,
              double alpha) override;
  void text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color, double alpha,
            double scale) override;
  void rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) override;
  void roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                 bool outline) override;
  // An estimate from the font's size and the number of characters, unless a measure is given.
  double textWidth(int font, std::string_view utf8) override;
  // Measures texts with `measure` from now on (the real fonts, so that a screenshot fits its
  // texts as the game does); an empty one goes back to the estimate.
  using TextMeasure = std::function<double(int font, std::string_view utf8)>;
  void measureTextWith(TextMeasure measure) { measure_ = std::move(measure); }
  // Kept as one text call that carries its rim.
  void rimmedText(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color, Color rim,
                  double width, double alpha, double scale) override;

  // The calls of the last finished frame (and of the frame being drawn until it ends).
  const std::vector<Call>& calls() const { return last_; }
  // Helpers for tests.
  bool drewSprite(std::string_view sprite) const;
  bool drewText(std::string_view containing) const;
  std::vector<std::string> texts() const;
  // Background colour of the last finished frame.
  Color clearColor() const { return lastClear_; }

 private:
  std::vector<Call> current_, last_;
  Color lastClear_ = kBlack;
  double dx_ = 0, dy_ = 0;
  bool gui_ = false;
  Color clear_ = kBlack;
  TextMeasure measure_;
};

// Draws a recorded frame again onto another renderer, call by call, from beginFrame to endFrame.
void replayFrame(const std::vector<RecordingRenderer::Call>& calls, Color clear, Renderer& into);

// Plays nothing, but keeps a frame clock: a sound of length L seconds plays for 30 x L frames.
class SilentAudio : public Audio {
 public:
  void play(int snd) override;
  void playFrom(int snd, double seconds) override;
  void stop(int snd) override;
  void stopAll() override;
  bool playing(int snd) const override;
  double length(int snd) const override;
  int emitterCreate() override;
  void emitterMove(int emitter, double x, double y) override;
  void emitterPlay(int emitter, int snd) override;
  void emitterFree(int emitter) override;
  void listenerMove(double x, double y) override;
  void tick() override;

  // For tests: how often each sound was started, and where it started (seconds).
  int started(std::string_view snd) const;
  double lastStartSecond(std::string_view snd) const;
  double listenerX() const { return lx_; }
  double listenerY() const { return ly_; }
  int emitterCount() const { return int(emitters_.size()); }
  void resetCounts();

 private:
  struct Voice {
    int snd;
    int framesLeft;
    int emitter;  // 0 for none
  };
  std::vector<Voice> voices_;
  std::map<int, int> startCount_;
  std::map<int, double> startSecond_;
  std::map<int, std::pair<double, double>> emitters_;
  int nextEmitter_ = 1;
  double lx_ = 0, ly_ = 0;
};

// The local stand-in of the device's game services: always available, logs in at once,
// keeps unlocked achievements, best scores and the sign-in in `services.ini` (same safe
// store). Like a service the player has signed in to once on this device, a stand-in with a
// file starts signed in unless its file remembers a sign-out; one without a file starts
// signed out.
class LocalServices : public Services {
 public:
  explicit LocalServices(std::string path = "");
  bool available() const override { return true; }
  bool loggedIn() const override { return loggedIn_; }
  void login() override;
  // Signs out and remembers it, so the next run starts signed out too.
  void logout();
  void postAchievement(int number, double percent) override;
  void postScore(int board, int64_t score) override;
  void showAchievements() override;
  void showLeaderboards() override;

  // Everything posted, in order (for tests): "a:NUMBER:PERCENT" or "s:BOARD:SCORE".
  const std::vector<std::string>& posts() const { return posts_; }
  const std::set<int>& unlocked() const { return unlocked_; }
  const std::map<int, int64_t>& best() const { return best_; }
  // Counts of the list screens shown (the SDL front end draws them; headless only counts).
  int achievementScreens = 0, leaderboardScreens = 0;

 private:
  void store();
  std::string path_;
  bool loggedIn_ = false;
  std::vector<std::string> posts_;
  std::set<int> unlocked_;
  std::map<int, int64_t> best_;
};

}  // namespace mv
