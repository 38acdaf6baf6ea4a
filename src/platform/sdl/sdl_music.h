// The music stream: tracks decoded here and fed to SDL_mixer through its music hook, so that a
// track's gain moves sample by sample. (The mixer's own fades set the gain once per output
// buffer, which is heard as a step or two.) A track starting takes the stream over: it rises
// while whatever played falls, each on its own ramp; a track loops its file without a seam.
#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mv::sdl {

// A source of interleaved float frames at the file's own rate and channel count.
class MusicDecoder {
 public:
  virtual ~MusicDecoder() = default;
  // Up to `frames` frames into `out`; 0 at the end of the file.
  virtual int read(float* out, int frames) = 0;
  virtual bool rewind() = 0;
  int rate = 0, channels = 0;
  long frames = 0;  // the file's length
};
// An Ogg Vorbis or WAV file, at `second` into it; null when it cannot be read.
std::unique_ptr<MusicDecoder> openMusic(const std::string& path, double second);

class MusicStream {
 public:
  MusicStream();
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // Hooks into the open mixer, whose output is 16-bit at `rate` Hz with `channels` channels.
  bool open(int rate, int channels);
  void close();

  // Starts a file at `second` (rising over `riseMs`) and lets what played fall over `fallMs`.
  bool start(const std::string& path, double second, int riseMs, int fallMs);
  // The current track falls silent over `fallMs`.
  void stop(int fallMs);
  // A track is current (started and not stopped, still readable).
  bool playing() const;
  // How often the current track has run past its file's end back to its start.
  int passes() const;
  // Seconds into the current track's file of what was last mixed (-1 with none).
  double position() const;
  // Frees the tracks that have fallen silent (call on the game's thread).
  void collect();

 private:
  struct Voice;
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);
  void mix(Sint16* out, int frames);

  mutable std::mutex lock_;  // taken by the mixer's thread for each buffer it fills
  std::vector<std::unique_ptr<Voice>> voices_;
  Voice* current_ = nullptr;
  std::vector<float> sum_, scratch_;
  int rate_ = 0, channels_ = 0;
  bool hooked_ = false;
};

}  // namespace mv::sdl
