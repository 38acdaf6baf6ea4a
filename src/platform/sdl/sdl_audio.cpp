#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr int kFrequency = 44100;  // the rate the synthesiser writes
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 1024;
constexpr int kMixChannels = 32;
constexpr double kPanWidth = 900;      // pixels to one side for a sound heard only on that side
constexpr double kFullVolumeReach = 350;
constexpr double kSilentReach = 1800;  // pixels from the listener where a sound fades out
constexpr int kMusicFadeInMs = 30;      // a track entered part-way starts without a pop
constexpr int kMusicFadeOutMs = 40;     // and a stopped one ends without one

}  // namespace

// The listener faces out of the screen, towards the player: an emitter on its right is heard
// on the left. The game places every emitter mirrored through the heroine (as far on one side
// of her as its source stands on the other), so a source on her left is heard on the left.
Placement placeSound(double sx, double sy, double lx, double ly) {
  Placement p;
  double pan = std::clamp((lx - sx) / kPanWidth, -1.0, 1.0);  // -1 left .. 1 right
  p.left = Uint8(std::lround(255 * std::min(1.0, 1 - pan)));
  p.right = Uint8(std::lround(255 * std::min(1.0, 1 + pan)));
  double d = std::hypot(sx - lx, sy - ly);
  double fade = std::clamp(1 - (d - kFullVolumeReach) / (kSilentReach - kFullVolumeReach), 0.0, 1.0);
  p.volume = int(std::lround(MIX_MAX_VOLUME * fade));
  return p;
}

std::string soundPath(const std::string& name) {
  std::error_code ec;
  for (const char* ext : {".ogg", ".wav"}) {
    std::string p = assets().sourceDir + "/override/" + name + ext;
    if (std::filesystem::exists(p, ec)) return p;
  }
  for (const char* ext : {".ogg", ".wav"}) {
    std::string built = assets().buildDir + "/sounds/" + name + ext;
    if (std::filesystem::exists(built, ec)) return built;
  }
  return "";
}

MixerAudio::MixerAudio() = default;

MixerAudio::~MixerAudio() {
  if (!opened_) return;
  Mix_HaltChannel(-1);
  stream_.close();
  for (Channel& c : channels_)
    if (c.partial) Mix_FreeChunk(c.partial);
  for (Sound& s : sounds_) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferSamples) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  opened_ = true;
  Mix_QuerySpec(&frequency_, &format_, &channelsOut_);
  // The mixer converts to 16-bit output whatever the device takes; the music stream writes it.
  if (format_ == AUDIO_S16SYS) stream_.open(frequency_, channelsOut_);
  Mix_AllocateChannels(kMixChannels);
  channels_.assign(kMixChannels, {});
  const Bank<SoundInfo>& bank = assets().sounds;
  sounds_.assign(size_t(bank.count()), {});
  for (int id = 0; id < bank.count(); ++id) {
    const SoundInfo& info = bank.info(id);
    std::string path = soundPath(info.name);
    if (path.empty()) continue;
    Sound& s = sounds_[size_t(id)];
    if (info.music) {
      std::unique_ptr<MusicDecoder> d = openMusic(path, 0);
      if (!d) continue;
      s.track = path;
      s.seconds = double(d->frames) / d->rate;
    } else {
      s.chunk = Mix_LoadWAV(path.c_str());
      int bytesPerFrame = (SDL_AUDIO_BITSIZE(format_) / 8) * channelsOut_;
      if (s.chunk && bytesPerFrame > 0) s.seconds = double(s.chunk->alen) / bytesPerFrame / frequency_;
    }
  }
  return true;
}

bool MixerAudio::isMusic(int snd) const { return assets().sounds.valid(snd) && assets().sounds.info(snd).music; }

void MixerAudio::play(int snd) { playFrom(snd, 0); }

void MixerAudio::playFrom(int snd, double seconds) {
  if (!opened_) return fallback_.playFrom(snd, seconds);
  if (snd < 0 || snd >= int(sounds_.size())) return;
  Sound& s = sounds_[size_t(snd)];
  if (isMusic(snd)) {
    if (s.track.empty()) return;
    if (music_ == snd && passEnded_ && seconds < 1) {
      // Started again from its beginning just as it ran out: the stream is already there.
      passEnded_ = false;
      return;
    }
    startMusic(snd, std::floor(seconds));
    return;
  }
  startEffect(snd, seconds, 0);
}

// The stream loops the file, so that a track started again the moment it ends runs on without
// a gap (its file's end leads into its start); the end of each pass is reported as the end of
// the track, and a track that nobody starts again fades out.
void MixerAudio::startMusic(int snd, double second) {
  if (!stream_.start(sounds_[size_t(snd)].track, second, kMusicFadeInMs, kMusicFadeOutMs)) {
    music_ = -1;
    return;
  }
  music_ = snd;
  passEnded_ = false;
  passes_ = 0;
}

void MixerAudio::stopMusic() {
  if (music_ < 0) return;
  stream_.stop(kMusicFadeOutMs);
  music_ = -1;
  passEnded_ = false;
}

void MixerAudio::followMusic() {
  stream_.collect();
  if (music_ < 0) return;
  if (!stream_.playing()) {
    music_ = -1;
    return;
  }
  if (passEnded_) {
    // A frame has passed since the pass ended and nobody started the track again.
    stopMusic();
    return;
  }
  int passes = stream_.passes();
  if (passes != passes_) passEnded_ = true;
  passes_ = passes;
}

int MixerAudio::startEffect(int snd, double seconds, int emitter) {
  Sound& s = sounds_[size_t(snd)];
  if (!s.chunk) return -1;
  releaseFinished();
  Mix_Chunk* chunk = s.chunk;
  Mix_Chunk* partial = nullptr;
  if (seconds > 0) {
    int bytesPerFrame = (SDL_AUDIO_BITSIZE(format_) / 8) * channelsOut_;
    Uint32 offset = Uint32(seconds * frequency_) * Uint32(bytesPerFrame);
    if (offset >= s.chunk->alen) return -1;
    partial = Mix_QuickLoad_RAW(s.chunk->abuf + offset, s.chunk->alen - offset);
    chunk = partial;
  }
  int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch < 0 || ch >= int(channels_.size())) {
    if (partial) Mix_FreeChunk(partial);
    return -1;
  }
  channels_[size_t(ch)] = {snd, emitter, partial};
  place(ch);
  return ch;
}

void MixerAudio::place(int ch) {
  const Channel& c = channels_[size_t(ch)];
  auto it = emitters_.find(c.emitter);
  if (c.emitter == 0 || it == emitters_.end()) {
    Mix_SetPanning(ch, 255, 255);
    Mix_Volume(ch, MIX_MAX_VOLUME);
    return;
  }
  Placement p = placeSound(it->second.x, it->second.y, listenerX_, listenerY_);
  Mix_SetPanning(ch, p.left, p.right);
  Mix_Volume(ch, p.volume);
}

// Frees the part-way chunks of channels that have finished.
void MixerAudio::releaseFinished() {
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    Channel& c = channels_[ch];
    if (c.snd >= 0 && !Mix_Playing(int(ch))) {
      if (c.partial) Mix_FreeChunk(c.partial);
      c = {};
    }
  }
}

void MixerAudio::stop(int snd) {
  if (!opened_) return fallback_.stop(snd);
  if (isMusic(snd)) {
    if (music_ == snd) stopMusic();
    return;
  }
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].snd == snd) Mix_HaltChannel(int(ch));
  releaseFinished();
}

void MixerAudio::stopAll() {
  if (!opened_) return fallback_.stopAll();
  Mix_HaltChannel(-1);
  stopMusic();
  releaseFinished();
}

bool MixerAudio::playing(int snd) const {
  if (!opened_) return fallback_.playing(snd);
  if (isMusic(snd)) return music_ == snd && !passEnded_ && stream_.playing();
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].snd == snd && Mix_Playing(int(ch))) return true;
  return false;
}

double MixerAudio::length(int snd) const {
  if (!opened_) return fallback_.length(snd);
  if (snd >= 0 && snd < int(sounds_.size()) && sounds_[size_t(snd)].seconds > 0) return sounds_[size_t(snd)].seconds;
  return assets().sounds.valid(snd) ? assets().sounds.info(snd).length : 0;
}

int MixerAudio::emitterCreate() {
  if (!opened_) return fallback_.emitterCreate();
  int id = nextEmitter_++;
  emitters_[id] = {listenerX_, listenerY_};
  return id;
}

void MixerAudio::emitterMove(int emitter, double x, double y) {
  if (!opened_) return fallback_.emitterMove(emitter, x, y);
  auto it = emitters_.find(emitter);
  if (it != emitters_.end()) it->second = {x, y};
}

void MixerAudio::emitterPlay(int emitter, int snd) {
  if (!opened_) return fallback_.emitterPlay(emitter, snd);
  if (snd < 0 || snd >= int(sounds_.size()) || !emitters_.count(emitter)) return;
  if (isMusic(snd)) return playFrom(snd, 0);
  startEffect(snd, 0, emitter);
}

void MixerAudio::emitterFree(int emitter) {
  if (!opened_) return fallback_.emitterFree(emitter);
  if (!emitters_.erase(emitter)) return;
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].emitter == emitter && channels_[ch].snd >= 0) Mix_HaltChannel(int(ch));
  releaseFinished();
}

void MixerAudio::listenerMove(double x, double y) {
  if (!opened_) return fallback_.listenerMove(x, y);
  listenerX_ = x;
  listenerY_ = y;
}

void MixerAudio::tick() {
  if (!opened_) return fallback_.tick();
  followMusic();
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].emitter != 0 && channels_[ch].snd >= 0 && Mix_Playing(int(ch))) place(int(ch));
  releaseFinished();
}

}  // namespace mv::sdl
