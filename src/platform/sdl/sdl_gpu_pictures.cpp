#include "platform/sdl/sdl_gpu_pictures.h"

#include <algorithm>
#include <tuple>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr int kLoaders = 1;             // threads decoding 2x pictures (each holds a backdrop or two)
constexpr int kMargin = 1;              // clear pixels kept round a cropped picture
constexpr int kGap = 2;                 // between frames: each frame's edge repeated on its side
constexpr double kWorthCropping = 0.9;  // a picture is cut to its visible box when that is this share or less
// Past this many bytes of textures, pictures not drawn for kKeepFrames frames are dropped,
// the longest unused first.
constexpr size_t kTextureBudget = size_t(48) << 20;
constexpr uint64_t kKeepFrames = 60;

// out = c x a / 255 on each colour channel of a row of 32-bit pixels (ABGR8888 swapped to
// ARGB8888 when asked). `src` may be `dst`.
void premultiplyRow(const Uint32* src, Uint32* dst, int n, bool swap) {
  for (int x = 0; x < n; ++x) {
    Uint32 v = src[x];
    if (swap) v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    Uint32 a = v >> 24;
    if (a == 255) {
      dst[x] = v;
      continue;
    }
    auto times = [a](Uint32 c) { return (c * a + 127) / 255; };
    dst[x] = a << 24 | times((v >> 16) & 0xFF) << 16 | times((v >> 8) & 0xFF) << 8 | times(v & 0xFF);
  }
}

Uint32* rowOf(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

// A frame's edges repeated into the gap round it, so that filtering at its edge stays within it.
void fillGap(SDL_Surface* s, const SDL_Rect& f, int gap) {
  for (int y = f.y; y < f.y + f.h; ++y) {
    Uint32* row = rowOf(s, y);
    std::fill(row + f.x - gap, row + f.x, row[f.x]);
    std::fill(row + f.x + f.w, row + f.x + f.w + gap, row[f.x + f.w - 1]);
  }
  for (int k = 1; k <= gap; ++k) {
    std::copy_n(rowOf(s, f.y) + f.x - gap, f.w + 2 * gap, rowOf(s, f.y - k) + f.x - gap);
    std::copy_n(rowOf(s, f.y + f.h - 1) + f.x - gap, f.w + 2 * gap, rowOf(s, f.y + f.h - 1 + k) + f.x - gap);
  }
}

}  // namespace

SDL_BlendMode premultipliedBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

GpuPictures::GpuPictures(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
    maxSide_ = std::min(info.max_texture_width, info.max_texture_height);
  slots_.resize(size_t(assets().sprites.count()));
}

GpuPictures::~GpuPictures() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : loaders_) t.join();
  for (Prepared& p : finished_) SDL_FreeSurface(p.surface);
  for (Slot& s : slots_) {
    drop(s, 1);
    drop(s, 2);
  }
}

// The picture's file cut to its visible box (a clear pixel kept round it), its frames laid in
// rows no wider than a texture may be, a gap between them, colours premultiplied.
GpuPictures::Prepared GpuPictures::prepare(int sprite, int density) const {
  const SpriteInfo& info = assets().sprites.info(sprite);
  Prepared out;
  out.sprite = sprite;
  SDL_Surface* raw = readPicture(info, density);
  if (!raw) return out;
  Picture& p = out.layout;
  p.density = density;
  p.frames = std::max(1, info.frames);
  p.fileW = std::max(1, raw->w / p.frames);
  p.fileH = raw->h;
  SDL_Rect box = visibleBox(raw, p.frames);
  box.x = std::max(0, box.x - kMargin);
  box.y = std::max(0, box.y - kMargin);
  box.w = std::min(p.fileW - box.x, box.w + 2 * kMargin);
  box.h = std::min(p.fileH - box.y, box.h + 2 * kMargin);
  if (double(box.w) * box.h > kWorthCropping * p.fileW * p.fileH) box = {0, 0, p.fileW, p.fileH};
  p.trimX = box.x;
  p.trimY = box.y;
  p.frameW = box.w;
  p.frameH = box.h;
  p.gap = p.frames > 1 ? kGap : 0;
  int step = box.w + p.gap;
  p.perRow = std::clamp((maxSide_ - p.gap) / step, 1, p.frames);
  int rows = (p.frames + p.perRow - 1) / p.perRow;
  int texW = p.perRow * step, texH = rows * (box.h + p.gap);
  p.strip = {p.gap / 2, p.gap / 2, texW - p.gap, texH - p.gap};
  if (texW == raw->w && texH == raw->h) {
    // Laid out as the file is (a backdrop): premultiplied where it stands, no second copy.
    for (int y = 0; y < raw->h; ++y) premultiplyRow(rowOf(raw, y), rowOf(raw, y), raw->w, false);
    out.surface = raw;
    return out;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    bool swap = raw->format->format == SDL_PIXELFORMAT_ABGR8888;
    for (int f = 0; f < p.frames; ++f) {
      SDL_Rect at = p.frameRect(f);
      for (int y = 0; y < box.h; ++y) {
        const Uint32* src = rowOf(raw, box.y + y) + f * p.fileW + box.x;
        premultiplyRow(src, rowOf(s, at.y + y) + at.x, box.w, swap);
      }
      if (p.gap > 0) fillGap(s, at, p.gap / 2);
    }
  }
  SDL_FreeSurface(raw);
  out.surface = s;
  return out;
}

void GpuPictures::take(Prepared prep, int density) {
  Slot& slot = slots_[size_t(prep.sprite)];
  SDL_Texture* t = nullptr;
  if (prep.surface) {
    SDL_Surface* s = prep.surface;
    t = SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t) {
      SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
      SDL_SetTextureBlendMode(t, premultipliedBlend());
      SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      bytes_ += size_t(s->w) * size_t(s->h) * 4;
    }
    SDL_FreeSurface(s);
  }
  if (!t) {
    if (density == 2) slot.no2x = true;
    return;
  }
  drop(slot, density);
  slot.at[density - 1] = prep.layout;
  slot.at[density - 1].texture = t;
  if (density == 2) drop(slot, 1);  // it stood in until now
}

void GpuPictures::drop(Slot& slot, int density) {
  Picture& p = slot.at[density - 1];
  if (!p.texture) return;
  int w = 0, h = 0;
  SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h);
  bytes_ -= size_t(w) * size_t(h) * 4;
  SDL_DestroyTexture(p.texture);
  p = Picture{};
}

void GpuPictures::setDensity(int density) {
  if (density == density_) return;
  density_ = density;
  if (density == 1)
    for (Slot& s : slots_) drop(s, 2);
}

void GpuPictures::setSmooth(bool smooth) {
  if (smooth == smooth_) return;
  smooth_ = smooth;
  for (Slot& s : slots_)
    for (Picture& p : s.at)
      if (p.texture) SDL_SetTextureScaleMode(p.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

const Picture* GpuPictures::picture(int sprite) {
  if (sprite < 0 || sprite >= int(slots_.size())) return nullptr;
  Slot& slot = slots_[size_t(sprite)];
  slot.lastUsed = frame_;
  if (density_ == 2 && !slot.no2x) {
    if (slot.at[1].texture) return &slot.at[1];
    if (!slot.asked2x) ask2x(sprite);
  }
  if (!slot.at[0].texture) take(prepare(sprite, 1), 1);
  return slot.at[0].texture ? &slot.at[0] : nullptr;
}

void GpuPictures::ask2x(int sprite) {
  slots_[size_t(sprite)].asked2x = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(sprite);
    ++inFlight_;
    if (loaders_.empty())
      for (int k = 0; k < kLoaders; ++k) loaders_.emplace_back([this] { loaderLoop(); });
  }
  wake_.notify_one();
}

void GpuPictures::loaderLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    int sprite = queue_.front();
    queue_.pop_front();
    lock.unlock();
    Prepared p = prepare(sprite, 2);
    lock.lock();
    finished_.push_back(p);
    --inFlight_;
    settled_.notify_all();
  }
}

void GpuPictures::takeFinished() {
  std::vector<Prepared> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(finished_);
  }
  for (Prepared& p : done) {
    slots_[size_t(p.sprite)].asked2x = false;
    if (density_ == 2) take(p, 2);
    else SDL_FreeSurface(p.surface);
  }
}

void GpuPictures::dropUnused() {
  if (bytes_ <= kTextureBudget) return;
  std::vector<std::tuple<uint64_t, int>> unused;  // last used, sprite
  for (int id = 0; id < int(slots_.size()); ++id) {
    const Slot& s = slots_[size_t(id)];
    if ((s.at[0].texture || s.at[1].texture) && s.lastUsed + kKeepFrames < frame_) unused.emplace_back(s.lastUsed, id);
  }
  std::sort(unused.begin(), unused.end());
  for (auto [used, id] : unused) {
    if (bytes_ <= kTextureBudget) break;
    drop(slots_[size_t(id)], 1);
    drop(slots_[size_t(id)], 2);
  }
}

void GpuPictures::endFrame() {
  takeFinished();
  ++frame_;
  dropUnused();
}

void GpuPictures::finishLoading() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    settled_.wait(lock, [&] { return inFlight_ == 0; });
  }
  takeFinished();
}

int GpuPictures::textureCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += (s.at[0].texture != nullptr) + (s.at[1].texture != nullptr);
  return n;
}

}  // namespace mv::sdl
