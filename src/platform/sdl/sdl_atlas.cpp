#include "platform/sdl/sdl_atlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <semaphore>
#include <thread>

#include "engine/assets.h"

namespace mv::sdl {

namespace {

constexpr int kPageSize = 2048;           // atlas page width (and most height)
constexpr int kOwnTextureSide = 1024;     // pictures this wide or tall get their own texture
constexpr int kPadding = 1;               // empty pixels between packed pictures
constexpr int kMaxLoaders = 12;
// Large pictures decoded at once: each holds a few megabytes until its texture is made.
constexpr int kLargeInFlight = 4;
// A large picture with at most this share of see-through pixels (stray edge pixels of a
// backdrop) is kept without its alpha, at two bytes a pixel.
constexpr double kNearlyOpaqueShare = 0.001;
// A large picture is kept as runs when they take at most this share of its pixels' bytes.
constexpr double kRunsWorthIt = 0.25;
// A large picture is cut to its visible box when the box is at most this share of it.
constexpr double kWorthCropping = 0.9;
constexpr Uint32 kPlaceholderFill = 0x60FF00FF;    // ARGB: faint magenta
constexpr Uint32 kPlaceholderBorder = 0xFFFF00FF;

// Pixels whose alpha is below full, in an ARGB8888 or ABGR8888 surface.
long seeThrough(const SDL_Surface* s) {
  long count = 0;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) count += (row[x] >> 24) != 0xFF;
  }
  return count;
}

// A faint box per frame with a bright border, for pictures whose file is not built yet.
SDL_Surface* placeholder(const SpriteInfo& info) {
  int w = std::max(1, info.width), h = std::max(1, info.height);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w * info.frames, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, kPlaceholderBorder);
  for (int f = 0; f < info.frames; ++f) {
    SDL_Rect inner{f * w + 2, 2, w - 4, h - 4};
    if (inner.w > 0 && inner.h > 0) SDL_FillRect(s, &inner, kPlaceholderFill);
  }
  return s;
}

// The one alpha all pixels share, or -1.
int uniformAlpha(const SDL_Surface* s) {
  int first = int(static_cast<const Uint32*>(s->pixels)[0] >> 24);
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (int(row[x] >> 24) != first) return -1;
  }
  return first;
}

SDL_Surface* cropped(SDL_Surface* s, const SDL_Rect& box, int frames) {
  int frameW = s->w / frames;
  SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, box.w * frames, box.h, 32, s->format->format);
  if (!c) return nullptr;
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < box.h; ++y)
      std::memcpy(static_cast<Uint8*>(c->pixels) + y * c->pitch + f * box.w * 4,
                  static_cast<const Uint8*>(s->pixels) + (box.y + y) * s->pitch + (f * frameW + box.x) * 4,
                  size_t(box.w) * 4);
  return c;
}

bool supports(const SDL_RendererInfo& info, Uint32 format) {
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == format) return true;
  return false;
}

// Where each picture goes: a place on an atlas page, or a texture of its own.
struct Plan {
  struct Slot {
    int page = -1;  // -1: own texture
    SDL_Rect rect{};
  };
  std::vector<Slot> slots;
  std::vector<SDL_Point> pageSizes;
};

bool isLarge(int w, int h, int side) {
  return w > kOwnTextureSide || h > kOwnTextureSide || w + 2 * kPadding > side || h + 2 * kPadding > side;
}

// Shelf packing of the given pictures (their strips' sizes), tallest first.
Plan planPages(const std::vector<SDL_Surface*>& surfaces, int side) {
  Plan plan;
  plan.slots.resize(surfaces.size());
  std::vector<int> packed;
  for (size_t id = 0; id < surfaces.size(); ++id)
    if (surfaces[id]) {
      plan.slots[id].rect = {0, 0, surfaces[id]->w, surfaces[id]->h};
      packed.push_back(int(id));
    }
  std::stable_sort(packed.begin(), packed.end(),
                   [&](int a, int b) { return plan.slots[size_t(a)].rect.h > plan.slots[size_t(b)].rect.h; });
  int x = 0, y = 0, shelf = 0;
  for (int id : packed) {
    SDL_Rect& r = plan.slots[size_t(id)].rect;
    if (x + r.w + kPadding > side) {
      x = 0;
      y += shelf + kPadding;
      shelf = 0;
    }
    if (plan.pageSizes.empty() || y + r.h + kPadding > side) {
      if (!plan.pageSizes.empty()) plan.pageSizes.back().y = y;
      plan.pageSizes.push_back({side, 0});
      x = y = shelf = 0;
    }
    r.x = x;
    r.y = y;
    plan.slots[size_t(id)].page = int(plan.pageSizes.size()) - 1;
    x += r.w + kPadding;
    shelf = std::max(shelf, r.h);
  }
  if (!plan.pageSizes.empty()) plan.pageSizes.back().y = y + shelf;
  return plan;
}

// The visible columns of each frame's rows in a 32-bit strip.
std::vector<std::pair<Uint16, Uint16>> visibleColumns(const SDL_Surface* s, int frames) {
  int frameW = s->w / frames;
  std::vector<std::pair<Uint16, Uint16>> out(size_t(frames) * size_t(s->h));
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < s->h; ++y) {
      const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch) + f * frameW;
      int first = 0, last = frameW;
      while (first < last && (row[first] >> 24) == 0) ++first;
      while (last > first && (row[last - 1] >> 24) == 0) --last;
      out[size_t(f) * size_t(s->h) + size_t(y)] = {Uint16(first), Uint16(last)};
    }
  return out;
}

// The runs of a 32-bit surface, or nothing when they would not save enough.
std::shared_ptr<const Runs> toRuns(const SDL_Surface* s) {
  size_t budget = size_t(kRunsWorthIt * s->w * s->h * 4 / sizeof(Runs::Run));
  auto r = std::make_shared<Runs>();
  r->w = s->w;
  r->h = s->h;
  r->rowStart.reserve(size_t(s->h) + 1);
  for (int y = 0; y < s->h; ++y) {
    r->rowStart.push_back(Uint32(r->runs.size()));
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    bool abgr = s->format->format == SDL_PIXELFORMAT_ABGR8888;
    for (int x = 0; x < s->w;) {
      Uint32 v = row[x];
      int n = 1;
      while (x + n < s->w && row[x + n] == v && n < 0xFFFF) ++n;
      if (abgr) v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      r->runs.push_back({v, Uint16(n)});
      x += n;
    }
    if (r->runs.size() > budget) return nullptr;
  }
  r->rowStart.push_back(Uint32(r->runs.size()));
  return r;
}

// A picture with a texture of its own is kept small: two bytes a pixel when it is opaque
// (or of one alpha throughout), its clear margins cut off otherwise.
SDL_Surface* compactLarge(SDL_Surface* s, Picture& p, bool compact, long clear) {
  if ((p.runs = toRuns(s))) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  int alpha = clear == 0 ? 255 : uniformAlpha(s);
  bool solid = clear <= long(kNearlyOpaqueShare * s->w * s->h);
  if (compact && (solid || alpha > 0)) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB565, 0);
    if (c) {
      SDL_FreeSurface(s);
      p.opaque = solid;
      p.alpha = Uint8(solid ? 255 : alpha);
      return c;
    }
  }
  SDL_Rect box = visibleBox(s, p.frames);
  if (double(box.w) * box.h > kWorthCropping * p.frameW * p.frameH) return s;
  SDL_Surface* c = cropped(s, box, p.frames);
  if (!c) return s;
  SDL_FreeSurface(s);
  p.trimX = box.x;
  p.trimY = box.y;
  p.frameW = box.w;
  p.frameH = box.h;
  return c;
}

}  // namespace

std::string picturePath(const std::string& name, int density) {
  std::error_code ec;
  std::string override = assets().sourceDir + "/override/" + name + ".png";
  if (std::filesystem::exists(override, ec)) return density == 1 ? override : "";
  std::string built = assets().buildDir + (density == 1 ? "/sprites/" : "/sprites2x/") + name + ".png";
  if (std::filesystem::exists(built, ec)) return built;
  return "";
}

SDL_Surface* readPicture(const SpriteInfo& info, int density) {
  std::string path = picturePath(info.name, density);
  SDL_Surface* raw = path.empty() ? nullptr : IMG_Load(path.c_str());
  if (raw && raw->format->format != SDL_PIXELFORMAT_ARGB8888 && raw->format->format != SDL_PIXELFORMAT_ABGR8888) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    raw = argb;
  }
  return raw || density != 1 ? raw : placeholder(info);
}

// The box holding every pixel that is not wholly clear, in frame coordinates, over all
// frames (columns only for a single frame: frames keep their common width).
SDL_Rect visibleBox(const SDL_Surface* s, int frames) {
  int top = s->h, bottom = 0, left = s->w, right = 0;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
  }
  if (bottom <= top) return {0, 0, 1, 1};
  if (frames > 1) return {0, top, s->w / frames, bottom - top};
  return {left, top, right - left, bottom - top};
}

// Copies a 32-bit picture into an ARGB8888 page (swapping red and blue from ABGR8888).
void copyInto(const SDL_Surface* s, void* pixels, int pitch, const SDL_Rect& at) {
  bool swap = s->format->format == SDL_PIXELFORMAT_ABGR8888;
  for (int y = 0; y < s->h; ++y) {
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + (at.y + y) * pitch + at.x * 4);
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    if (!swap) {
      std::memcpy(dst, src, size_t(s->w) * 4);
      continue;
    }
    for (int x = 0; x < s->w; ++x) {
      Uint32 v = src[x];
      dst[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
  }
}


Atlas::~Atlas() {
  for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
}

int Atlas::load(SDL_Renderer* renderer) {
  const Bank<SpriteInfo>& bank = assets().sprites;
  int n = bank.count();
  IMG_Init(IMG_INIT_PNG);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  int maxSide = info.max_texture_width > 0 ? std::min(info.max_texture_width, info.max_texture_height) : 16384;
  int side = std::min(kPageSize, maxSide);
  bool compact = supports(info, SDL_PIXELFORMAT_RGB565);
  pictures_.assign(size_t(n), {});

  // First every picture is read on the loader threads. Flat ones become runs at once; the
  // other small ones wait for the atlas pages; large ones come back to this thread, a few at
  // a time, for textures of their own.
  std::vector<SDL_Surface*> small(static_cast<size_t>(n), nullptr);
  struct Ready {
    int id;
    SDL_Surface* surface;
    bool holdsSlot;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Ready> ready;
  int finished = 0;

  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  auto area = [&](int id) { const SpriteInfo& s = bank.info(id); return int64_t(s.width) * s.height * s.frames; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) > area(b); });
  std::atomic<int> next{0};
  std::counting_semaphore<kLargeInFlight> largeSlots(kLargeInFlight);
  auto work = [&] {
    for (int k; (k = next.fetch_add(1)) < n;) {
      int id = order[size_t(k)];
      const SpriteInfo& si = bank.info(id);
      bool large = isLarge(std::max(1, si.width) * std::max(1, si.frames), std::max(1, si.height), side);
      if (large) largeSlots.acquire();
      SDL_Surface* s = readPicture(si);
      bool handBack = false;
      if (s) {
        Picture& p = pictures_[size_t(id)];
        p.frames = std::max(1, si.frames);
        p.fileW = p.frameW = std::max(1, s->w / p.frames);
        p.fileH = p.frameH = s->h;
        long clear = seeThrough(s);
        p.opaque = clear == 0;
        if (!isLarge(s->w, s->h, side)) {
          if ((p.runs = toRuns(s))) {
            SDL_FreeSurface(s);
          } else {
            p.visible = visibleColumns(s, p.frames);
            small[size_t(id)] = s;
          }
        } else {
          s = compactLarge(s, p, compact, clear);
          if (s && s->format->BytesPerPixel == 4) p.visible = visibleColumns(s, p.frames);
          handBack = s != nullptr;
        }
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (handBack) ready.push_back({id, s, large});
      else if (large) largeSlots.release();
      ++finished;
      wake.notify_one();
    }
  };
  int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxLoaders);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait(lock, [&] { return !ready.empty() || finished == n; });
    if (ready.empty()) break;
    Ready r = ready.front();
    ready.pop_front();
    lock.unlock();
    ownTexture(renderer, r.id, r.surface);
    SDL_FreeSurface(r.surface);
    if (r.holdsSlot) largeSlots.release();
  }
  for (auto& t : pool) t.join();
  packPages(renderer, side, small);

  int loaded = 0;
  for (const Picture& p : pictures_) {
    loaded += p.texture || p.runs;
    if (p.runs) bytes_ += p.runs->bytes();
  }
  return loaded;
}

// The small pictures that stayed as pixels go onto atlas pages (and their surfaces away).
void Atlas::packPages(SDL_Renderer* renderer, int side, std::vector<SDL_Surface*>& small) {
  Plan plan = planPages(small, side);
  for (size_t page = 0; page < plan.pageSizes.size(); ++page) {
    SDL_Point size = plan.pageSizes[page];
    int h = std::max(1, size.y);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.x, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
    for (size_t id = 0; id < small.size(); ++id) {
      if (!small[id] || plan.slots[id].page != int(page)) continue;
      if (t) {
        // New textures start cleared; each picture is copied into its place.
        copyInto(small[id], pixels, pitch, plan.slots[id].rect);
        Picture& p = pictures_[id];
        p.texture = t;
        p.pixels = static_cast<const Uint8*>(pixels);
        p.pitch = pitch;
        p.strip = plan.slots[id].rect;
      }
      SDL_FreeSurface(small[id]);
      small[id] = nullptr;
    }
    if (!t) continue;
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    bytes_ += size_t(pitch) * size_t(h);
    pages_.push_back(t);
  }
}

SDL_Texture* Atlas::textureOf(SDL_Renderer* renderer, int sprite) {
  Picture& p = pictures_[size_t(sprite)];
  if (p.texture || !p.runs) return p.texture;
  const Runs& r = *p.runs;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
  void* pixels = nullptr;
  int pitch = 0;
  if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  for (int y = 0; y < r.h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
    for (Uint32 k = r.rowStart[size_t(y)]; k < r.rowStart[size_t(y) + 1]; ++k) row = std::fill_n(row, r.runs[k].length, r.runs[k].argb);
  }
  SDL_UnlockTexture(t);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  pages_.push_back(t);
  p.texture = t;
  p.strip = {0, 0, r.w, r.h};
  bytes_ += size_t(r.w) * size_t(r.h) * 4;
  return t;
}

void Atlas::ownTexture(SDL_Renderer* renderer, int id, SDL_Surface* s) {
  Picture& p = pictures_[size_t(id)];
  SDL_Texture* t;
  if (s->format->BytesPerPixel == 4) {
    // 32-bit pictures are kept as ARGB8888 with their pixels at hand.
    t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
      if (t) SDL_DestroyTexture(t);
      return;
    }
    copyInto(s, pixels, pitch, {0, 0, s->w, s->h});
    SDL_UnlockTexture(t);
    p.pixels = static_cast<const Uint8*>(pixels);
    p.pitch = pitch;
  } else {
    t = SDL_CreateTexture(renderer, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  bytes_ += size_t(s->h) * size_t(s->w) * size_t(s->format->BytesPerPixel);
  pages_.push_back(t);
  pictures_[size_t(id)].texture = t;
  pictures_[size_t(id)].strip = {0, 0, s->w, s->h};
}

}  // namespace mv::sdl
