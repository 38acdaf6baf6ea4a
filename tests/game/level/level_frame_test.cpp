// The level frame as every controller shares it, tried on a cone and a gold level.
#include "level_fixture.h"

namespace {

using leveltest::LevelTest;

// The goal fade grows over the banner and the HUD: in every frame of it, up to the last one
// before the map, the flash and the mission-complete picture come after every HUD control's
// drawing, and the HUD is still there beneath them.
TEST_F(LevelTest, TheGoalFadeIsDrawnOverTheHud) {
  struct Case {
    const char* room;
    const char* count;  // the level's target, which is never reached here
  };
  for (const Case& c : {Case{"room_prueba_cono", "conosporsalvar"}, Case{"room_prueba_oro", "monedas"}}) {
    SCOPED_TRACE(c.room);
    s().set(c.count, 2);
    s().set("misioncompletada", 0);
    enter(c.room);
    skipFadeIn();
    s().set("misioncompletada", 2);
    const int goal = mv::spriteId("spr_misioncompletada");
    int fadeFrames = 0;
    while (askedAt < 0 && fadeFrames < 20) {
      run(1);
      ++fadeFrames;
      std::vector<size_t> hud = hudCalls();
      ASSERT_FALSE(hud.empty()) << "frame " << fadeFrames;
      const auto& calls = g.renderer.calls();
      size_t picture = calls.size();
      for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].gui && calls[i].id == goal) picture = i;
      ASSERT_LT(picture, calls.size()) << "frame " << fadeFrames;
      EXPECT_GT(picture, hud.back()) << "frame " << fadeFrames;
    }
    EXPECT_GT(askedAt, 0);
  }
}

}  // namespace
