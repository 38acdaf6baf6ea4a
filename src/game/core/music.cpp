/*
 * Brings one track in line with the music switch on each call and leaves it alone when it already
 * is; other tracks are not stopped, so that is left to the caller.
 */
#include "game/core/music.h"

#include <cmath>

#include "engine/assets.h"
#include "game/core/state.h"

namespace mv::game {

void musicRule(World& w, std::string_view track, int number) {
  int snd = soundId(track);
  if (snd < 0) return;
  Audio& audio = w.audio();
  double music = persistent(w.state, "musicaactivada");
  if (music == 1 && !audio.playing(snd)) {
    if (persistent(w.state, "cancionactual") != number) {
      audio.playFrom(snd, std::floor(w.rng.below(audio.length(snd))));
      w.state.set("cancionactual", number);
    } else {
      audio.playFrom(snd, 0);
    }
  } else if (music == 0 && audio.playing(snd)) {
    audio.stop(snd);
  }
}

}  // namespace mv::game
