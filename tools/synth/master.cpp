// The master stage and the file writers. Every sound leaves with its DC taken out, at one
// loudness for its kind (music under the effects), and under a peak ceiling chosen so that a
// track and an effect summed by the mixer stay under full scale. A track is treated as a loop:
// its filters and limiter run round the end into the start, so the join is seamless.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>

#include "analysis.h"
#include "compose.h"

namespace synth {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// Loudness (dB on the checker's K-weighted scale) and peak ceilings: the music sits 6 dB under
// the effects, and the two ceilings sum to less than full scale.
constexpr double kEffectLoudness = -16;
constexpr double kMusicLoudness = kEffectLoudness - 6;
constexpr double kEffectCeiling = 0.56;
constexpr double kMusicCeiling = 0.40;
constexpr double kDcCutoff = 12;             // Hz, the DC blocker's corner
constexpr double kLimiterLookahead = 0.003;  // seconds
constexpr double kLimiterRelease = 0.08;     // seconds to recover most of the gain
constexpr int kLoudnessPasses = 3;           // normalise, limit, measure again
constexpr float kVorbisQuality = 0.3f;       // about 110 kbit/s for stereo at 44.1 kHz
constexpr int kEncodeTries = 4;              // a track mastered again under a lower ceiling at most this often
constexpr double kEncodeOvershoot = 1.05;    // a decoded peak this far over the ceiling stands (the sum stays under 1)
constexpr int kVorbisChunk = 4096;

// A one-pole DC blocker. Round a loop it runs twice, the first time only to settle.
void blockDc(Buffer& x, bool loop) {
  double r = std::exp(-kTwoPi * kDcCutoff / kRate);
  double x1 = 0, y1 = 0;
  for (int pass = loop ? 0 : 1; pass < 2; ++pass)
    for (auto& v : x) {
      double y = v - x1 + r * y1;
      x1 = v, y1 = y;
      if (pass == 1) v = float(y);
    }
}

// A look-ahead peak limiter shared by the channels: the gain falls ahead of a peak (the
// smallest gain needed within the look-ahead, smoothed over it) and recovers gently.
void limit(std::vector<Buffer*> chans, double ceiling, bool loop) {
  size_t n = chans[0]->size();
  if (n == 0) return;
  size_t look = std::max<size_t>(1, size_t(kLimiterLookahead * kRate));
  auto at = [&](size_t i) { return loop ? i % n : std::min(i, n - 1); };
  std::vector<double> need(n);
  for (size_t i = 0; i < n; ++i) {
    double m = 0;
    for (Buffer* c : chans) m = std::max(m, double(std::fabs((*c)[i])));
    need[i] = m > ceiling ? ceiling / m : 1;
  }
  size_t span = n + (loop ? n : 0);  // round a loop twice, keeping the second
  // Sliding minimum over [i, i + look].
  std::vector<double> low(span);
  std::deque<size_t> q;
  for (size_t j = 0; j < span + look; ++j) {
    while (!q.empty() && need[at(q.back())] >= need[at(j)]) q.pop_back();
    q.push_back(j);
    if (j >= look) {
      size_t i = j - look;
      while (q.front() < i) q.pop_front();
      if (i < span) low[i] = need[at(q.front())];
    }
  }
  // Smoothed over the look-ahead (the average of a window ending at a peak is no more than its
  // minimum), then a slow recovery.
  double release = 1 - std::exp(-1.0 / (kLimiterRelease * kRate));
  double sum = 0, g = 1;
  std::vector<double> gain(span);
  for (size_t i = 0; i < span; ++i) {
    sum += low[i];
    if (i >= look) sum -= low[i - look];
    double smooth = i >= look ? sum / double(look) : low[i];
    g = std::min(smooth, g + (1 - g) * release);
    gain[i] = g;
  }
  for (size_t i = 0; i < n; ++i) {
    double k = gain[loop ? i + n : i];
    for (Buffer* c : chans) {
      float v = float((*c)[i] * k);
      (*c)[i] = std::clamp(v, float(-ceiling), float(ceiling));
    }
  }
}

double loudnessOf(const std::vector<Buffer*>& chans) {
  soundcheck::Pcm p{kRate, int(chans.size()), {}};
  for (Buffer* c : chans) p.ch.push_back(*c);
  return soundcheck::loudness(p);
}

void finish(std::vector<Buffer*> chans, double target, double ceiling, bool loop) {
  for (Buffer* c : chans) blockDc(*c, loop);
  for (int pass = 0; pass < kLoudnessPasses; ++pass) {
    double now = loudnessOf(chans);
    if (now < -100) return;  // silence stays silence
    float gain = float(std::pow(10.0, (target - now) / 20));
    for (Buffer* c : chans)
      for (auto& v : *c) v *= gain;
    limit(chans, ceiling, loop);
  }
}

bool commit(const std::string& tmp, const std::string& path, bool ok) {
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

void masterEffect(Buffer& b) { finish({&b}, kEffectLoudness, kEffectCeiling, false); }

void masterMusic(Stereo& s, double ceiling) { finish({&s[0], &s[1]}, kMusicLoudness, ceiling, true); }

bool writeMusic(const std::string& path, const Stereo& track, uint32_t serial) {
  double ceiling = kMusicCeiling;
  for (int attempt = 0; attempt < kEncodeTries; ++attempt) {
    Stereo s = track;
    masterMusic(s, ceiling);
    if (!writeOgg(path, s, serial)) return false;
    soundcheck::Pcm decoded;
    if (!soundcheck::readSound(path, &decoded)) return false;
    double peak = soundcheck::peak(decoded);
    if (peak <= kMusicCeiling * kEncodeOvershoot) return true;
    ceiling *= kMusicCeiling / peak;
  }
  return true;  // the last try stands: a little over the ceiling, still far under full scale
}

bool writeWav(const std::string& path, const Buffer& b) {
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t dataBytes = uint32_t(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  std::vector<int16_t> pcm(b.size());
  for (size_t i = 0; i < b.size(); ++i) pcm[i] = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767));
  std::fwrite(pcm.data(), 2, pcm.size(), f);
  bool ok = std::ferror(f) == 0;
  ok = (std::fclose(f) == 0) && ok;
  return commit(tmp, path, ok);
}

bool writeOgg(const std::string& path, const Stereo& s, uint32_t serial) {
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, kVorbisQuality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return commit(tmp, path, false);
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial));  // fixed, so that the same recipe gives the same file
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  bool ok = true;
  auto put = [&](const ogg_page& p) {
    ok = ok && std::fwrite(p.header, 1, size_t(p.header_len), f) == size_t(p.header_len);
    ok = ok && std::fwrite(p.body, 1, size_t(p.body_len), f) == size_t(p.body_len);
  };
  while (ogg_stream_flush(&os, &page) != 0) put(page);
  size_t n = s[0].size();
  for (size_t at = 0;; at += kVorbisChunk) {
    if (at >= n) {
      vorbis_analysis_wrote(&vd, 0);  // the end of the stream
    } else {
      size_t len = std::min<size_t>(kVorbisChunk, n - at);
      float** buf = vorbis_analysis_buffer(&vd, int(len));
      for (int c = 0; c < 2; ++c) std::copy(s[size_t(c)].begin() + long(at), s[size_t(c)].begin() + long(at + len), buf[c]);
      vorbis_analysis_wrote(&vd, int(len));
    }
    bool end = false;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page) != 0) {
          put(page);
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
    if (end || at >= n) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) put(page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  ok = std::ferror(f) == 0 && ok;
  ok = (std::fclose(f) == 0) && ok;
  return commit(tmp, path, ok);
}

}  // namespace synth
