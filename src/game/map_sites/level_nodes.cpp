// The 200 level nodes `mapa_nivel001` .. `mapa_nivel200`: one kind of node registered under
// 200 names, which differ only in their level number.
#include <string>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/core/button.h"
#include "game/map/site_table.h"
#include "game/map_sites/site_select.h"

namespace mv::game {

namespace {

constexpr double kLabelDy = -10;
constexpr std::string_view kNamePrefix = "mapa_nivel";

class MapaNivel : public ScreenButton {
 public:
  void onCreate() override {
    number_ = std::stoi(std::string(kindName().substr(kNamePrefix.size())));
    ownFlag_ = flag(number_);
    if (number_ > 1) previousFlag_ = flag(number_ - 1);
    label_ = std::to_string(number_);
    depth = kNodeDepthBase - y;
  }

  void onDraw() override {
    static const int font = fontId("font_intro");
    Renderer& r = world().renderer();
    int pic = picture();
    if (pic >= 0) r.sprite(pic, wrappedFrame(frame, pic), x, y);
    r.text(font, label_, x, y + kLabelDy, HAlign::Center, VAlign::Middle, kBlack);
  }

 protected:
  void act() override {
    if (!open()) return;
    selectSite(world(), number_, x, y);
  }

 private:
  bool open() const { return number_ == 1 || world().state.get(previousFlag_) == 1; }

  // The picture of the node's state; none while its own flag holds something other than 0 or 1.
  int picture() const {
    static const int locked = spriteId("spr_mapa_nivel_bloqueado");
    static const int available = spriteId("spr_mapa_nivel_disponible");
    static const int won = spriteId("spr_mapa_nivel_acabado");
    if (!open()) return locked;
    double own = world().state.get(ownFlag_);
    if (own == 0) return available;
    if (own == 1) return won;
    return -1;
  }

  static std::string flag(int level) { return "nivel" + padNumber(level, 3); }

  int number_ = 0;
  std::string ownFlag_, previousFlag_, label_;  // made once: the nodes draw every frame
};

}  // namespace

MV_REGISTER([](KindRegistry& r) {
  for (int n = 1; n <= kLevelCount; ++n)
    r.add<MapaNivel>({.name = std::string(kNamePrefix) + padNumber(n, 3),
                      .sprite = "spr_mapa_nivel_disponible",
                      .mask = "spr_mapa_nivel_disponible",
                      .pointer = true});
});

}  // namespace mv::game
