// Audio through SDL2_mixer: effects as chunks on channels, music tracks streamed, emitters
// panned and attenuated from the listener. Without a sound device it falls back to the
// silent frame clock, so the game's "is it playing" tests still behave.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_music.h"

namespace mv::sdl {

// Stereo levels of a positional sound: each side 0..255, volume 0..128 (SDL_mixer's scale).
struct Placement {
  Uint8 left = 255, right = 255;
  int volume = MIX_MAX_VOLUME;
};
// A source left of the listener is heard more on the left; far sources are quieter.
Placement placeSound(double sourceX, double sourceY, double listenerX, double listenerY);

class MixerAudio : public Audio {
 public:
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the device and loads every sound. False (and silent from then on) without a device.
  bool open();
  bool silent() const { return !opened_; }
  // Seconds into the file of the track on the music stream (-1 with none).
  double musicPosition() const { return stream_.position(); }

  void play(int snd) override;
  void playFrom(int snd, double seconds) override;
  void stop(int snd) override;
  void stopAll() override;
  bool playing(int snd) const override;
  double length(int snd) const override;
  int emitterCreate() override;
  void emitterMove(int emitter, double x, double y) override;
  void emitterPlay(int emitter, int snd) override;
  void emitterFree(int emitter) override;
  void listenerMove(double x, double y) override;
  void tick() override;

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::string track;  // a music track's file
    double seconds = 0;  // measured from the file, 0 when unknown
  };
  struct Channel {
    int snd = -1;
    int emitter = 0;
    Mix_Chunk* partial = nullptr;  // a chunk that starts part-way into a sound's data
  };
  struct Emitter {
    double x = 0, y = 0;
  };
  bool isMusic(int snd) const;
  int startEffect(int snd, double seconds, int emitter);
  void startMusic(int snd, double second);
  void stopMusic();
  void followMusic();  // notes the end of a pass, fades out a track left ended
  void place(int channel);
  void releaseFinished();

  bool opened_ = false;
  SilentAudio fallback_;
  std::vector<Sound> sounds_;
  std::vector<Channel> channels_;
  std::map<int, Emitter> emitters_;
  int nextEmitter_ = 1;
  MusicStream stream_;
  int music_ = -1;  // the track on the music stream
  bool passEnded_ = false;  // its pass has ended: it counts as not playing
  int passes_ = 0;          // the stream's count of passes when that was last looked at
  double listenerX_ = 0, listenerY_ = 0;
  int frequency_ = 0, channelsOut_ = 0;
  Uint16 format_ = 0;
};

// Where a sound's file is: assets/override/ID.ogg or .wav first, else the built one (a track's
// Ogg, an effect's WAV).
std::string soundPath(const std::string& name);

}  // namespace mv::sdl
