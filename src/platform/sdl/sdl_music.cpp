#include "platform/sdl/sdl_music.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mv::sdl {

namespace {

constexpr int kConvertBlock = 1024;  // frames decoded at a time for a file of another rate or layout
constexpr int kReservedFrames = 8192;  // the mix buffers' room, so the mixer's thread need not allocate

class VorbisDecoder : public MusicDecoder {
 public:
  ~VorbisDecoder() override {
    if (open_) ov_clear(&file_);
  }
  bool open(const std::string& path) {
    if (ov_fopen(path.c_str(), &file_) != 0) return false;
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info || !ov_seekable(&file_)) return false;
    rate = int(info->rate);
    channels = info->channels;
    frames = long(ov_pcm_total(&file_, -1));
    return rate > 0 && channels > 0 && frames > 0;
  }
  bool seek(long frame) { return ov_pcm_seek(&file_, frame) == 0; }
  bool rewind() override { return seek(0); }
  int read(float* out, int count) override {
    for (;;) {
      float** pcm = nullptr;
      int link = 0;
      long got = ov_read_float(&file_, &pcm, count, &link);
      if (got == OV_HOLE) continue;  // a damaged page: go on with the next
      if (got <= 0) return 0;
      const vorbis_info* info = ov_info(&file_, link);
      int have = info ? std::min(info->channels, channels) : 0;
      for (long i = 0; i < got; ++i)
        for (int c = 0; c < channels; ++c) out[i * channels + c] = c < have ? pcm[c][i] : 0.0f;
      return int(got);
    }
  }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

// A WAV file, converted to float samples at its own rate once, when it is opened.
class WavDecoder : public MusicDecoder {
 public:
  bool open(const std::string& path) {
    SDL_AudioSpec sound{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &sound, &data, &length)) return false;
    SDL_AudioCVT cvt{};
    bool ok = SDL_BuildAudioCVT(&cvt, sound.format, sound.channels, sound.freq, AUDIO_F32SYS, sound.channels, sound.freq) >= 0;
    if (ok) {
      std::vector<Uint8> work(size_t(length) * size_t(std::max(1, cvt.len_mult)));
      std::memcpy(work.data(), data, length);
      cvt.buf = work.data();
      cvt.len = int(length);
      ok = SDL_ConvertAudio(&cvt) == 0;
      if (ok) {
        samples_.resize(size_t(cvt.len_cvt) / sizeof(float));
        std::memcpy(samples_.data(), work.data(), samples_.size() * sizeof(float));
      }
    }
    SDL_FreeWAV(data);
    rate = sound.freq;
    channels = sound.channels;
    frames = channels > 0 ? long(samples_.size()) / channels : 0;
    return ok && rate > 0 && frames > 0;
  }
  bool seek(long frame) {
    at_ = frame;
    return true;
  }
  bool rewind() override { return seek(0); }
  int read(float* out, int count) override {
    int n = int(std::min<long>(count, frames - at_));
    if (n <= 0) return 0;
    std::memcpy(out, samples_.data() + at_ * channels, size_t(n) * size_t(channels) * sizeof(float));
    at_ += n;
    return n;
  }

 private:
  std::vector<float> samples_;
  long at_ = 0;
};

double rampStep(int ms, int rate) { return ms > 0 ? 1000.0 / (double(ms) * rate) : 1.0; }

// The frame of a file `second` in (a point past its end wraps round, as the loop does).
long startFrame(double second, const MusicDecoder& d) { return std::max(0L, long(second * d.rate)) % d.frames; }

}  // namespace

std::unique_ptr<MusicDecoder> openMusic(const std::string& path, double second) {
  auto startAt = [second](auto& d) { return d->seek(startFrame(second, *d)); };
  auto vorbis = std::make_unique<VorbisDecoder>();
  if (vorbis->open(path)) return startAt(vorbis) ? std::move(vorbis) : nullptr;
  auto wav = std::make_unique<WavDecoder>();
  if (wav->open(path)) return startAt(wav) ? std::move(wav) : nullptr;
  return nullptr;
}

// One track on the stream: its file, a converter when the file's rate or layout is not the
// output's, and its gain, which moves by `step` each output frame until it meets `target`.
struct MusicStream::Voice {
  std::unique_ptr<MusicDecoder> decoder;
  SDL_AudioStream* convert = nullptr;
  double gain = 0, target = 1, step = 0;
  double second = 0;  // where in the file it started
  long mixed = 0;     // output frames mixed since
  int passes = 0;
  bool silent = false;  // fallen silent or run dry: nothing more to mix
  std::vector<float> block;

  ~Voice() {
    if (convert) SDL_FreeAudioStream(convert);
  }
  void fadeTo(double to, int ms, int rate) {
    target = to;
    step = rampStep(ms, rate);
  }
  // Frames of the file from where it stands, running on from its end into its start.
  int readLooping(float* out, int count) {
    int got = 0;
    bool rewound = false;
    while (got < count) {
      int n = decoder->read(out + size_t(got) * size_t(decoder->channels), count - got);
      if (n > 0) {
        got += n;
        rewound = false;
        continue;
      }
      if (rewound || !decoder->rewind()) break;  // an empty file
      rewound = true;
      ++passes;
    }
    return got;
  }
  // `count` frames at the output's rate and layout; false once the file gives no more.
  bool pull(float* out, int count, int channels) {
    int got = 0;
    if (!convert) {
      got = readLooping(out, count);
    } else {
      int want = count * channels * int(sizeof(float));
      block.resize(size_t(kConvertBlock) * size_t(decoder->channels));
      while (SDL_AudioStreamAvailable(convert) < want) {
        int n = readLooping(block.data(), kConvertBlock);
        if (n == 0) {
          SDL_AudioStreamFlush(convert);
          break;
        }
        SDL_AudioStreamPut(convert, block.data(), n * decoder->channels * int(sizeof(float)));
      }
      got = std::max(0, SDL_AudioStreamGet(convert, out, want)) / (channels * int(sizeof(float)));
    }
    std::fill(out + size_t(got) * size_t(channels), out + size_t(count) * size_t(channels), 0.0f);
    return got == count;
  }
};

MusicStream::MusicStream() = default;
MusicStream::~MusicStream() { close(); }

bool MusicStream::open(int rate, int channels) {
  if (rate <= 0 || channels <= 0) return false;
  rate_ = rate;
  channels_ = channels;
  sum_.reserve(size_t(kReservedFrames) * size_t(channels));
  scratch_.reserve(size_t(kReservedFrames) * size_t(channels));
  Mix_HookMusic(&MusicStream::fill, this);
  hooked_ = true;
  return true;
}

void MusicStream::close() {
  if (hooked_) Mix_HookMusic(nullptr, nullptr);  // returns once the mixer's thread is out of fill()
  hooked_ = false;
  std::lock_guard<std::mutex> hold(lock_);
  current_ = nullptr;
  voices_.clear();
}

bool MusicStream::start(const std::string& path, double second, int riseMs, int fallMs) {
  if (!hooked_) return false;
  // The file is opened and sought here, on the game's thread; the mixer's thread only reads on.
  auto voice = std::make_unique<Voice>();
  voice->decoder = openMusic(path, second);
  if (!voice->decoder) return false;
  const MusicDecoder& d = *voice->decoder;
  if (d.rate != rate_ || d.channels != channels_) {
    voice->convert = SDL_NewAudioStream(AUDIO_F32SYS, Uint8(d.channels), d.rate, AUDIO_F32SYS, Uint8(channels_), rate_);
    if (!voice->convert) return false;
  }
  voice->second = double(startFrame(second, d)) / d.rate;
  voice->fadeTo(1, riseMs, rate_);
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& v : voices_) v->fadeTo(0, fallMs, rate_);
  voices_.push_back(std::move(voice));
  current_ = voices_.back().get();
  return true;
}

void MusicStream::stop(int fallMs) {
  std::lock_guard<std::mutex> hold(lock_);
  if (current_) current_->fadeTo(0, fallMs, rate_);
  current_ = nullptr;
}

bool MusicStream::playing() const {
  std::lock_guard<std::mutex> hold(lock_);
  return current_ && !current_->silent;
}

int MusicStream::passes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return current_ ? current_->passes : 0;
}

double MusicStream::position() const {
  std::lock_guard<std::mutex> hold(lock_);
  if (!current_) return -1;
  double length = double(current_->decoder->frames) / current_->decoder->rate;
  return std::fmod(current_->second + double(current_->mixed) / rate_, length);
}

void MusicStream::collect() {
  std::vector<std::unique_ptr<Voice>> done;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto quiet = std::stable_partition(voices_.begin(), voices_.end(),
                                       [this](const auto& v) { return !v->silent || v.get() == current_; });
    std::move(quiet, voices_.end(), std::back_inserter(done));
    voices_.erase(quiet, voices_.end());
  }
  // `done` closes its files here, outside the lock.
}

void SDLCALL MusicStream::fill(void* self, Uint8* stream, int bytes) {
  auto* music = static_cast<MusicStream*>(self);
  std::lock_guard<std::mutex> hold(music->lock_);
  music->mix(reinterpret_cast<Sint16*>(stream), bytes / int(sizeof(Sint16)) / music->channels_);
}

// Sums every voice, each under its own gain ramp, into 16-bit output.
void MusicStream::mix(Sint16* out, int frames) {
  size_t samples = size_t(frames) * size_t(channels_);
  sum_.assign(samples, 0.0f);
  scratch_.resize(samples);
  for (auto& v : voices_) {
    if (v->silent) continue;
    bool more = v->pull(scratch_.data(), frames, channels_);
    for (int f = 0; f < frames; ++f) {
      if (v->gain < v->target) v->gain = std::min(v->target, v->gain + v->step);
      else if (v->gain > v->target) v->gain = std::max(v->target, v->gain - v->step);
      float g = float(v->gain);
      for (int c = 0; c < channels_; ++c) sum_[size_t(f) * size_t(channels_) + size_t(c)] += g * scratch_[size_t(f) * size_t(channels_) + size_t(c)];
    }
    v->mixed += frames;
    if (!more || (v->gain == 0 && v->target == 0)) v->silent = true;
  }
  for (size_t i = 0; i < samples; ++i)
    out[i] = Sint16(std::lrint(std::clamp(sum_[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace mv::sdl
