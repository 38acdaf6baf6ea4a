// The view, background layers and drawing order; the headless audio's frame clock.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine_probe.h"
#include "support/headless_game.h"

namespace {

using enginetest::eventLog;
using enginetest::makeProbe;
using enginetest::Probe;

// The view is 1280 x 720, so centring puts its corner at the target minus (640, 360), and clamping
// keeps that corner within 0..1280 by 0..720 in this room.
TEST(View, FollowsItsTargetClampedToTheRoomAndCanChangeTarget) {
  mvtest::HeadlessGame g;
  mv::RoomData room = enginetest::emptyRoom();  // 2560 x 1440
  room.followKind = "t_mover";
  room.instances.push_back({"t_mover", 1500, 900});
  g.w().startRoom(room);
  // Checked before any frame runs, so startRoom itself must place the view: (860, 540).
  EXPECT_EQ(g.w().view.x, 1500 - 640);  // already in place when the room starts
  EXPECT_EQ(g.w().view.y, 900 - 360);
  auto* hero = static_cast<Probe*>(g.w().first("t_mover"));
  // Centring would give (-540, 4640); each axis is clamped on its own, to 0 and 720.
  hero->x = 100;  // near the corner: clamped
  hero->y = 5000;
  g.run(1);
  EXPECT_EQ(g.w().view.x, 0);
  EXPECT_EQ(g.w().view.y, 1440 - 720);
  Probe* cone = makeProbe(g.w(), "t_probe", "cone", 1800, 700);
  // The explicit target wins over the room's followKind, although the hero still exists. Neither
  // axis reaches a limit here.
  g.w().viewFollow(cone);
  g.run(1);
  EXPECT_EQ(g.w().view.x, 1800 - 640);
  EXPECT_EQ(g.w().view.y, 700 - 360);
  g.w().viewFix(99999, -5);
  g.run(1);
  EXPECT_EQ(g.w().view.x, 2560 - 1280);
  EXPECT_EQ(g.w().view.y, 0);
  // Drawing goes through the view: a sprite at room (1500, 100) is drawn at screen (220, 100).
  Probe* thing = makeProbe(g.w(), "t_block", "thing", 1500, 100);
  // The fixed view still holds at (1280, 0), so room x 1500 becomes screen x 220.
  g.run(1);
  const auto& calls = g.renderer.calls();
  auto it = std::find_if(calls.begin(), calls.end(), [](const auto& c) {
    return c.op == mv::RecordingRenderer::Op::Sprite && c.id == mv::spriteId("spr_test_block");
  });
  ASSERT_NE(it, calls.end());
  EXPECT_EQ(it->x, 220);
  EXPECT_EQ(it->y, 100);
  (void)thing;
}

// With no instance of the kind, the view rests at 0 and the room keeps looking for one. The late
// instance moves it to 1160, below the limit of 1280.
TEST(View, AFollowedKindIsPickedUpAgainWhenItReturns) {
  mvtest::HeadlessGame g;
  mv::RoomData room = enginetest::emptyRoom();
  room.followKind = "t_mover";
  g.w().startRoom(room);
  g.run(1);
  EXPECT_EQ(g.w().view.x, 0);
  makeProbe(g.w(), "t_mover", "late", 1800, 1000);  // made later by a controller
  g.run(1);
  EXPECT_EQ(g.w().view.x, 1800 - 640);
}

// The drawing events of all visible instances come before the first interface event, and both
// passes run from larger depth to smaller. The hidden instance logs neither.
TEST(Drawing, LargerDepthFirstAndTheInterfaceLayerLast) {
  mvtest::HeadlessGame g;
  g.w().startRoom(enginetest::emptyRoom());
  Probe* front = makeProbe(g.w(), "t_probe", "front");
  front->depth = -10;
  Probe* back = makeProbe(g.w(), "t_probe", "back");
  back->depth = 100;
  Probe* hidden = makeProbe(g.w(), "t_probe", "hidden");
  hidden->visible = false;
  makeProbe(g.w(), "t_probe", "middle");
  eventLog().clear();
  g.run(1);
  std::vector<std::string> draws;
  for (const auto& e : eventLog())
    if (e.find(":draw") != std::string::npos || e.find(":gui") != std::string::npos) draws.push_back(e);
  EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "middle:draw", "front:draw", "back:gui", "middle:gui",
                                             "front:gui"}));
}

TEST(Drawing, LayersTileAcrossTheViewWithTheirAlpha) {
  mvtest::HeadlessGame g;
  mv::RoomData room = enginetest::emptyRoom();
  mv::BackgroundLayer tiled;
  tiled.sprite = mv::spriteId("spr_test_block");  // 32 px wide
  tiled.x = 10;
  tiled.y = 50;
  tiled.tileX = true;
  tiled.alpha = 0.5;
  room.layers.push_back(tiled);
  g.w().startRoom(room);
  g.w().viewFix(100, 0);
  g.run(1);
  int n = 0;
  // Extremes start outside any screen position, so a layer that draws nothing fails the edge
  // checks below.
  double minX = 1e9, maxX = -1e9;
  for (const auto& c : g.renderer.calls())
    if (c.op == mv::RecordingRenderer::Op::Sprite) {
      ++n;
      EXPECT_EQ(c.alpha, 0.5);
      EXPECT_EQ(c.y, 50);
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
    }
  EXPECT_LE(minX, 0);           // the first tile covers the left edge
  EXPECT_GT(minX, -32);
  EXPECT_GE(maxX + 32, 1280);   // the last one the right edge
  // Tiles 32 px apart from minX to maxX number the gaps plus one, so a missing or doubled tile
  // changes n. From -26 to 1254, for example, there would be 41.
  EXPECT_EQ(n, int((maxX - minX) / 32) + 1);
}

TEST(HeadlessAudio, ASoundOfLengthLPlaysFor30LFramesAndSeeks) {
  mvtest::HeadlessGame g;
  g.w().startRoom(enginetest::emptyRoom());
  int snd = -1;
  // A second or more of length keeps the later seek to len - 0.5 inside the sound.
  for (int i = 0; i < mv::assets().sounds.count(); ++i)
    if (mv::assets().sounds.info(i).length >= 1) {
      snd = i;
      break;
    }
  if (snd < 0) GTEST_SKIP() << "no sound of a second or more in the manifest";
  double len = g.audio.length(snd);
  // A partial frame counts as a whole one; the small subtraction stops rounding error in len * 30
  // from adding an extra frame.
  int frames = int(std::ceil(len * 30 - 1e-9));
  g.audio.play(snd);
  g.run(frames - 1);
  EXPECT_TRUE(g.audio.playing(snd));
  g.run(1);
  EXPECT_FALSE(g.audio.playing(snd));
  g.audio.playFrom(snd, len - 0.5);  // half a second left: 15 frames
  g.run(14);
  EXPECT_TRUE(g.audio.playing(snd));
  g.run(1);
  EXPECT_FALSE(g.audio.playing(snd));
  // A sound played through an emitter also counts as playing, and freeing the emitter stops it at
  // once, with no frame run between.
  int e = g.audio.emitterCreate();
  g.audio.emitterPlay(e, snd);
  EXPECT_TRUE(g.audio.playing(snd));
  g.audio.emitterFree(e);
  EXPECT_FALSE(g.audio.playing(snd));
  EXPECT_EQ(g.audio.emitterCount(), 0);
}

}  // namespace
