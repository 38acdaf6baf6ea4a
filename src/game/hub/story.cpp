// The opening story: captions over a fading flash, the boat, the conversation with the
// guide cone, the portal and the fade into the first tutorial field.
#include <string>

#include "engine/assets.h"
#include "game/core/state.h"
#include "game/hub/common.h"
#include "game/hub/texts.h"
#include "game/hud/hud_set.h"
#include "game/level/dialog.h"

namespace mv::game::hub {

namespace {

constexpr double kFlashStep = 0.01;    // 100 frames each way
constexpr double kBoatStartX = 1400, kBoatY = 460, kBoatStopAbove = 609, kBoatSpeed = 5;
constexpr double kPortalX = 100, kPortalY = 380;
constexpr double kPortalSpeed = 0.5;
constexpr int kPortalLoopFrame = 7;
constexpr double kCaptionX = 40, kCaptionY = 30;
// Once a caption stands complete, the E prompt bobs after its end: E goes on.
constexpr double kCaptionPromptGap = 40, kCaptionPromptDy = 16;
constexpr double kConeOnBoatDx = 100, kConeOnBoatDy = 40;
constexpr double kBoatDepth = 2;  // on the sea, behind the heroine on the beach
constexpr int kCharactersPerFrame = 1;  // the captions type themselves out
constexpr double kGuideConeSpeed = 0.4, kHeroineFigureSpeed = 0.3;

// Values of the tutorial phase `fase_intro`.
constexpr double kCaptions = 0;
constexpr double kBoat = 1;
constexpr double kFirstTalk = 2;
constexpr double kLastTalk = 13;
constexpr double kPortal = 14;
constexpr double kFadeOut = 15;
constexpr double kGuideConeGone = 12;  // the guide cone's beach figure leaves at this step

double phase(const World& w) { return w.state.get("fase_intro"); }

// UTF-8 prefix of `n` characters.
std::string firstCharacters(std::string_view s, int n) {
  size_t i = 0;
  for (int c = 0; c < n && i < s.size(); ++c) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(s.substr(0, i));
}

int characterCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

class StoryController : public Instance {
 public:
  double alfa = 1;
  int mensaje_actual = 0, mensaje_longitud = 0, caracteres = 0;
  std::string mensaje_draw;

  void onCreate() override {
    world().state.set("fase_intro", kCaptions);
    mensaje_longitud = characterCount(kStoryCaptions[0]);
  }

  void onStep() override {
    double p = phase(world());
    if (p == kCaptions) runCaptions();
    else if (p == kBoat) bringTheBoat();
    else if (p >= kFirstTalk && p <= kLastTalk) talk(p);
    else if (p == kFadeOut) fadeOut();
  }

  void onDraw() override {
    World& w = world();
    double p = phase(w);
    if (p == kCaptions) {
      drawFlash(w, Flash::Captions, alfa);
      static const int font = fontId("font_intro");
      w.renderer().text(font, mensaje_draw, kCaptionX, kCaptionY, HAlign::Left, VAlign::Top, kBlack);
      if (caracteres >= mensaje_longitud) drawCaptionPrompt(w.renderer().textWidth(font, mensaje_draw));
    } else if (p >= kFirstTalk && p <= kLastTalk) {
      const Line& line = kStoryConversation[size_t(p - kFirstTalk)];
      drawConversation(*this, line.speaker, line.first, line.second);
    } else if (p == kFadeOut) {
      drawFlash(w, Flash::Fade, alfa);
    }
  }

 private:
  void drawCaptionPrompt(double captionWidth) {
    static const int prompt = spriteId("spr_boton_e");
    world().renderer().sprite(prompt, frame, kCaptionX + captionWidth + kCaptionPromptGap, kCaptionY + kCaptionPromptDy);
  }

  void runCaptions() {
    World& w = world();
    if (alfa > 0) {
      alfa -= kFlashStep;
    } else {
      w.state.set("guioculta", 0);
      makeHudSet(w, HudSet::Story);
    }
    if (caracteres < mensaje_longitud) {
      caracteres += kCharactersPerFrame;
      mensaje_draw = firstCharacters(kStoryCaptions[size_t(mensaje_actual)], caracteres);
    } else if (ePressed(w)) {
      if (mensaje_actual < int(kStoryCaptions.size()) - 1) {
        mensaje_actual += 1;
        mensaje_longitud = characterCount(kStoryCaptions[size_t(mensaje_actual)]);
        caracteres = 0;
        mensaje_draw.clear();
      } else {
        w.state.set("fase_intro", kBoat);
      }
    }
  }

  void bringTheBoat() {
    static const int boat = kindId("intro_barco");
    if (!world().exists(boat)) world().create(boat, kBoatStartX, kBoatY);
  }

  void talk(double p) {
    if (!ePressed(world())) return;
    world().state.set("fase_intro", p + 1);
    if (p == kLastTalk) world().create("intro_portal", kPortalX, kPortalY);
  }

  void fadeOut() {
    World& w = world();
    if (alfa < 1) {
      w.state.set("guioculta", 2);
      alfa += kFlashStep;
      return;
    }
    w.state.set("tutorialprogreso", 1);
    saves::tutorialProgress(w, 1);
    w.state.set("mensajefaltanconos", 0);
    w.state.set("conossalvados", 0);
    w.gotoRoom("room_campo01");
  }
};

class Boat : public Instance {
 public:
  void onStep() override {
    if (x > kBoatStopAbove) x -= kBoatSpeed;
    else if (phase(world()) == kBoat) world().state.set("fase_intro", kFirstTalk);
  }
  void onDraw() override {
    static const int cone = spriteId("spr_intro_cono");
    world().renderer().sprite(cone, frame, x + kConeOnBoatDx, y + kConeOnBoatDy);
    drawSelf();
  }
};

// A portal opens once (frames 0 to 6) and then loops from frame 7.
class Portal : public Instance {
 public:
  void onCreate() override { frameSpeed = kPortalSpeed; }
  void onAnimationEnd() override {
    frame = kPortalLoopFrame;
    if (opensTheWay()) world().state.set("fase_intro", kFadeOut);
  }

 protected:
  virtual bool opensTheWay() const { return true; }
};

class PortalScenery : public Portal {
 protected:
  bool opensTheWay() const override { return false; }
};

// The guide cone as it stands in a room: white, as on the boat and in its face box.
class GuideConeFigure : public Instance {
 public:
  void onCreate() override { frameSpeed = kGuideConeSpeed; }
  void onStep() override {
    if (phase(world()) == kGuideConeGone) destroy();
  }
  void onDraw() override {
    static const int eyes = spriteId("spr_intro_cono_ojos");
    drawSelf();
    world().renderer().sprite(eyes, frame, x, y, xscale, yscale);
  }
};

// Scenery of the story's beach (its palms): the picture the room gives it, and nothing else.
class Scenery : public Instance {};

class HeroineFigure : public Instance {
 public:
  void onCreate() override { frameSpeed = kHeroineFigureSpeed; }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<StoryController>({.name = "intro_controlador", .sprite = "spr_cono_rostro", .depth = -1000});
  r.add<Boat>({.name = "intro_barco", .sprite = "spr_intro_barco", .depth = kBoatDepth});
  r.add<Portal>({.name = "intro_portal", .sprite = "spr_intro_portal", .depth = 5});
  r.add<PortalScenery>({.name = "intro_portal2", .sprite = "spr_intro_portal", .depth = 5});
  r.add<GuideConeFigure>({.name = "intro_cono", .sprite = "spr_intro_cono", .mask = "none", .depth = 0});
  r.add<Scenery>({.name = "intro_decorado", .sprite = "spr_palmera_playa", .mask = "none", .depth = 1});
  r.add<HeroineFigure>({.name = "miravela_intro", .sprite = "spr_miravela01_idle", .depth = 0});
});

}  // namespace

}  // namespace mv::game::hub
