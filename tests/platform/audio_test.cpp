// The mixer audio: built sounds, playing tests, music from a whole second, emitters.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "analysis.h"
#include "engine/assets.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using mv::sdl::placeSound;

TEST(SoundPlacement, ASourceOnTheHeroinesLeftIsHeardOnTheLeft) {
  // The game places a source's emitter mirrored through the heroine (2 hx - x, as its
  // enemies, sea strips and the noisy house do); the listener stands at the heroine.
  struct Case {
    double sourceX, sy;
    int side;        // -1 louder left, 0 even, 1 louder right
    bool audible;
  } cases[] = {
      {500, 300, 0, true},     // on the heroine
      {200, 300, -1, true},    // on her left
      {800, 300, 1, true},     // on her right
      {500, 0, 0, true},       // straight above
      {-2000, 300, -1, false}, // far away on her left
  };
  const double hx = 500;
  for (const Case& c : cases) {
    mv::sdl::Placement p = placeSound(2 * hx - c.sourceX, c.sy, hx, 300);
    if (c.side < 0) {
      EXPECT_GT(p.left, p.right) << c.sourceX;
    } else if (c.side > 0) {
      EXPECT_GT(p.right, p.left) << c.sourceX;
    } else {
      EXPECT_EQ(p.left, p.right) << c.sourceX;
    }
    EXPECT_EQ(p.volume > 0, c.audible) << c.sourceX;
  }
  EXPECT_EQ(placeSound(500, 300, 500, 300).volume, MIX_MAX_VOLUME);
  EXPECT_LT(placeSound(1700, 300, 500, 300).volume, placeSound(900, 300, 500, 300).volume);
}

TEST(BuiltSounds, EverySoundIsBuiltAtItsManifestLength) {
  const auto& bank = mv::assets().sounds;
  ASSERT_GE(bank.count(), 33);
  int music = 0;
  for (int id = 0; id < bank.count(); ++id) {
    const mv::SoundInfo& s = bank.info(id);
    // Tracks are stereo Ogg Vorbis, effects mono WAV.
    soundcheck::Pcm pcm;
    std::string path = mv::assets().buildDir + "/sounds/" + s.name + (s.music ? ".ogg" : ".wav");
    ASSERT_TRUE(soundcheck::readSound(path, &pcm)) << s.name;
    EXPECT_NEAR(pcm.seconds(), s.length, 2.0 / pcm.rate) << s.name;
    EXPECT_EQ(pcm.rate, 44100) << s.name;
    EXPECT_EQ(pcm.channels, s.music ? 2 : 1) << s.name;
    if (s.music) {
      ++music;
      EXPECT_GE(s.length, 60) << s.name;
      EXPECT_LE(s.length, 120) << s.name;
    } else {
      EXPECT_LT(s.length, 5) << s.name;
    }
  }
  EXPECT_EQ(music, 9);
}

// The mixer on SDL's dummy sound device.
class Mixer : public testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void SetUp() override { ASSERT_TRUE(audio.open()) << Mix_GetError(); }
  mv::sdl::MixerAudio audio;
};

TEST_F(Mixer, EffectsPlayStopAndReportThemselves) {
  int jump = mv::soundId("snd_miravela_salto"), coin = mv::soundId("snd_acierto");
  EXPECT_NEAR(audio.length(jump), 0.2, 0.01);
  EXPECT_FALSE(audio.playing(jump));
  audio.play(jump);
  audio.play(coin);
  EXPECT_TRUE(audio.playing(jump));
  audio.stop(jump);
  EXPECT_FALSE(audio.playing(jump));
  EXPECT_TRUE(audio.playing(coin));
  audio.stopAll();
  EXPECT_FALSE(audio.playing(coin));
}

TEST_F(Mixer, MusicStreamsFromAWholeSecondAndOneTrackAtATime) {
  int map = mv::soundId("snd_musica_mapa"), city = mv::soundId("snd_musica_ciudad");
  EXPECT_NEAR(audio.length(map), mv::assets().sounds.info(map).length, 0.01);
  audio.playFrom(map, 42.7);
  EXPECT_TRUE(audio.playing(map));
  EXPECT_NEAR(audio.musicPosition(), 42, 0.5);
  audio.play(city);
  EXPECT_TRUE(audio.playing(city));
  EXPECT_FALSE(audio.playing(map));
  audio.stop(map);  // not the one on the stream: nothing happens
  EXPECT_TRUE(audio.playing(city));
  audio.stop(city);
  EXPECT_FALSE(audio.playing(city));
  audio.play(map);  // a start right after a stop does not wait for the fade
  EXPECT_TRUE(audio.playing(map));
}

TEST_F(Mixer, EmittersPlayUntilFreed) {
  int voice = mv::soundId("snd_zombie_voz");
  audio.listenerMove(1000, 500);
  int e = audio.emitterCreate();
  audio.emitterMove(e, 700, 500);
  audio.emitterPlay(e, voice);
  audio.tick();
  EXPECT_TRUE(audio.playing(voice));
  audio.emitterFree(e);
  EXPECT_FALSE(audio.playing(voice));
  // A freed emitter plays nothing.
  audio.emitterPlay(e, voice);
  EXPECT_FALSE(audio.playing(voice));
}

}  // namespace
#endif
