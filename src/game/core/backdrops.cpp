// Area backdrops: a picture (or, for the special cat level, a colour that runs through
// every hue) fixed to the screen behind the play, and the area's track kept going by the
// music rule.
#include <array>
#include <cmath>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/core/music.h"

namespace mv::game {

namespace {

// Larger depths draw first, so this value puts a backdrop under anything of smaller depth.
constexpr double kBackdropDepth = 100000;  // behind everything in the room
constexpr std::string_view kMapTrack = "snd_musica_mapa";
constexpr std::string_view kCityTrack = "snd_musica_ciudad";
constexpr int kHueCount = 256;
constexpr double kSaturation = 128, kValue = 255;

struct PictureBackdrop {
  const char* kind;
  const char* picture;
  const char* track;
  int number;
  // When true, the city track is stopped on each step, not just once at creation as the map track
  // is.
  bool silencesCity;
};
constexpr std::array<PictureBackdrop, 7> kPictureBackdrops = {{
    {"fondo01", "spr_back01", "snd_musica_intro", kTrackIntro, true},
    {"fondo02", "spr_back02", "snd_musica_desierto", kTrackDesert, false},
    {"fondo03", "spr_back03", "snd_musica_zombies", kTrackZombies, false},
    {"fondo04", "spr_back04", "snd_musica_gatos", kTrackCats, false},
    {"fondo05", "spr_back05", "snd_musica_gatos", kTrackCats, false},
    {"fondo06", "spr_back06", "snd_musica_desierto", kTrackDesert, false},
    {"fondo07", "spr_back07", "snd_musica_ninjas", kTrackNinjas, false},
}};

// A negative id is skipped before the audio is asked about it.
void stopIfPlaying(World& w, std::string_view track) {
  int snd = soundId(track);
  if (snd >= 0 && w.audio().playing(snd)) w.audio().stop(snd);
}

// The reference points into the constant table, so an instance may keep its address for life. A
// kind without a row gets the first one.
const PictureBackdrop& backdropOf(const Instance& i) {
  for (const PictureBackdrop& b : kPictureBackdrops)
    if (i.kindName() == b.kind) return b;
  return kPictureBackdrops[0];
}

class Fondo : public Instance {
 public:
  void onCreate() override {
    backdrop_ = &backdropOf(*this);
    stopIfPlaying(world(), kMapTrack);
  }
  void onStep() override {
    musicRule(world(), backdrop_->track, backdrop_->number);
    if (backdrop_->silencesCity) stopIfPlaying(world(), kCityTrack);
  }
  // The picture's top-left corner at the view's: it stands still on the screen.
  void onDraw() override {
    const SpriteInfo* s = spriteInfo();
    if (!s) return;
    const View& v = world().view;
    // Adding the origin cancels the sprite's own offset: with the view at x 300 and an origin of
    // 50, it draws at 350 and the left edge lands on 300.
    world().renderer().sprite(sprite, 0, v.x + s->originX, v.y + s->originY);
  }

 private:
  const PictureBackdrop* backdrop_ = &kPictureBackdrops[0];  // found once at creation
};

class FondoGatos : public Instance {
 public:
  int cambiante = 0;
  Color color = kWhite;

  void onCreate() override {
    stopIfPlaying(world(), kMapTrack);
    cambiante = int(std::floor(world().rng.below(kHueCount - 1)));
    // The colour is set here too, because an instance created after the step event is drawn before
    // its first onStep and would otherwise show white.
    color = makeHsv(cambiante, kSaturation, kValue);
  }
  void onStep() override {
    // One hue per frame, wrapping 254, 255, 0, so a full cycle takes 256 frames.
    cambiante = cambiante < kHueCount - 1 ? cambiante + 1 : 0;
    color = makeHsv(cambiante, kSaturation, kValue);
    musicRule(world(), "snd_musica_gatos_especial", kTrackSpecialCats);
  }
  void onDraw() override {
    // Read at draw time, after the view has followed its target, so the fill does not lag behind a
    // moving view.
    const View& v = world().view;
    world().renderer().rect(v.x, v.y, v.x + kGuiWidth, v.y + kGuiHeight, color);
  }
};

MV_REGISTER([](KindRegistry& r) {
  // Registration and backdropOf share this table, so each kind registered here finds its own row.
  for (const PictureBackdrop& b : kPictureBackdrops)
    r.add<Fondo>({.name = b.kind, .sprite = b.picture, .mask = "none", .depth = kBackdropDepth,
                   .onView = true});
  r.add<FondoGatos>({.name = "fondo_gatos", .mask = "none", .depth = kBackdropDepth, .onView = true});
});

}  // namespace

}  // namespace mv::game
