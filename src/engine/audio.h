// The audio interface. Sound switches are game logic: the platform plays what it is told.
#pragma once

namespace mv {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a sound from its start (an effect on a free channel, a music track streamed).
  virtual void play(int snd) = 0;
  // Plays a sound from `seconds` into it.
  virtual void playFrom(int snd, double seconds) = 0;
  // Stops every playing instance of the sound, emitters included.
  virtual void stop(int snd) = 0;
  virtual void stopAll() = 0;
  virtual bool playing(int snd) const = 0;
  // Length of the sound in seconds (0 for an unknown sound).
  virtual double length(int snd) const = 0;

  // Positional sound: emitters placed in room pixels, heard from the listener.
  virtual int emitterCreate() = 0;
  virtual void emitterMove(int emitter, double x, double y) = 0;
  virtual void emitterPlay(int emitter, int snd) = 0;
  // Releases the emitter and stops what it still plays.
  virtual void emitterFree(int emitter) = 0;
  virtual void listenerMove(double x, double y) = 0;

  // One logic frame has passed.
  virtual void tick() = 0;
};

}  // namespace mv
