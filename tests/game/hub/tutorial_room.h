// A tutorial room entered as Play enters it, with the tutorial heroine at hand.
#pragma once

#include <gtest/gtest.h>

#include "game/core/state.h"
#include "support/headless_game.h"

namespace mvtest {

struct TutorialRoom : ::testing::Test {
  HeadlessGame g;
  void enter(const char* room, double cones) {
    mv::game::playLoad(g.w());
    g.state().set("mensajefaltanconos", 0);
    g.state().set("conossalvados", cones);
    ASSERT_TRUE(g.w().startRoom(room));
  }
  mv::Instance* heroine() { return g.w().first("miravela_intro_play"); }
  // Puts her over `target`, touching it.
  void standOn(const mv::Instance* target) {
    heroine()->x = target->x;
    heroine()->y = target->y - 24;
  }
};

}  // namespace mvtest
