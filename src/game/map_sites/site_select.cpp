/*
 * Gives the map's sites their shared response to a tap and their frame wrapping; a nonzero
 * `mapaseleccionado` holds the current selection against later taps.
 */
#include "game/map_sites/site_select.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "game/core/state.h"

namespace mv::game {

void selectSite(World& w, int siteNumber, double x, double y) {
  playSound(w, "snd_boton_normal");
  if (w.state.get("mapaseleccionado") != 0) return;
  w.state.set("mapaseleccionado", siteNumber);
  if (Instance* p = w.first("mapa_puntero")) {
    p->x = x;
    p->y = y;
  }
}

double wrappedFrame(double frame, int picture) {
  const SpriteInfo* s = mv::spriteInfo(picture);
  // At least 1, since fmod by 0 gives NaN; frame 7.6 of 4 gives 3.
  int n = s ? std::max(1, s->frames) : 1;
  return std::fmod(std::floor(frame), n);
}

}  // namespace mv::game
