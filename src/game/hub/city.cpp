// The city hub: its controller, the citizens and the door.
#include <array>
#include <cmath>

#include "engine/assets.h"
#include "game/core/state.h"
#include "game/hub/common.h"
#include "game/hub/texts.h"
#include "game/hud/hud_set.h"
#include "game/level/dialog.h"

namespace mv::game::hub {

namespace {

constexpr double kTitleFade = 0.02;        // the title card fades over 50 frames
constexpr double kTitleX = 640, kTitleY = 360;  // the title card's name, centred on the screen
// Floored after the draw, this gives indexes 0 to 34, which kGreetings must cover.
constexpr double kGreetingIndexBound = 34.9;
constexpr double kCooldown = 2;            // frames before a box that opened can close
constexpr double kCitizenStep = 15;        // a citizen per 15 cones
constexpr double kDoorPromptDy = -120;
constexpr int kDoorReply = 2;              // "No se abre."
constexpr int kControllerPriority = 10;    // the closers run after every opener's step

struct Placement {
  double threshold;
  const char* kind;
  double x, y;
};

// Each row is tested by itself and its threshold must be exceeded, not just reached: with 30 cones
// only the citizen at 15 stands, with 31 the one at 30 joins it. Rows need no order, and several
// may share a threshold.
constexpr std::array<Placement, 40> kPlacements = {{
    {549, "valla_ciudad", 5635, 2025},   {549, "animacion_conofinal", 5991, 1821},
    {549, "cono_estatua", 5991, 1821},   {15, "cono_ciudad", 860, 2480},
    {30, "cono_ciudad", 1380, 2480},     {45, "cono_ciudad", 2160, 2480},
    {60, "cono_ciudad", 2600, 2480},     {75, "cono_ciudad", 3800, 2480},
    {90, "cono_ciudad", 1260, 2760},     {105, "cono_ciudad", 4240, 2970},
    {120, "cono_ciudad", 1620, 3320},    {135, "cono_ciudad", 3460, 2130},
    {150, "cono_ciudad", 5460, 2480},    {165, "cono_ciudad", 6400, 2060},
    {180, "cono_ciudad", 3180, 2970},    {195, "cono_ciudad", 5360, 2970},
    {210, "cono_ciudad", 3720, 2060},    {225, "cono_ciudad", 2280, 3320},
    {240, "cono_ciudad", 3000, 2340},    {255, "cono_ciudad", 2140, 2970},
    {270, "cono_ciudad", 200, 3320},     {285, "cono_ciudad", 5240, 2480},
    {300, "ciudad_puerta1", 420, 3290},  {300, "cono_ciudad", 2740, 2970},
    {315, "cono_ciudad", 4880, 2970},    {330, "cono_ciudad", 2940, 3320},
    {345, "cono_ciudad", 4480, 2970},    {360, "cono_ciudad", 5180, 2060},
    {375, "cono_ciudad", 3280, 2200},    {390, "cono_ciudad", 1540, 2900},
    {405, "cono_ciudad", 2020, 3320},    {420, "cono_ciudad", 5860, 2480},
    {435, "cono_ciudad", 6220, 2020},    {450, "cono_ciudad", 780, 3320},
    {465, "cono_ciudad", 5800, 2970},    {480, "cono_ciudad", 4720, 2060},
    {495, "cono_ciudad", 4340, 2480},    {510, "cono_ciudad", 3880, 2970},
    {525, "cono_ciudad", 3180, 3320},    {540, "ciudad_edificio_casa_sonidos", 4094, 2065},
}};

// Indexed by the value of interaccion; 0 means no reply is open, so its text stays empty and is
// not drawn.
constexpr std::array<std::string_view, 4> kReplies = {"", "Cerrado", "No se abre.", "Se oyen ruidos dentro."};

// Opens the visit with the title card, steers the camera and closes the boxes that citizens and
// buildings open. The two sides meet only in the game state: an opener sets interaccion or
// mensajesalvado together with ecd, and this class draws the box and clears the value.
class CityController : public Instance {
 public:
  double intro = 1, alfa = 1, mensajealeatorio = 0;

  void onCreate() override {
    GameState& s = world().state;
    s.set("ecd", 0);
    s.set("mensajesalvado", 0);
    s.set("interaccion", 0);
    newGreeting();
    intro = 1;
    alfa = 1;
    s.set("animacionconofinal", 0);
    placeTheCity();
  }

  void onStep() override {
    runTitleCard();
    keepClosingAnimation();
    // The countdown comes before the closers. An opener sets ecd to 2 and this makes it 1 in the
    // same frame, so the press that opened the box cannot close it; in the next frame it is 0 and
    // a new press can. A start value of 1 would reach 0 at once and the box would close in the
    // frame it opened.
    coolDown();
    closeReply();
    closeGreeting();
  }

  void onDraw() override {}

  void onDrawGui() override {
    drawFlash(world(), Flash::Fade, alfa);
    static const int font = fontId("font_intro");
    world().renderer().text(font, "Brumaria", kTitleX, kTitleY, HAlign::Center, VAlign::Middle, kWhite, alfa);
    const GameState& s = world().state;
    int reply = int(s.get("interaccion"));
    if (reply > 0 && reply < int(kReplies.size())) drawConversation(*this, Speaker::Heroine, kReplies[size_t(reply)]);
    if (s.get("mensajesalvado") == 1) {
      const Greeting& g = kGreetings[size_t(mensajealeatorio)];
      drawConversation(*this, Speaker::CitizenCone, g.first, g.second);
    }
  }

 private:
  void newGreeting() { mensajealeatorio = std::floor(world().rng.below(kGreetingIndexBound)); }

  void placeTheCity() {
    double total = world().state.get("conostotales", 20);
    for (const auto& p : kPlacements)
      if (total > p.threshold) world().create(p.kind, p.x, p.y);
  }

  void rebuildHud() {
    world().state.set("guioculta", 0);
    makeHudSet(world(), HudSet::City);
  }

  void runTitleCard() {
    // The HUD waits for the title card: the step after alfa has run down to zero or just below
    // builds it, and intro at 2 keeps that from happening again.
    if (alfa > 0) {
      alfa -= kTitleFade;
    } else if (intro == 1) {
      intro = 2;
      rebuildHud();
    }
  }

  void keepClosingAnimation() {
    World& w = world();
    // Set each frame so that the camera returns to the heroine as soon as the flag leaves 1;
    // without a heroine the view keeps its last target.
    if (w.state.get("animacionconofinal") != 1) {
      if (Instance* h = cityHeroine(w)) w.view.follow = h->id();
      return;
    }
    makeEndAnimationButton(w);
    static const int flyingCone = kindId("animacion_conofinal");
    if (Instance* cone = w.first(flyingCone)) w.view.follow = cone->id();
    static const int city = soundId("snd_musica_ciudad");
    static const int closing = soundId("snd_musica_conofinal");
    double music = w.state.get("musicaactivada");
    // Started only while it is silent, so the track is not restarted each frame; the city track is
    // stopped first so that the two do not sound together.
    if (music == 1 && !w.audio().playing(closing)) {
      w.audio().stop(city);
      w.audio().play(closing);
    }
    if (music == 0 && w.audio().playing(closing)) {
      w.audio().stop(city);
      w.audio().stop(closing);
    }
  }

  void coolDown() {
    GameState& s = world().state;
    if (s.get("ecd") > 0) s.add("ecd", -1);
  }

  void closeReply() {
    GameState& s = world().state;
    if (s.get("interaccion") > 0 && ePressed(world()) && s.get("ecd") == 0) {
      rebuildHud();
      s.set("interaccion", 0);
    }
  }

  void closeGreeting() {
    GameState& s = world().state;
    if (s.get("mensajesalvado") == 1 && ePressed(world()) && s.get("ecd") == 0) {
      rebuildHud();
      s.set("mensajesalvado", 0);
      // Drawn at the close rather than the opening, so the text holds still while shown and the
      // next citizen finds one ready; the same one can come up again.
      newGreeting();
    }
  }
};

class Citizen : public Instance {
 public:
  Color color = kWhite;

  void onCreate() override {
    color = randomConeColour(world().rng);
    frameSpeed = kLivingConeSpeed;
  }

  void onStep() override {
    GameState& s = world().state;
    // The last two tests matter when citizens overlap: the first to step changes both values, so
    // one press opens one greeting, in that citizen's colour.
    if (touches(*this, cityHeroine(world())) && ePressed(world()) && s.get("mensajesalvado") == 0 &&
        s.get("ecd") == 0) {
      s.set("ecd", kCooldown);
      s.set("guioculta", 1);
      s.set("conocolor", color);
      s.set("mensajesalvado", 1);
    }
  }

  void onDraw() override { drawLivingCone(*this, color, cityHeroine(world())); }
};

class Door : public Instance {
 public:
  void onStep() override { openBuildingReply(*this, kDoorReply); }
  void onDraw() override {
    world().renderer().sprite(sprite, 0, x, y);
    if (touches(*this, cityHeroine(world()))) drawPrompt(*this, kDoorPromptDy);
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<CityController>(
      {.name = "ciudad_controlador", .sprite = "spr_cono_rostro", .depth = -1000, .priority = kControllerPriority});
  r.add<Citizen>({.name = "cono_ciudad", .sprite = "spr_intro_cono", .depth = 10});
  r.add<Door>({.name = "ciudad_puerta1", .sprite = "spr_puerta_ciudad", .depth = 20});
  r.add({.name = "cono_estatua", .sprite = "spr_cono_estatua", .depth = 30});
});

}  // namespace

// The opening half of the reply box, called from a building's step; CityController closes it. The
// reply must be above 0, since with 0 the HUD would be hidden with no box to close, and only 1 to
// 3 have a text in kReplies.
void openBuildingReply(Instance& building, int reply) {
  World& w = building.world();
  GameState& s = w.state;
  if (touches(building, cityHeroine(w)) && ePressed(w) && s.get("interaccion") == 0 && s.get("ecd") == 0) {
    s.set("ecd", kCooldown);
    s.set("guioculta", 1);
    s.set("interaccion", reply);
  }
}

}  // namespace mv::game::hub
