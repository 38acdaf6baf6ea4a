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
