// What a new player meets first, as laid out and drawn: the story's beach and its E prompt,
// the guide cone's figure, the first cone of each field, the second field's own course, and
// the city site's sign in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "game/core/state.h"
#include "game/hud/hud_set.h"
#include "support/headless_game.h"

namespace {

using mvtest::HeadlessGame;
using Call = mv::RecordingRenderer::Call;
using Op = mv::RecordingRenderer::Op;

constexpr double kHalfScreen = 640;
// The jump button's picture on the screen, where a cone or sign would be hidden.
constexpr double kJumpButtonLeft = 960, kJumpButtonRight = 1060;

std::string spriteName(int id) { return mv::assets().sprites.info(id).name; }

std::vector<const Call*> spritesNamed(const HeadlessGame& g, std::string_view name, bool gui) {
  std::vector<const Call*> out;
  for (const Call& c : g.renderer.calls())
    if (c.op == Op::Sprite && c.gui == gui && spriteName(c.id) == name) out.push_back(&c);
  return out;
}

mv::Instance* start(HeadlessGame& g, const char* room, double cones = 0) {
  mv::game::playLoad(g.w());
  g.state().set("conossalvados", cones);
  g.state().set("mensajefaltanconos", 0);
  EXPECT_TRUE(g.w().startRoom(room));
  return g.w().first("miravela_intro_play");
}

// Half the width of an instance's picture.
double halfWidth(const mv::Instance* i) { return mv::spriteInfo(i->sprite)->width / 2.0; }

TEST(StoryBeach, ThePalmsStandOnTheSandInFrontOfTheSea) {
  HeadlessGame g;
  ASSERT_TRUE(g.w().startRoom("room_intro"));
  mv::Instance* sea = g.w().first("intro_agua");
  ASSERT_NE(sea, nullptr);
  double seaBottom = sea->y + mv::spriteInfo(sea->sprite)->height;
  auto palms = g.w().all("intro_decorado");
  ASSERT_FALSE(palms.empty()) << "the beach has palms";
  for (mv::Instance* p : palms) {
    EXPECT_LT(p->depth, sea->depth) << "drawn in front of the wave strips";
    EXPECT_GE(p->y, seaBottom) << "its feet on the sand, below the strips";
  }
  mv::Instance* backdrop = g.w().first("fondo01");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_NE(spriteName(backdrop->sprite), "spr_back01") << "the fields' beach, with palms behind the strips";
}

TEST(StoryBeach, ACompleteCaptionShowsTheEPromptBeforeTheTouchButtonComes) {
  HeadlessGame g;
  ASSERT_TRUE(g.w().startRoom("room_intro"));
  g.run(5);
  EXPECT_TRUE(spritesNamed(g, "spr_boton_e", false).empty()) << "not while the caption is typed";
  g.run(30);  // the first caption is complete, the flash still fading
  ASSERT_FALSE(g.w().exists("gui_boton_e"));
  auto prompts = spritesNamed(g, "spr_boton_e", false);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_LT(prompts[0]->y, 100) << "beside the caption at the top";
  g.tapKey(mv::key::E);
  g.run(1);
  EXPECT_TRUE(spritesNamed(g, "spr_boton_e", false).empty()) << "the next caption is being typed";
}

// The guide cone's figure is the white cone of the boat and of its face box, with its eyes.
TEST(GuideCone, ItsFigureIsTheWhiteConeWithEyes) {
  for (const char* room : {"room_campo01", "room_campo_entrada"}) {
    SCOPED_TRACE(room);
    HeadlessGame g;
    start(g, room, 20);
    ASSERT_NE(g.w().first("intro_cono"), nullptr);
    g.run(1);
    auto body = spritesNamed(g, "spr_intro_cono", false);
    auto eyes = spritesNamed(g, "spr_intro_cono_ojos", false);
    mv::Instance* figure = g.w().first("intro_cono");
    auto at = [&](const std::vector<const Call*>& calls) {
      return std::count_if(calls.begin(), calls.end(), [&](const Call* c) {
        return c->x == figure->x - g.w().view.x && c->y == figure->y - g.w().view.y;
      });
    };
    EXPECT_EQ(at(body), 1);
    EXPECT_EQ(at(eyes), 1);
    for (const Call* c : body) {
      if (c->x == figure->x - g.w().view.x) {
        EXPECT_EQ(c->color, mv::kWhite) << "untinted";
      }
    }
  }
}

struct FieldCase {
  const char* room;
  double cones;
};
constexpr FieldCase kFields[] = {{"room_campo01", 0}, {"room_campo02", 10}};

// The cone nearest her start is the first thing to reach: ahead of her, on her first screen,
// clear of the jump button, and nearer than any other by a clear margin.
TEST(Fields, TheFirstConeIsPlainlyTheFirstThingToReach) {
  constexpr double kClearMargin = 100;
  for (const FieldCase& f : kFields) {
    SCOPED_TRACE(f.room);
    HeadlessGame g;
    mv::Instance* h = start(g, f.room, f.cones);
    ASSERT_NE(h, nullptr);
    auto cones = g.w().all("intro_cono_salvar");
    ASSERT_GE(cones.size(), 2u);
    std::sort(cones.begin(), cones.end(),
              [&](auto* a, auto* b) { return std::abs(a->x - h->x) < std::abs(b->x - h->x); });
    mv::Instance* first = cones[0];
    EXPECT_GT(first->x, h->x) << "ahead of her, the way she faces";
    double onScreen = first->x - (h->x - kHalfScreen);  // the view starts at the room's left end
    EXPECT_LT(onScreen + halfWidth(first), kJumpButtonLeft) << "in view, not under the jump button";
    EXPECT_GT(std::abs(cones[1]->x - h->x) - std::abs(first->x - h->x), kClearMargin);
  }
}

// The second field is a course of its own, a little harder: no cone where the first field has
// one, and it climbs higher.
TEST(Fields, TheSecondFieldIsACourseOfItsOwnAndClimbsHigher) {
  std::set<double> firstSpots;
  double highest[2] = {1e9, 1e9};
  for (int i = 0; i < 2; ++i) {
    HeadlessGame g;
    start(g, kFields[i].room, kFields[i].cones);
    for (mv::Instance* c : g.w().all("intro_cono_salvar")) {
      highest[i] = std::min(highest[i], c->y);
      if (i == 0) {
        firstSpots.insert(c->x);
      } else {
        EXPECT_EQ(firstSpots.count(c->x), 0u) << "a cone at x " << c->x << " as in the first field";
      }
    }
  }
  EXPECT_LT(highest[1], highest[0] - 64) << "its highest cone stands at least a tile higher";
}

TEST(CitySite, TheSignIsInViewFromHerStartAndNamesThePlace) {
  HeadlessGame g;
  mv::Instance* h = start(g, "room_campo_entrada", 20);
  mv::Instance* sign = g.w().first("intro_cartelciudad");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(sign, nullptr);
  double onScreen = sign->x - (h->x - kHalfScreen);
  EXPECT_LT(onScreen + halfWidth(sign), kJumpButtonLeft) << "in view, not under the jump button";
  EXPECT_GT(sign->x, h->x);
  EXPECT_NE(spriteName(sign->sprite), "spr_intro_cartel") << "that sign reads SALIDA, the fields' way out";
}

}  // namespace

namespace {

struct Box {
  double left, top, right, bottom;
  bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// What an instance shows on the screen (its box where its picture has one, or the whole
// picture frame): room instances through the view, interface ones as they stand.
Box onScreen(HeadlessGame& g, const mv::Instance* i, bool gui = false, bool frame = false) {
  const mv::SpriteInfo* s = mv::spriteInfo(i->sprite);
  Box b = s->hasBox && !frame ? Box{s->boxLeft, s->boxTop, s->boxRight, s->boxBottom} : Box{0, 0, 1.0 * s->width, 1.0 * s->height};
  double x = i->x - s->originX - (gui ? 0 : g.w().view.x), y = i->y - s->originY - (gui ? 0 : g.w().view.y);
  return {x + b.left, y + b.top, x + b.right, y + b.bottom};
}

constexpr const char* kSigns[] = {"intro_cartel01", "intro_cartel02"};
constexpr const char* kHudButtons[] = {"gui_boton_e", "gui_boton_s", "gui_boton_d", "gui_boton_a"};
constexpr double kScreenWidth = 1280;

}  // namespace

// At the room's right end the view is clamped: the SALIDA sign, and the heroine anywhere she
// stands touching it, are clear of every action button; at the right wall she is wholly on screen.
TEST(Fields, TheWayOutAndWhereSheUsesItAreClearOfTheButtons) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kFields[i].room);
    HeadlessGame g;
    mv::Instance* h = start(g, kFields[i].room, kFields[i].cones);
    mv::Instance* sign = g.w().first(kSigns[i]);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(sign, nullptr);
    mv::game::makeHudSet(g.w(), mv::game::HudSet::Level);  // every action button at its place
    const mv::SpriteInfo* hs = mv::spriteInfo(h->sprite);
    const mv::SpriteInfo* ss = mv::spriteInfo(sign->sprite);
    double reach = (ss->boxRight - ss->boxLeft) / 2 + (hs->boxRight - hs->boxLeft) / 2 - 1;
    for (double dx : {-reach, 0.0, reach}) {
      SCOPED_TRACE(dx);
      h->x = sign->x + dx;
      g.run(60);  // the view catches up with her
      if (dx >= 0) ASSERT_EQ(g.w().view.x + kScreenWidth, g.w().roomWidth()) << "the view is clamped at the room's end";
      Box signBox = onScreen(g, sign), her = onScreen(g, h);
      for (const char* kind : kHudButtons) {
        const mv::Instance* b = g.w().first(kind);
        ASSERT_NE(b, nullptr) << kind;
        EXPECT_FALSE(signBox.meets(onScreen(g, b, true))) << "the sign under " << kind;
        EXPECT_FALSE(her.meets(onScreen(g, b, true))) << "she stands under " << kind;
      }
    }
    g.keyDown(mv::key::D);
    g.run(200);
    Box her = onScreen(g, h, false, true);
    EXPECT_GE(her.left, 0);
    EXPECT_LE(her.right, kScreenWidth) << "at the right wall she is cut by the screen's edge";
  }
}
