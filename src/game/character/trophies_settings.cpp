// The trophies screen (the game services' own lists) and the settings screen (the music
// and sound switches, written to the saved game at once).
#include "engine/assets.h"
#include "game/character/button.h"
#include "game/character/panel.h"
#include "game/core/state.h"

namespace mv::game {

namespace {

constexpr double kSquareHalf = 270, kSquareHalfArmed = 243;
constexpr double kTickDx = -10, kTickDy = -10;

class TrophyButton : public PageButton {
 public:
  void onDraw() override {
    static const int frameSprite = spriteId("spr_marco_logros");
    bool armed = pulsado == 1;
    double h = armed ? kSquareHalfArmed : kSquareHalf, s = armed ? kArmedScale : 1;
    Renderer& r = world().renderer();
    r.roundRect(x - h, y - h, x + h, y + h, kBoxCornerRadius, kCyan);
    r.sprite(sprite, frame, x, y, s, s);
    r.sprite(frameSprite, frame, x, y, s, s);
  }

 protected:
  virtual void openScreen() = 0;
  void act() override {
    click();
    Services& sv = world().services();
    if (sv.loggedIn()) openScreen();
    else if (sv.available()) sv.login();
  }
};

class AchievementsButton : public TrophyButton {
 protected:
  void openScreen() override { world().services().showAchievements(); }
};

class LeaderboardsButton : public TrophyButton {
 protected:
  void openScreen() override { world().services().showLeaderboards(); }
};

// A settings switch flips its value between 0 and 1 and writes it at once; a value that is
// neither (an edited saved game) makes it do nothing. The click follows the new value, so
// the sound switch clicks only when it switches sound on. A value not read yet stands at its
// saved-game default (on), as for every other reader of it.
class Switch : public PageButton {
 public:
  void onDraw() override {
    static const int tick = spriteId("spr_ajustes_tick");
    drawSelf();
    if (persistent(world().state, key()) == 1) world().renderer().sprite(tick, frame, x + kTickDx, y + kTickDy);
  }

 protected:
  virtual const char* key() const = 0;
  void act() override {
    GameState& s = world().state;
    double v = persistent(s, key());
    if (v != 0 && v != 1) return;
    s.set(key(), v == 0 ? 1 : 0);
    saves::setting(world(), key());
    click();
  }
};

class MusicSwitch : public Switch {
 protected:
  const char* key() const override { return "musicaactivada"; }
};

class SoundSwitch : public Switch {
 protected:
  const char* key() const override { return "sonidoactivado"; }
};

class SettingsPage : public Instance {
 public:
  void onDraw() override { drawScreenPanel(world()); }
};

MV_REGISTER([](KindRegistry& r) {
  addButtonKind<AchievementsButton>(r, "boton_logros", "spr_icono_logros");
  addButtonKind<LeaderboardsButton>(r, "boton_marcadores", "spr_icono_marcadores");
  addButtonKind<MusicSwitch>(r, "boton_activar_musica", "spr_mapa_gui_boton");
  addButtonKind<SoundSwitch>(r, "boton_activar_sonido", "spr_mapa_gui_boton");
  r.add<SettingsPage>({.name = "fondo_ajustes", .depth = kPageDepth});
  // The names of the two switches, standing above them.
  r.add({.name = "ajustes_etiqueta_musica", .sprite = "spr_ajustes_musica", .mask = "none", .depth = 60});
  r.add({.name = "ajustes_etiqueta_sonido", .sprite = "spr_ajustes_sonido", .mask = "none", .depth = 60});
});

}  // namespace

}  // namespace mv::game
