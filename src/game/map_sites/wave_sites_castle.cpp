// The special-level sites and temples (landscape until they open), the castle that leads
// back to the city, and the map's scenery.
#include <array>
#include <cmath>
#include <string>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/core/button.h"
#include "game/core/state.h"
#include "game/map/site_table.h"
#include "game/map_sites/site_select.h"

namespace mv::game {

namespace {

constexpr double kBadgeDy = 55;
constexpr double kTempleOpensAt = 50;  // clears of its special level

struct SiteSpec {
  const char* kind;
  int number;
  const char* opensBy;  // the figure that opens the site
  double opensAt;       // equal to 1 for a level flag; at least this for a clear counter
  bool flag;
  const char* landmark;
  const char* badge;
  const char* landscape;
};
constexpr std::array<SiteSpec, 8> kSites{{
    {"mapa_nivelespecial01", 2001, "nivel075", 1, true, "spr_mapa_mina2", "nivelespecial01", "spr_mapa_terreno_rocon"},
    {"mapa_nivelespecial02", 2002, "nivel100", 1, true, "spr_mapa_portal", "nivelespecial02", "spr_mapa_terreno_rocon"},
    {"mapa_nivelespecial03", 2003, "nivel140", 1, true, "spr_mapa_piramide", "nivelespecial03",
     "spr_mapa_terreno_desiertorocas"},
    {"mapa_nivelespecial04", 2004, "nivel190", 1, true, "spr_mapa_ninjas", "nivelespecial04",
     "spr_mapa_terreno_pantano4"},
    {"mapa_artefactovida", 10001, "nivelespecial01", kTempleOpensAt, false, "spr_mapa_templo", "artefactovida",
     "spr_mapa_terreno_piedra"},
    {"mapa_artefactodistancia", 10002, "nivelespecial02", kTempleOpensAt, false, "spr_mapa_templo",
     "artefactodistancia", "spr_mapa_terreno_piedra"},
    {"mapa_artefactomelee", 10003, "nivelespecial03", kTempleOpensAt, false, "spr_mapa_templo", "artefactomelee",
     "spr_mapa_terreno_arena"},
    {"mapa_artefactoescudo", 10004, "nivelespecial04", kTempleOpensAt, false, "spr_mapa_templo", "artefactoescudo",
     "spr_mapa_terreno_pantano"},
}};

class MapaSitio : public ScreenButton {
 public:
  void onCreate() override {
    for (const SiteSpec& s : kSites)
      if (kindName() == s.kind) spec_ = &s;
    if (spec_) {
      landscape_ = spriteId(spec_->landscape);
      landmark_ = spriteId(spec_->landmark);
    }
    depth = kSiteDepthBase - y;
  }

  void onDraw() override {
    if (!spec_) return;
    Renderer& r = world().renderer();
    if (!open()) {
      r.sprite(landscape_, wrappedFrame(frame, landscape_), x, y);
      return;
    }
    static const int plate = spriteId("spr_nodo_nivel");
    static const int font = fontId("font_nivel");
    r.sprite(landmark_, wrappedFrame(frame, landmark_), x, y);
    r.sprite(plate, wrappedFrame(frame, plate), x, y + kBadgeDy);
    double value = persistent(world().state, spec_->badge);
    r.rimmedText(font, std::to_string(mv::toInt64(std::floor(value))), x, y + kBadgeDy,
                 HAlign::Center, VAlign::Middle, kBlack, rimFor(kBlack));
  }

 protected:
  void act() override {
    if (spec_ && open()) selectSite(world(), spec_->number, x, y);
  }

 private:
  bool open() const {
    double v = persistent(world().state, spec_->opensBy);
    return spec_->flag ? v == 1 : v >= spec_->opensAt;
  }
  const SiteSpec* spec_ = nullptr;
  int landscape_ = -1, landmark_ = -1;  // the site's two pictures, looked up at creation
};

// The castle: back to the city at any time, with the run state reset.
class MapaCastillo : public ScreenButton {
 public:
  void onCreate() override {
    depth = kNodeDepthBase - y;
  }

 protected:
  void act() override {
    World& w = world();
    playSound(w, "snd_boton_normal");
    enterCity(w);
  }
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  // The site's shape, its tap area, is the same whether it shows its landmark or landscape.
  for (const SiteSpec& s : kSites)
    r.add<MapaSitio>({.name = s.kind, .sprite = s.landmark, .mask = s.landmark, .pointer = true});
  r.add<MapaCastillo>({.name = "mapa_castillo", .sprite = "spr_mapa_castillo", .pointer = true});
  r.add<MapScenery>({.name = "mapa_terreno_costa", .sprite = "spr_mapa_terreno_costa"});
  r.add<MapScenery>({.name = "mapa_granja2", .sprite = "spr_mapa_granja2"});
});

}  // namespace mv::game
