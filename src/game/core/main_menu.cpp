// The main menu: the title banner that fades the menu in and keeps the city track going,
// and the Play button that loads the saved game and starts the game where it stopped.
#include <algorithm>
#include <array>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/core/button.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

constexpr double kFadeStep = 0.01;      // alpha per frame: fully shown after 100 frames
constexpr std::string_view kFadingLayer = "fondo";  // background layer 1, over the opaque base
constexpr std::string_view kMenuTrack = "snd_musica_ciudad";
constexpr double kCityStartX = 280, kCityStartY = 2458;

double menuAlpha(const World& w) { return w.state.get("alfamenuprincipal"); }

void fadeBackdrop(World& w) {
  if (BackgroundLayer* l = w.layer(kFadingLayer)) l->alpha = menuAlpha(w);
}

class BannerMenu : public Instance {
 public:
  void onStep() override {
    World& w = world();
    if (approxLt(menuAlpha(w), 1)) w.state.set("alfamenuprincipal", std::min(1.0, menuAlpha(w) + kFadeStep));
    fadeBackdrop(w);
    keepMenuMusic(w);
  }
  void onDraw() override {
    world().renderer().sprite(sprite, 0, x, y, 1, 1, 0, kWhite, menuAlpha(world()));
  }

 private:
  // The menu's own music: the city track from its start whenever it is not playing.
  static void keepMenuMusic(World& w) {
    static const int snd = soundId(kMenuTrack);
    if (snd < 0) return;
    if (persistent(w.state, "musicaactivada") == 1) {
      if (!w.audio().playing(snd)) w.audio().play(snd);
    } else if (w.audio().playing(snd)) {
      w.audio().stop(snd);
    }
  }
};

// The tutorial room that `tutorialprogreso` names, with the cones its start counts.
struct TutorialStop {
  const char* room;
  double conesRescued;  // < 0: the room sets its counts itself
};
constexpr std::array<TutorialStop, 4> kTutorialStops = {{
    {"room_intro", -1},
    {"room_campo01", 0},
    {"room_campo02", 10},
    {"room_campo_entrada", 20},
}};

class Jugar : public ScreenButton {
 public:
  void onDraw() override {
    double scale = pulsado == 1 ? kArmedScale : 1;
    world().renderer().sprite(sprite, frame, x, y, scale, scale, 0, kWhite, menuAlpha(world()));
  }

 protected:
  void act() override {
    World& w = world();
    GameState& s = w.state;
    s.set("xciudad", kCityStartX);
    s.set("yciudad", kCityStartY);
    playSound(w, "snd_boton_normal");
    playLoad(w);
    route(w);
    s.set("mapaseleccionado", 0);
    s.set("saludactual", maxHealth(s));
    s.set("escudoactual", maxShield(s));
  }

 private:
  static void route(World& w) {
    GameState& s = w.state;
    double finished = s.get("tutorialacabado");
    if (finished == 1) {
      enterCity(w);
      return;
    }
    if (finished != 0) return;
    double progress = s.get("tutorialprogreso");
    for (size_t i = 0; i < kTutorialStops.size(); ++i) {
      if (progress != double(i)) continue;
      const TutorialStop& stop = kTutorialStops[i];
      if (stop.conesRescued >= 0) {
        s.set("mensajefaltanconos", 0);
        s.set("conossalvados", stop.conesRescued);
      }
      w.gotoRoom(stop.room);
    }
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<BannerMenu>({.name = "banner_menu", .sprite = "spr_banner_menu", .depth = -10});
  r.add<Jugar>({.name = "jugar", .sprite = "spr_boton_jugar", .depth = -20, .pointer = true});
  r.addRoomStart("room_menu_principal", fadeBackdrop);
});

}  // namespace

}  // namespace mv::game
