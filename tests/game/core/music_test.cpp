/*
 * Runs the background music rule and the backdrop kinds in a headless game and reads the results
 * from the recorded audio, the drawing calls and the game state. The state value cancionactual
 * ties the tests together: a track whose number differs from it starts at a random second, while
 * one whose number matches starts at zero. The tests therefore set that value before they start a
 * room or call the rule. The later tests cover which tracks a backdrop silences and what it draws.
 */
#include "game/core/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core_fixture.h"
#include "engine/assets.h"
#include "support/headless_game.h"

namespace {

using mv::game::musicRule;

constexpr const char* kDesert = "snd_musica_desierto";

// Rounded up, so that running this many frames reaches the end of the track even when its length
// is not a whole number of frames.
int framesOf(const char* snd) {
  return int(std::ceil(mv::assets().sounds.info(mv::soundId(snd)).length * mv::kFramesPerSecond));
}

struct Music : ::testing::Test {
  void SetUp() override {
    coretest::ensureStartupAssets();
    coretest::ensureSound("snd_test_core_track", 95.5);
  }
  mvtest::HeadlessGame g;
  bool playing(const char* snd) { return g.audio.playing(mv::soundId(snd)); }
  // Starts a room holding a single instance of the given kind. No frame has run when this returns,
  // so a check placed right after it sees only what creation did.
  void room(const char* kind, double viewX = 0, double viewY = 0) {
    mv::RoomData r;
    r.name = "room_test_core_music";
    r.width = 4000;
    r.height = 3000;
    r.viewX = viewX;
    r.viewY = viewY;
    r.instances.push_back({kind, 0, 0});
    g.w().startRoom(r);
  }
};

TEST_F(Music, AnotherTrackStartsAtARandomWholeSecondAndBecomesCurrent) {
  // A number other than the desert track's makes the rule treat the desert track as a change of
  // music.
  g.state().set("cancionactual", mv::game::kTrackMap);
  musicRule(g.w(), kDesert, mv::game::kTrackDesert);
  EXPECT_EQ(g.audio.started(kDesert), 1);
  double at = g.audio.lastStartSecond(kDesert);
  EXPECT_EQ(at, std::floor(at));
  EXPECT_GE(at, 0);
  EXPECT_LT(at, mv::assets().sounds.info(mv::soundId(kDesert)).length);
  EXPECT_EQ(g.state().get("cancionactual"), mv::game::kTrackDesert);
  musicRule(g.w(), kDesert, mv::game::kTrackDesert);  // playing: nothing more
  EXPECT_EQ(g.audio.started(kDesert), 1);
}

TEST_F(Music, TheCurrentTrackRestartsFromItsBeginningWhenItEnds) {
  g.state().set("cancionactual", mv::game::kTrackMap);
  room("fondo02");
  g.run(1);
  EXPECT_EQ(g.audio.started(kDesert), 1);
  // The first start made the desert track current, so its restart finds a matching number and
  // begins at 0 instead of a random second.
  g.run(framesOf(kDesert) + 2);
  EXPECT_EQ(g.audio.started(kDesert), 2);
  EXPECT_EQ(g.audio.lastStartSecond(kDesert), 0);
  EXPECT_EQ(g.state().get("cancionactual"), mv::game::kTrackDesert);
}

TEST_F(Music, SharedTrackNumbersCountAsTheSameMusic) {
  // Nothing is playing yet; the matching number alone is enough for the track to begin at 0.
  g.state().set("cancionactual", mv::game::kTrackDesert);
  room("fondo06");  // also the desert track
  g.run(1);
  EXPECT_EQ(g.audio.lastStartSecond(kDesert), 0);
}

TEST_F(Music, StartSecondsOfA95AndAHalfSecondTrackAreWholeAndAtMost95) {
  std::set<double> seen;
  // Each seed gets a game of its own, because a second call in the same game would find the track
  // already playing and start nothing.
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    mvtest::HeadlessGame game(seed);
    musicRule(game.w(), "snd_test_core_track", mv::game::kTrackZombies);
    double at = game.audio.lastStartSecond("snd_test_core_track");
    ASSERT_EQ(at, std::floor(at));
    ASSERT_GE(at, 0);
    ASSERT_LE(at, 95);
    seen.insert(at);
  }
  // There are 96 possible starts, 0 to 95. An even spread over 400 seeds would reach about 94 of
  // them, so 60 leaves ample room for chance.
  EXPECT_GT(seen.size(), 60u);  // spread over the track, not a fixed second
}

TEST_F(Music, MusicOffStopsTheTrackAndLeavesTheCurrentNumber) {
  g.state().set("cancionactual", mv::game::kTrackMap);
  room("fondo03");
  g.run(1);
  EXPECT_TRUE(playing("snd_musica_zombies"));
  g.state().set("musicaactivada", 0);
  g.run(1);
  EXPECT_FALSE(playing("snd_musica_zombies"));
  // Changed while the music is off, to show that the rule neither starts the track nor writes its
  // own number during the next ten frames.
  g.state().set("cancionactual", mv::game::kTrackMap);
  g.run(10);
  EXPECT_EQ(g.audio.started("snd_musica_zombies"), 1);
  EXPECT_EQ(g.state().get("cancionactual"), mv::game::kTrackMap);
}

TEST_F(Music, BackdropsStopTheMapTrackAndTheIntroBackdropTheCityTrack) {
  g.audio.play(mv::soundId("snd_musica_mapa"));
  g.audio.play(mv::soundId("snd_musica_ciudad"));
  room("fondo05");
  EXPECT_FALSE(playing("snd_musica_mapa"));  // on creation
  g.run(1);
  EXPECT_TRUE(playing("snd_musica_ciudad"));
  EXPECT_TRUE(playing("snd_musica_gatos"));

  g.audio.play(mv::soundId("snd_musica_ciudad"));
  // Switched off before the room starts, so the city track must be stopped by the backdrop itself
  // and not by the music rule.
  g.state().set("musicaactivada", 0);
  room("fondo01");
  g.run(1);
  EXPECT_FALSE(playing("snd_musica_ciudad"));  // whatever the music switch holds
}

TEST_F(Music, PictureBackdropsStandStillOnTheScreen) {
  const struct {
    const char* kind;
    const char* picture;
  } table[] = {{"fondo01", "spr_back01"}, {"fondo02", "spr_back02"}, {"fondo03", "spr_back03"},
               {"fondo04", "spr_back04"}, {"fondo05", "spr_back05"}, {"fondo06", "spr_back06"},
               {"fondo07", "spr_back07"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.kind);
    // The view sits away from the room's corner, so a picture drawn at room coordinates would miss
    // the expected position.
    room(row.kind, 300, 200);
    g.run(1);
    const mv::SpriteInfo* info = mv::spriteInfo(mv::spriteId(row.picture));
    bool found = false;
    for (const auto& c : g.renderer.calls())
      if (c.op == mv::RecordingRenderer::Op::Sprite && c.id == mv::spriteId(row.picture)) {
        found = true;
        // A sprite is placed by its origin, so its top left corner is at the screen's corner when
        // x and y equal that origin, for example (640, 360) for a centred 1280 by 720 picture.
        EXPECT_DOUBLE_EQ(c.x, info->originX);  // screen coordinates: the view's corner
        EXPECT_DOUBLE_EQ(c.y, info->originY);
        EXPECT_DOUBLE_EQ(c.alpha, 1);
      }
    EXPECT_TRUE(found);
  }
}

TEST_F(Music, TheColourBackdropRunsThroughEveryHueIn256FramesWithTheSpecialCatTrack) {
  room("fondo_gatos");
  std::vector<mv::Color> colours;
  // One frame more than the cycle, so that the last colour can be compared with the first. The
  // recorded calls cover just the latest frame, so they are read after every step.
  for (int i = 0; i < 257; ++i) {
    g.run(1);
    for (const auto& c : g.renderer.calls())
      if (c.op == mv::RecordingRenderer::Op::Rect) {
        EXPECT_DOUBLE_EQ(c.x2 - c.x, 1280);
        EXPECT_DOUBLE_EQ(c.y2 - c.y, 720);
        colours.push_back(c.color);
      }
  }
  ASSERT_EQ(colours.size(), 257u);
  EXPECT_EQ(colours[256], colours[0]);
  std::set<mv::Color> distinct(colours.begin(), colours.begin() + 256);
  // Fewer than 256 are asked for, since neighbouring hues may come out as the same colour.
  EXPECT_GT(distinct.size(), 200u);
  EXPECT_EQ(g.audio.started("snd_musica_gatos_especial"), 1);
  EXPECT_EQ(g.state().get("cancionactual"), mv::game::kTrackSpecialCats);
}

}  // namespace
