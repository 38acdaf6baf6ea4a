// The screen check: every text drawn on the character screens and on the map's site panels
// stays inside its box, off the border of every frame and off every other text, at the
// longest values the game can show; the map's texts stand out from what lies around them;
// the pictures of the character screens and the portrait badge keep their places.
// Judged from the real renderer's pixels: each text is drawn alone over the same screen drawn
// without any text, and what it changes is its ink.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/renderer.h"
#include "platform/platform_fixture.h"
#include "platform/sdl/sdl_offscreen.h"
#include "support/headless_game.h"

namespace {

using Call = mv::RecordingRenderer::Call;
using Op = mv::RecordingRenderer::Op;

constexpr int kW = 1280, kH = 720;
constexpr int kInkThreshold = 40;   // a channel changed by more than this is the text's ink
constexpr int kOpaqueTolerance = 6;  // a frame pixel that looks the same on black and white
constexpr double kBoxMargin = 2;     // ink keeps this far inside its box
constexpr double kLegible = 4.5;     // contrast ratio of a text against what rings it

struct Box {
  double x1, y1, x2, y2;
  bool contains(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  double area() const { return (x2 - x1) * (y2 - y1); }
};

// Where texts may stand inside pictures, as insets from the picture's edges (left, top, right,
// bottom): a banner's body between its ribbon ends, a badge between its round ends, the map
// panel's orange title bar and its navy body.
struct TextArea {
  const char* sprite;
  double left, top, right, bottom;
};
constexpr TextArea kTextAreas[] = {
    {"spr_reliquia_titulo", 18, 4, 18, 6},
    {"spr_reliquia_nivel", 14, 3, 14, 3},
    {"spr_mapa_gui", 60, 18, 60, 502},   // the title bar
    {"spr_mapa_gui", 18, 82, 18, 22},    // the body under it
};

// Pictures whose opaque pixels are a border that no text may touch.
constexpr const char* kFrames[] = {"spr_marco_perfil",   "spr_marco_datos",   "spr_marco_personaje",
                                   "spr_marco_skillpoints", "spr_marco_skills1", "spr_marco_skills2",
                                   "spr_marco_reliquias", "spr_marco_logros"};

using Pixels = std::vector<uint32_t>;
using Mask = std::vector<bool>;

class ScreenCheck : public mvtest::OffscreenSuite {
 protected:

  static Pixels draw(const std::vector<Call>& calls, mv::Color clear = mv::kBlack) {
    screen->replay(calls, clear);
    SDL_Surface* s = screen->surface();
    Pixels out(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        out[size_t(y) * kW + x] = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                    y * s->pitch)[x] & 0xFFFFFF;
    return out;
  }
  static int channelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift : {0, 8, 16}) gap = std::max(gap, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return gap;
  }
  static mv::Color asColor(uint32_t rgb) {  // 0xRRGGBB to the game's blue-high colour
    return mv::Color(((rgb >> 16) & 255) | (rgb & 0xFF00) | ((rgb & 255) << 16));
  }
  // How much a call covers each pixel (0 none to 255 opaque): drawn alone on black and on white.
  static std::vector<uint8_t> coverOf(const Call& c) {
    Pixels onBlack = draw({c}, mv::kBlack), onWhite = draw({c}, mv::kWhite);
    std::vector<uint8_t> out(onBlack.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t(255 - channelGap(onBlack[i], onWhite[i]));
    return out;
  }
  // The calls of a room's frame after `frames` frames, from the given game state.
  static std::vector<Call> shoot(const std::string& room, const std::vector<std::pair<const char*, double>>& state,
                                 int frames) {
    mvtest::HeadlessGame g;
    for (const auto& [name, value] : state) g.state().set(name, value);
    EXPECT_TRUE(g.w().startRoom(room)) << room;
    g.run(frames);
    return g.renderer.calls();
  }
  static bool isSprite(const Call& c, const char* name) {
    const mv::SpriteInfo* info = c.op == Op::Sprite ? mv::spriteInfo(c.id) : nullptr;
    return info && info->name == name;
  }

};

// One screen, drawn and taken apart.
struct Judged {
  std::vector<Call> texts;
  std::vector<Mask> ink;
  std::vector<Box> inkBox;
  Mask border = Mask(size_t(kW) * kH, false);
  std::vector<Box> boxes;
  Pixels base;
  // Each text drawn alone over the base, kept around its ink (3 px beyond its ink box).
  struct Crop {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    Pixels px;
    uint32_t at(int x, int y) const { return px[size_t(y - y0) * size_t(w) + size_t(x - x0)]; }
  };
  std::vector<Crop> alone;
};

class Screen : public ScreenCheck {
 protected:
  // Draws the room's second frame (or a later one) and takes apart the texts that `judged` picks.
  Judged judge(const std::string& room, const std::vector<std::pair<const char*, double>>& state,
               const std::function<bool(const Call&)>& judged = [](const Call&) { return true; }, int frames = 2) {
    mvtest::HeadlessGame g;
    for (const auto& [name, value] : state) g.state().set(name, value);
    EXPECT_TRUE(g.w().startRoom(room)) << room;
    g.run(frames);
    Judged j;
    std::vector<Call> shapes;
    for (const Call& c : g.renderer.calls()) {
      if (c.op != Op::Text) shapes.push_back(c);
      else if (judged(c)) j.texts.push_back(c);
    }
    j.base = draw(shapes);
    for (const Call& c : j.texts) {
      // The text alone on black and on white gives its colour and its cover at every pixel;
      // laid over the base as the renderer blends, that is the screen drawn with the text.
      Pixels onBlack = draw({c}, mv::kBlack), onWhite = draw({c}, mv::kWhite);
      Pixels p(onBlack.size());
      for (size_t i = 0; i < p.size(); ++i) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
          int dark = int((onBlack[i] >> shift) & 255), light = int((onWhite[i] >> shift) & 255);
          int under = int((j.base[i] >> shift) & 255);
          int v = dark + (light - dark) * under / 255;  // light - dark = 255 x (1 - cover)
          out |= uint32_t(std::clamp(v, 0, 255)) << shift;
        }
        p[i] = out;
      }
      Mask m(p.size(), false);
      Box b{1e9, 1e9, -1e9, -1e9};
      for (size_t i = 0; i < p.size(); ++i) {
        if (channelGap(p[i], j.base[i]) <= kInkThreshold) continue;
        m[i] = true;
        double x = double(i % kW), y = double(i / kW);
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
      Judged::Crop crop;
      if (b.x1 <= b.x2) {
        crop.x0 = std::max(0, int(b.x1) - 3);
        crop.y0 = std::max(0, int(b.y1) - 3);
        crop.w = std::min(kW, int(b.x2) + 4) - crop.x0;
        crop.h = std::min(kH, int(b.y2) + 4) - crop.y0;
        for (int y = crop.y0; y < crop.y0 + crop.h; ++y)
          for (int x = crop.x0; x < crop.x0 + crop.w; ++x) crop.px.push_back(p[size_t(y) * kW + size_t(x)]);
      }
      j.ink.push_back(std::move(m));
      j.inkBox.push_back(b);
      j.alone.push_back(std::move(crop));
    }
    for (const Call& c : shapes) {
      if (c.op == Op::RoundRect && !c.outline) j.boxes.push_back({c.x, c.y, c.x2, c.y2});
      if (c.op != Op::Sprite) continue;
      const mv::SpriteInfo* info = mv::spriteInfo(c.id);
      if (!info) continue;
      double left = c.x - info->originX * c.xscale, top = c.y - info->originY * c.yscale;
      for (const TextArea& a : kTextAreas)
        if (info->name == a.sprite)
          j.boxes.push_back({left + a.left, top + a.top, left + info->width * c.xscale - a.right,
                             top + info->height * c.yscale - a.bottom});
      if (std::find(std::begin(kFrames), std::end(kFrames), info->name) == std::end(kFrames)) continue;
      // Its opaque pixels that no later picture covers.
      Pixels onBlack = draw({c}, mv::kBlack), onWhite = draw({c}, mv::kWhite);
      for (size_t i = 0; i < onBlack.size(); ++i)
        if (channelGap(onBlack[i], onWhite[i]) <= kOpaqueTolerance && channelGap(onBlack[i], j.base[i]) <= kOpaqueTolerance)
          j.border[i] = true;
    }
    return j;
  }

  // The smallest box that holds the text's anchor.
  static std::optional<Box> boxOf(const Judged& j, const Call& t) {
    std::optional<Box> best;
    for (const Box& b : j.boxes)
      if (b.contains(t.x, t.y) && (!best || b.area() < best->area())) best = b;
    return best;
  }

  void expectTextsFit(const Judged& j, const std::string& where) {
    ASSERT_FALSE(j.texts.empty()) << where;
    for (size_t k = 0; k < j.texts.size(); ++k) {
      const Call& t = j.texts[k];
      std::string what = where + ": \"" + t.text + "\"";
      const Box& ink = j.inkBox[k];
      ASSERT_LE(ink.x1, ink.x2) << what << " draws nothing";
      std::optional<Box> box = boxOf(j, t);
      ASSERT_TRUE(box) << what << " stands in no box";
      EXPECT_TRUE(ink.x1 >= box->x1 + kBoxMargin && ink.x2 <= box->x2 - kBoxMargin &&
                  ink.y1 >= box->y1 + kBoxMargin && ink.y2 <= box->y2 - kBoxMargin)
          << what << " ink (" << ink.x1 << "," << ink.y1 << ")-(" << ink.x2 << "," << ink.y2 << ") leaves its box ("
          << box->x1 << "," << box->y1 << ")-(" << box->x2 << "," << box->y2 << ")";
      int onBorder = 0;
      for (size_t i = 0; i < j.ink[k].size(); ++i) onBorder += j.ink[k][i] && j.border[i];
      EXPECT_EQ(onBorder, 0) << what << " lies on a frame's border";
      for (size_t o = k + 1; o < j.texts.size(); ++o) {
        int shared = 0;
        for (size_t i = 0; i < j.ink[k].size(); ++i) shared += j.ink[k][i] && j.ink[o][i];
        EXPECT_EQ(shared, 0) << what << " runs into \"" << j.texts[o].text << "\"";
      }
    }
  }

  // The median contrast between a text's colour and the pixels two steps out from its glyphs.
  static double ringContrast(const Judged& j, size_t k) {
    const Call& t = j.texts[k];
    const Judged::Crop& p = j.alone[k];
    const uint32_t own = ((t.color & 255) << 16) | (t.color & 0xFF00) | ((t.color >> 16) & 255);
    auto inside = [&](int x, int y) { return x >= p.x0 && y >= p.y0 && x < p.x0 + p.w && y < p.y0 + p.h; };
    auto core = [&](int x, int y) {
      return inside(x, y) && j.ink[k][size_t(y) * kW + size_t(x)] && channelGap(p.at(x, y), own) < 24;
    };
    std::vector<double> ratios;
    for (int y = p.y0; y < p.y0 + p.h; ++y)
      for (int x = p.x0; x < p.x0 + p.w; ++x) {
        if (core(x, y)) continue;
        bool near = false, touching = false;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            if (!core(x + dx, y + dy)) continue;
            near = true;
            touching = touching || (std::abs(dx) <= 1 && std::abs(dy) <= 1);
          }
        if (near && !touching) ratios.push_back(mv::contrastRatio(t.color, asColor(p.at(x, y))));
      }
    if (ratios.empty()) return 0;
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
    return ratios[ratios.size() / 2];
  }
};

// The longest values: four-digit skill levels, special levels cleared thousands of times,
// artifacts bought thousands of times, the largest money and the most enemies.
const std::vector<std::pair<const char*, double>> kLongest = {
    {"nivel", 9999},
    {"expactual", 499900004},
    {"puntosdehabilidad", 99999},
    {"maxsalud", 1000},
    {"maxescudo", 500},
    {"bonussalud", 9999},
    {"bonusescudo", 9999},
    {"regensalud", 9999},
    {"regenescudo", 9999},
    {"dmgmelee", 9999},
    {"dmgarma", 9999},
    {"extraspeed", 10},
    {"extrasalto", 10},
    {"nivelespecial01", 9999},
    {"nivelespecial02", 9999},
    {"nivelespecial03", 9999},
    {"nivelespecial04", 9999},
    {"artefactovida", 9999},
    {"artefactodistancia", 9999},
    {"artefactomelee", 9999},
    {"artefactoescudo", 9999},
    {"dinerototal", 999999999999999},
    {"dinero", 0},
    {"conostotales", 550},
    {"enemigoseliminadostotal", 999999999},
    {"zombieseliminados", 999999999},
    {"gatoseliminados", 999999999},
    {"exploradoreseliminados", 999999999},
    {"ninjaseliminados", 999999999},
    {"balasdisparadas", 999999999},
};

std::vector<std::pair<const char*, double>> with(std::vector<std::pair<const char*, double>> base,
                                                 std::vector<std::pair<const char*, double>> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

TEST_F(Screen, EveryTextOfTheCharacterScreensFitsAtTheLongestValues) {
  struct Case {
    const char* room;
    std::vector<std::pair<const char*, double>> state;
  };
  const Case cases[] = {
      {"room_perfil", kLongest},
      {"room_perfil", {}},  // a new game
      {"room_vidaescudo", kLongest},
      {"room_poder", kLongest},
      {"room_poder", with(kLongest, {{"dmgmelee", 1}, {"dmgarma", 1234}})},
      {"room_reliquias", kLongest},
      {"room_artefactos", kLongest},
      {"room_estadisticas", with(kLongest, {{"estadisticas", 1}})},
      {"room_estadisticas", with(kLongest, {{"estadisticas", 2}})},
      {"room_estadisticas", with(kLongest, {{"estadisticas", 3}})},
      {"room_estadisticas", with(kLongest, {{"estadisticas", 1}, {"dinerototal", 0}, {"dinero", 999999999999999}})},
  };
  for (const Case& c : cases) {
    Judged j = judge(c.room, c.state);
    expectTextsFit(j, c.room);
  }
}

TEST_F(Screen, TheSitePanelsTextsFitAndStandOutFromThePanel) {
  struct Case {
    double site;
    std::vector<std::pair<const char*, double>> state;
  };
  const Case cases[] = {
      {200, with(kLongest, {{"nivel200", 1}})},                        // a level done
      {73, {}},                                                           // a level to play
      {2003, with(kLongest, {{"nivel140", 1}})},                         // a special level, elite
      {10001, with(kLongest, {{"dinero", 0}})},                           // a temple too dear: red
      {10004, with(kLongest, {{"dinero", 1e18}, {"artefactoescudo", 5}})},  // affordable: green
  };
  for (const Case& c : cases) {
    // Only the panel's own texts: those centred on the interface's x 640.
    Judged panel = judge("room_mapa", with(c.state, {{"mapaseleccionado", c.site}}),
                         [](const Call& t) { return t.gui && t.x == 640; });
    std::string where = "panel of site " + std::to_string(int(c.site));
    expectTextsFit(panel, where);
    for (size_t k = 0; k < panel.texts.size(); ++k)
      EXPECT_GE(ringContrast(panel, k), kLegible) << where << ": \"" << panel.texts[k].text << "\"";
  }
}

// The level under the portrait, on the map's badge and in the city's HUD, reads on any ground
// behind it: the map at its start (beach sand), over the desert's skulls, at its far end, and
// the city's pale sky once its name has faded and the HUD stands.
TEST_F(Screen, ThePortraitsLevelReadsOnAnyGround) {
  struct Case {
    const char* where;
    const char* room;
    std::vector<std::pair<const char*, double>> state;
    int frames;
  };
  const Case cases[] = {
      {"map start", "room_mapa", {{"xmapa", 640}, {"ymapa", 728}}, 2},
      {"map middle", "room_mapa", {{"xmapa", 2400}, {"ymapa", 2300}}, 2},
      {"map end", "room_mapa", {{"xmapa", 4100}, {"ymapa", 3400}}, 2},
      {"city", "room_ciudad", {{"tutorialacabado", 1}}, 100},
  };
  for (const Case& c : cases) {
    Judged j = judge(c.room, with(kLongest, c.state), [](const Call& t) { return t.gui && t.text == "9999"; },
                     c.frames);
    EXPECT_FALSE(j.texts.empty()) << c.where << ": the level is drawn";
    for (size_t k = 0; k < j.texts.size(); ++k) EXPECT_GE(ringContrast(j, k), kLegible) << c.where;
  }
}

// ------------------------------------------------------------------ the pictures of the pages

// The eight character rooms, each with the x of its own tab (the open one).
struct Page {
  const char* room;
  double tabX;
};
constexpr Page kPages[] = {{"room_perfil", 85},     {"room_vidaescudo", 235},   {"room_poder", 385},
                           {"room_reliquias", 535},  {"room_artefactos", 685},   {"room_estadisticas", 835},
                           {"room_trofeos", 985},    {"room_ajustes", 1135}};

constexpr uint8_t kSolid = 128;   // a pixel at least half covered by a picture is of it
constexpr uint8_t kOpaque = 250;  // a frame's border, not the washes it lays over its boxes

struct Area {
  int x1 = kW, y1 = kH, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1; }
  void add(int x, int y) { x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y); }
  double cx() const { return (x1 + x2) / 2.0; }
  double cy() const { return (y1 + y2) / 2.0; }
};

class PagePictures : public Screen {
 protected:
  static bool isTabPicture(const Call& c) {
    const mv::SpriteInfo* info = c.op == Op::Sprite ? mv::spriteInfo(c.id) : nullptr;
    return info && (info->name == "spr_fondo_pestana_perfil" || info->name.rfind("spr_pestana_", 0) == 0);
  }
  static bool isLabel(const Call& c) { return isTabPicture(c) && !isSprite(c, "spr_fondo_pestana_perfil"); }
  // The pixels where a picture drawn alone on black is white: the fill of its lettering.
  static Area whiteOf(const Call& c, std::vector<bool>* mask = nullptr) {
    Pixels p = draw({c}, mv::kBlack);
    Area a;
    if (mask) mask->assign(p.size(), false);
    for (size_t i = 0; i < p.size(); ++i) {
      if (channelGap(p[i], 0xFFFFFF) > 20) continue;
      a.add(int(i % kW), int(i / kW));
      if (mask) (*mask)[i] = true;
    }
    return a;
  }
  static Area solidOf(const std::vector<uint8_t>& cover, uint8_t atLeast = kSolid) {
    Area a;
    for (size_t i = 0; i < cover.size(); ++i)
      if (cover[i] >= atLeast) a.add(int(i % kW), int(i / kW));
    return a;
  }
  // Pixels solid in `a` (at least `atLeast`) and in `b` (at least `bAtLeast`).
  static int shared(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint8_t atLeast = kSolid,
                    uint8_t bAtLeast = kSolid) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] >= atLeast && b[i] >= bAtLeast;
    return n;
  }
  // A picture's core: its solid pixels `depth` px or more inside its edge (so a picture that
  // merely touches another shares none of its core with it).
  static std::vector<uint8_t> coreOf(const std::vector<uint8_t>& cover, int depth) {
    std::vector<uint8_t> out(cover.size(), 0);
    for (int y = depth; y < kH - depth; ++y)
      for (int x = depth; x < kW - depth; ++x) {
        bool inside = true;
        for (int dy = -depth; dy <= depth && inside; ++dy)
          for (int dx = -depth; dx <= depth && inside; ++dx)
            inside = cover[size_t(y + dy) * kW + size_t(x + dx)] >= kSolid;
        out[size_t(y) * kW + size_t(x)] = inside ? 255 : 0;
      }
    return out;
  }
  // The plain face of a tab: its back's main colour, below the back's top band, down to where
  // the page begins. Measured on the back drawn alone: the longest run of its commonest colour
  // down its middle column, then across at that run's middle.
  static Area faceOf(const Call& back, double pageTop) {
    Pixels p = draw({back}, mv::kBlack);
    int cx = int(back.x);
    auto at = [&](int x, int y) { return p[size_t(y) * kW + size_t(x)]; };
    std::vector<std::pair<uint32_t, int>> counts;
    for (int y = 0; y < kH; ++y) {
      uint32_t v = at(cx, y);
      if (v == 0) continue;
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == v; });
      if (it == counts.end()) counts.push_back({v, 1});
      else ++it->second;
    }
    Area face;
    if (counts.empty()) return face;
    uint32_t colour = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    auto longestRun = [&](int n, auto pixel, int around) {
      int bestFrom = 0, bestTo = -1;
      for (int i = 0; i < n;) {
        if (pixel(i) != colour) { ++i; continue; }
        int j = i;
        while (j + 1 < n && pixel(j + 1) == colour) ++j;
        if ((around < 0 || (around >= i && around <= j)) && j - i > bestTo - bestFrom) bestFrom = i, bestTo = j;
        i = j + 1;
      }
      return std::pair{bestFrom, bestTo};
    };
    auto [top, bottom] = longestRun(kH, [&](int y) { return at(cx, y); }, -1);
    bottom = std::min(bottom, int(pageTop) - 1);
    int mid = (top + bottom) / 2;
    auto [left, right] = longestRun(kW, [&](int x) { return at(x, mid); }, cx);
    face.x1 = left, face.x2 = right, face.y1 = top, face.y2 = bottom;
    return face;
  }
  static double pageTop(const std::vector<Call>& calls) {
    for (const Call& c : calls)
      if (c.op == Op::RoundRect && c.x == 10 && c.y == 90) return c.y;
    return 90;
  }
  // The tabs as drawn: for each, its back and its label.
  struct Tab {
    const Call* back = nullptr;
    const Call* label = nullptr;
    size_t labelAt = 0;  // the label's place among the calls
  };
  static std::vector<Tab> tabsOf(const std::vector<Call>& calls) {
    std::vector<Tab> tabs;
    for (size_t i = 0; i < calls.size(); ++i) {
      const Call& c = calls[i];
      if (!isTabPicture(c)) continue;
      auto t = std::find_if(tabs.begin(), tabs.end(), [&](const Tab& k) { return (k.back ? k.back : k.label)->x == c.x; });
      if (t == tabs.end()) t = tabs.insert(tabs.end(), Tab{});
      if (isLabel(c)) t->label = &c, t->labelAt = i;
      else t->back = &c;
    }
    return tabs;
  }
  static std::string labelName(const Tab& t) { return mv::spriteInfo(t.label->id)->name; }
  // The rows of a picture's white lettering from its top to its baseline (the lowest row that
  // most letters reach, so that a descender hangs below it).
  struct Lettering {
    int top = 0, baseline = 0;
    double middle() const { return (top + baseline) / 2.0; }
  };
  static Lettering letteringOf(const std::vector<bool>& white, const Area& name) {
    std::vector<int> rows(size_t(kH), 0);
    for (size_t i = 0; i < white.size(); ++i) rows[i / kW] += white[i];
    int most = *std::max_element(rows.begin(), rows.end());
    Lettering l{name.y1, name.y1};
    for (int y = name.y1; y <= name.y2; ++y)
      if (rows[size_t(y)] * 4 >= most) l.baseline = y;
    return l;
  }
};

// One size for every tab's name, centred on its tab, all on one line: the height of each
// name's white lettering from its top to its baseline (the lowest row that most letters
// reach), its middle, and its baseline.
TEST_F(PagePictures, TheTabNamesShareOneSizeAndStandCentredOnTheirTabs) {
  std::vector<Call> calls = shoot("room_perfil", kLongest, 2);
  std::vector<Tab> tabs = tabsOf(calls);
  ASSERT_EQ(tabs.size(), 8u);
  std::vector<int> heights, baselines;
  for (const Tab& t : tabs) {
    ASSERT_TRUE(t.back && t.label);
    std::vector<bool> white;
    Area name = whiteOf(*t.label, &white);
    ASSERT_FALSE(name.empty()) << labelName(t);
    Lettering l = letteringOf(white, name);
    heights.push_back(l.baseline - l.top + 1);
    baselines.push_back(l.baseline);
    EXPECT_NEAR(name.cx(), t.label->x, 1.5) << labelName(t) << ": its name spans x " << name.x1 << ".." << name.x2;
  }
  auto [lowH, highH] = std::minmax_element(heights.begin(), heights.end());
  EXPECT_LE(*highH - *lowH, 1) << "the names' lettering runs from " << *lowH << " to " << *highH << " px high";
  auto [lowB, highB] = std::minmax_element(baselines.begin(), baselines.end());
  EXPECT_LE(*highB - *lowB, 1) << "the names' baselines run from y " << *lowB << " to " << *highB;
}

// Every tab's label, icon and name, lies whole on its own tab's plain face, 2 px clear of its
// edges and its top band, and no other tab covers any of it, on every page.
TEST_F(PagePictures, EveryTabLabelLiesWholeOnItsOwnTabsFace) {
  constexpr int kClear = 2;
  constexpr uint8_t kInk = 64;
  for (const Page& page : kPages) {
    std::vector<Call> calls = shoot(page.room, kLongest, 2);
    double top = pageTop(calls);
    for (const Tab& t : tabsOf(calls)) {
      ASSERT_TRUE(t.back && t.label) << page.room;
      std::string what = std::string(page.room) + ", " + labelName(t);
      Area face = faceOf(*t.back, top);
      std::vector<uint8_t> label = coverOf(*t.label);
      Area ink = solidOf(label, kInk);
      EXPECT_TRUE(ink.x1 >= face.x1 + kClear && ink.x2 <= face.x2 - kClear && ink.y1 >= face.y1 + kClear &&
                  ink.y2 <= face.y2 - kClear)
          << what << ": label (" << ink.x1 << "," << ink.y1 << ")-(" << ink.x2 << "," << ink.y2 << ") leaves the face ("
          << face.x1 << "," << face.y1 << ")-(" << face.x2 << "," << face.y2 << ")";
      for (size_t i = t.labelAt + 1; i < calls.size(); ++i)
        if (isTabPicture(calls[i]))
          EXPECT_EQ(shared(label, coverOf(calls[i]), kInk), 0)
              << what << " lies under " << mv::spriteInfo(calls[i].id)->name << " at x " << calls[i].x;
    }
  }
}

// The open page's tab stands out from the others: the middle colour of its face, as drawn on
// the screen, contrasts with every other tab's by 1.5 or more.
TEST_F(PagePictures, TheOpenTabStandsOutFromTheOthers) {
  constexpr double kStandsOut = 1.5;
  for (const Page& page : kPages) {
    std::vector<Call> calls = shoot(page.room, kLongest, 2);
    Pixels screen = draw(calls);
    double top = pageTop(calls);
    std::vector<std::pair<double, mv::Color>> faces;  // tab x, its face's middle colour
    for (const Tab& t : tabsOf(calls)) {
      Area face = faceOf(*t.back, top);
      std::vector<uint8_t> label = coverOf(*t.label);
      std::vector<std::pair<double, uint32_t>> seen;  // luminance, colour
      for (int y = face.y1; y <= face.y2; ++y)
        for (int x = face.x1; x <= face.x2; ++x) {
          size_t i = size_t(y) * kW + size_t(x);
          if (label[i] >= 16) continue;
          mv::Color c = asColor(screen[i]);
          seen.push_back({mv::contrastRatio(c, mv::kBlack), screen[i]});
        }
      ASSERT_FALSE(seen.empty()) << page.room << ": the face of the tab at x " << t.back->x;
      std::nth_element(seen.begin(), seen.begin() + long(seen.size() / 2), seen.end());
      faces.push_back({t.back->x, asColor(seen[seen.size() / 2].second)});
    }
    auto open = std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.first == page.tabX; });
    ASSERT_NE(open, faces.end()) << page.room;
    std::string alike;
    for (const auto& [x, colour] : faces)
      if (x != page.tabX && mv::contrastRatio(open->second, colour) < kStandsOut)
        alike += " " + std::to_string(int(x)) + " (" + std::to_string(mv::contrastRatio(open->second, colour)) + ")";
    EXPECT_TRUE(alike.empty()) << page.room << ": the open tab hardly differs from the tabs at x" << alike;
  }
}

// The + and - of the skill rows: each glyph stands centred in its circle (on the circle's
// middle across, on the row's middle up and down), and each - circle lies inside its cost
// box, off the box's frame and off its cost text.
TEST_F(PagePictures, TheSkillButtonsGlyphsAreCentredAndTheMinusKeepsOffItsCostBoxsFrame) {
  for (const char* room : {"room_vidaescudo", "room_poder"}) {
    std::vector<Call> calls = shoot(room, kLongest, 2);
    int buttons = 0;
    for (const Call& b : calls) {
      bool minus = isSprite(b, "spr_skill_reducir");
      if (!minus && !isSprite(b, "spr_skill_aumentar")) continue;
      ++buttons;
      std::string what = std::string(room) + (minus ? ": - at y " : ": + at y ") + std::to_string(int(b.y));
      std::vector<uint8_t> cover = coverOf(b);
      Area circle = solidOf(cover), glyph = whiteOf(b);
      ASSERT_FALSE(glyph.empty()) << what;
      EXPECT_NEAR(glyph.cx(), circle.cx(), 1.5) << what << ": glyph across";
      EXPECT_NEAR(glyph.cy(), b.y, 1.5) << what << ": glyph up and down, " << glyph.y1 << ".." << glyph.y2;
      if (!minus) continue;
      for (const Call& c : calls) {
        bool costFrame = isSprite(c, "spr_marco_skills2") && c.y == b.y;
        bool costText = c.op == Op::Text && c.y == b.y && c.text.rfind("Coste", 0) == 0;
        bool costBox = c.op == Op::RoundRect && c.y == b.y - 30 && c.x == 1000;
        if (costFrame)  // its opaque border, not the wash it lays over the box
          EXPECT_EQ(shared(cover, coverOf(c), kSolid, kOpaque), 0) << what << " runs onto its cost box's frame";
        if (costText) EXPECT_EQ(shared(cover, coverOf(c), kSolid, 32), 0) << what << " runs onto its cost text";
        if (costBox)
          EXPECT_TRUE(circle.x1 >= c.x && circle.x2 <= c.x2 && circle.y1 >= c.y && circle.y2 <= c.y2)
              << what << ": the circle (" << circle.x1 << "-" << circle.x2 << ") leaves its cost box";
      }
    }
    EXPECT_EQ(buttons, 8) << room;
  }
}

// The label painted into each button of the pages (the step selectors, the resets, the
// statistics' sub-pages, Mapa and Ciudad) stands centred up and down on the button's face: the
// middle of its white lettering, from its top to its baseline, lies within 2 px of the middle of
// the face between the outline over it and the outline over its lip, measured down the columns
// just left and right of the lettering.
TEST_F(PagePictures, TheButtonsLabelsStandCentredOnTheirFaces) {
  constexpr double kCentred = 2;
  constexpr int kAside = 6;      // px from the lettering's white to a column clear of its rim
  constexpr int kOutline = 70;   // every channel below this: the outline's ink
  const std::vector<std::string> buttons = {
      "spr_skills_1",    "spr_skills_5",         "spr_skills_25",        "spr_skills_100",
      "spr_skills_max",  "spr_boton_reset",      "spr_boton_abrir_mapa", "spr_boton_ir_ciudad",
      "spr_estadisticas_general", "spr_estadisticas_combate", "spr_estadisticas_progreso"};
  std::vector<std::string> met;
  for (const Page& page : kPages)
    for (Call c : shoot(page.room, with(kLongest, {{"estadisticas", 1}}), 2)) {
      const mv::SpriteInfo* info = c.op == Op::Sprite ? mv::spriteInfo(c.id) : nullptr;
      if (!info || std::find(buttons.begin(), buttons.end(), info->name) == buttons.end()) continue;
      met.push_back(info->name);
      std::string what = std::string(page.room) + ", " + info->name;
      c.color = mv::kWhite;  // the chosen step is tinted; its lettering is white underneath
      std::vector<bool> white;
      Area name = whiteOf(c, &white);
      ASSERT_FALSE(name.empty()) << what;
      Lettering l = letteringOf(white, name);
      Pixels p = draw({c}, mv::kBlack);
      auto outline = [&](int x, int y) { return channelGap(p[size_t(y) * kW + size_t(x)], 0) < kOutline; };
      for (int x : {name.x1 - kAside, name.x2 + kAside}) {
        ASSERT_TRUE(x >= 0 && x < kW) << what << ": its lettering leaves no face beside it";
        int from = int(std::lround(l.middle())), top = from, bottom = from;
        ASSERT_FALSE(outline(x, from)) << what << ": the face at x " << x;
        while (top > 0 && !outline(x, top - 1)) --top;
        while (bottom < kH - 1 && !outline(x, bottom + 1)) ++bottom;
        EXPECT_NEAR(l.middle(), (top + bottom) / 2.0, kCentred)
            << what << ": lettering " << l.top << ".." << l.baseline << " on the face " << top << ".." << bottom
            << " at x " << x;
      }
    }
  for (const std::string& b : buttons)
    EXPECT_NE(std::find(met.begin(), met.end(), b), met.end()) << b << " is drawn on a page";
}

// Nothing drawn on a page over the screen frame lies on the frame's opaque border (its rings
// and corner stars): the step selectors, the buttons, the boxes, the cards may touch the border
// but none of them covers it by more than its own edge (2 px).
TEST_F(PagePictures, NothingOnAPageLiesOnTheScreenFramesBorder) {
  constexpr int kEdge = 2;
  for (const Page& page : kPages) {
    std::vector<Call> calls = shoot(page.room, kLongest, 2);
    auto frame = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return isSprite(c, "spr_marco_perfil"); });
    ASSERT_NE(frame, calls.end()) << page.room;
    std::vector<uint8_t> border = coverOf(*frame);
    for (auto c = frame + 1; c != calls.end(); ++c) {
      if (c->op != Op::Sprite || isTabPicture(*c)) continue;
      EXPECT_EQ(shared(coreOf(coverOf(*c), kEdge), border, kSolid, kOpaque), 0)
          << page.room << ": " << mv::spriteInfo(c->id)->name << " at (" << c->x << "," << c->y
          << ") lies on the screen frame's border";
    }
  }
}

// The heroine's bust in the round portrait badge ends inside the ring: no pixel of the face
// picture lies past the ring's inner edge, in a level's HUD, in the city's and on the map.
TEST_F(Screen, ThePortraitsBustEndsInsideItsRing) {
  constexpr int kRays = 180;
  constexpr int kFaceCover = 64;  // a face pixel at least a quarter covered counts
  struct Case {
    const char* where;
    const char* room;
    std::vector<std::pair<const char*, double>> state;
    int frames;
  };
  const Case cases[] = {
      {"level", "room_nivel001",
       {{"mapaseleccionado", 1}, {"conosporsalvar", 2}, {"saludactual", 100}, {"escudoactual", 100}}, 120},
      {"city", "room_ciudad", {{"tutorialacabado", 1}}, 100},
      {"map", "room_mapa", {}, 2},
  };
  for (const Case& c : cases) {
    std::vector<Call> calls = shoot(c.room, c.state, c.frames);
    auto ring = std::find_if(calls.begin(), calls.end(), [](const Call& k) { return isSprite(k, "spr_miravela_marco01"); });
    auto face = std::find_if(calls.begin(), calls.end(), [](const Call& k) { return isSprite(k, "spr_miravela_rostro2"); });
    ASSERT_TRUE(ring != calls.end() && face != calls.end()) << c.where << ": the badge is drawn";
    // The ring's inner edge on each ray from the badge's centre: its nearest dark ink, the ring
    // drawn alone on white.
    Pixels badge = draw({*ring}, mv::kWhite);
    std::vector<double> inner(kRays, 1e9);
    for (int k = 0; k < kRays; ++k) {
      double a = 2 * M_PI * k / kRays;
      for (double d = 0; d < 100 && inner[k] > d; d += 0.5) {
        int x = int(std::lround(ring->x + d * std::cos(a))), y = int(std::lround(ring->y + d * std::sin(a)));
        if (channelGap(badge[size_t(y) * kW + size_t(x)], 0) < 90) inner[k] = d;  // every channel dark
      }
      ASSERT_LT(inner[k], 100) << c.where << ": the ring is found on ray " << k;
    }
    std::vector<uint8_t> cover = coverOf(*face);
    int outside = 0;
    double worst = -1e9;
    for (size_t i = 0; i < cover.size(); ++i) {
      if (cover[i] < kFaceCover) continue;
      double dx = double(i % kW) - ring->x, dy = double(i / kW) - ring->y;
      int k = int(std::lround(std::atan2(dy, dx) / (2 * M_PI) * kRays + kRays)) % kRays;
      double past = std::hypot(dx, dy) - inner[k];
      worst = std::max(worst, past);
      outside += past > 1;
    }
    EXPECT_EQ(outside, 0) << c.where << ": the bust reaches " << worst << " px past the ring's inner edge";
  }
}

}  // namespace

#endif  // MV_HAVE_SDL
