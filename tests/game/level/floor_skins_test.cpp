// Floors dressed in an area's skin: drawn with the skin, shaped as the plain floors.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/world.h"
#include "support/headless_game.h"

namespace {

// A plain and a dressed floor of each kind, side by side; one dressed in a picture of
// another size and origin, which must not change its shape either.
constexpr const char* kRoom = R"({"name": "room_t_skins", "width": 2560, "height": 1440,
  "instances": [
    {"kind": "suelo", "x": 0, "y": 1280, "xscale": 3, "yscale": 2},
    {"kind": "suelo", "x": 320, "y": 1280, "xscale": 3, "yscale": 2, "sprite": "spr_suelo_bosque"},
    {"kind": "suelo", "x": 640, "y": 1280, "xscale": 3, "yscale": 2, "sprite": "spr_test_centre"},
    {"kind": "suelo_atravesar", "x": 0, "y": 900, "xscale": 3, "yscale": 1},
    {"kind": "suelo_atravesar", "x": 448, "y": 900, "xscale": 3, "yscale": 1, "sprite": "spr_suelo2_bosque"}]})";

struct Drawn { int picture; double x, y, xscale, yscale; };

// The room's pictures drawn with their point at room height y (the view at x = 0).
std::vector<Drawn> drawnAt(mv::World& w, const mv::RecordingRenderer& r, double y) {
  std::vector<Drawn> out;
  for (const auto& c : r.calls())
    if (c.op == mv::RecordingRenderer::Op::Sprite && !c.gui && c.y + w.view.y == y)
      out.push_back({c.id, c.x + w.view.x, c.y + w.view.y, c.xscale, c.yscale});
  return out;
}

TEST(FloorSkins, ADressedFloorIsDrawnInItsSkinWithThePlainFloorsShape) {
  mvtest::HeadlessGame g;
  mv::RoomData room;
  std::string error;
  ASSERT_TRUE(mv::parseRoomJson(kRoom, &room, &error)) << error;
  ASSERT_TRUE(g.w().startRoom(room));
  g.w().viewFix(0, 720);
  g.run(1);

  struct Case { const char* kind; const char* plain; std::vector<const char*> drawn; double y; };
  const Case cases[] = {
      {"suelo", "spr_suelo", {"spr_suelo", "spr_suelo_bosque", "spr_test_centre"}, 1280},
      {"suelo_atravesar", "spr_suelo2", {"spr_suelo2", "spr_suelo2_bosque"}, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<mv::Instance*> floors;  // of the kind itself, not its descendants
    for (mv::Instance* f : g.w().all(c.kind))
      if (f->kindName() == c.kind) floors.push_back(f);
    ASSERT_EQ(floors.size(), c.drawn.size());
    mv::Box plain;
    ASSERT_TRUE(floors[0]->box(&plain));
    auto drawn = drawnAt(g.w(), g.renderer, c.y);
    ASSERT_EQ(drawn.size(), c.drawn.size());
    for (size_t i = 0; i < floors.size(); ++i) {
      SCOPED_TRACE(c.drawn[i]);
      mv::Box b;
      ASSERT_TRUE(floors[i]->box(&b));
      double dx = floors[i]->x - floors[0]->x;
      EXPECT_EQ(b.x1 - dx, plain.x1);
      EXPECT_EQ(b.x2 - dx, plain.x2);
      EXPECT_EQ(b.y1, plain.y1);
      EXPECT_EQ(b.y2, plain.y2);
      EXPECT_EQ(drawn[i].picture, mv::spriteId(c.drawn[i]));
      EXPECT_EQ(drawn[i].x, floors[i]->x);
      EXPECT_EQ(drawn[i].xscale, floors[i]->xscale);
      EXPECT_EQ(drawn[i].yscale, floors[i]->yscale);
    }
    // The plain floor's shape is its plain picture's box, scaled.
    const mv::SpriteInfo* s = mv::spriteInfo(mv::spriteId(c.plain));
    EXPECT_EQ(plain.x2 - plain.x1, s->width * floors[0]->xscale);
    EXPECT_EQ(plain.y2 - plain.y1, s->height * floors[0]->yscale);
  }
}

TEST(FloorSkins, EveryAreaSkinHasThePlainFloorsSizeOriginAndBox) {
  for (const char* area : {"playa", "bosque", "dulce", "pantano", "desierto", "piramide", "colinas"}) {
    for (const char* plainName : {"spr_suelo", "spr_suelo2"}) {
      std::string name = std::string(plainName) + "_" + area;
      SCOPED_TRACE(name);
      const mv::SpriteInfo* skin = mv::spriteInfo(mv::spriteId(name));
      const mv::SpriteInfo* plain = mv::spriteInfo(mv::spriteId(plainName));
      ASSERT_NE(skin, nullptr);
      EXPECT_EQ(skin->width, plain->width);
      EXPECT_EQ(skin->height, plain->height);
      EXPECT_EQ(skin->frames, plain->frames);
      EXPECT_EQ(skin->originX, plain->originX);
      EXPECT_EQ(skin->originY, plain->originY);
      EXPECT_EQ(skin->hasBox, plain->hasBox);
      EXPECT_EQ(skin->boxLeft, plain->boxLeft);
      EXPECT_EQ(skin->boxTop, plain->boxTop);
      EXPECT_EQ(skin->boxRight, plain->boxRight);
      EXPECT_EQ(skin->boxBottom, plain->boxBottom);
    }
  }
}

}  // namespace
