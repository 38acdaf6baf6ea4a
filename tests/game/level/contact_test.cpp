// What touches the heroine meets her contact shape, her figure as drawn, not the narrower box
// of her feet and body that floors and walls meet: coins, the exit sign, enemies and knives
// count at its edge, and not past it.
#include <functional>

#include "level_fixture.h"

namespace {

using leveltest::LevelTest;

class Contact : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    s().set("conosporsalvar", 3);
    s().set("misioncompletada", 0);
    s().set("nivel", 10);
    bigShield();
    enter("room_prueba_cono");
    skipFadeIn();
    placeHeroine(1000);
    run(2);  // standing
  }
  // Puts `i` at her height with its box's near edge `inside` px within her contact shape's
  // edge on `side` (1 ahead of her, -1 behind).
  void placeBeside(mv::Instance& i, double side, double inside) {
    i.x = h->x;
    i.y = h->y;
    mv::Box hers, its;
    ASSERT_TRUE(mv::game::heroineContactBox(*h, &hers));
    ASSERT_TRUE(i.box(&its));
    double nearEdge = side > 0 ? its.x1 : its.x2, contactEdge = side > 0 ? hers.x2 : hers.x1;
    i.x += contactEdge - side * inside - nearEdge;
  }
};

TEST_F(Contact, ThingsThatTouchHerMeetHerFigureNotHerFeet) {
  struct Case {
    const char* what;
    std::function<mv::Instance*()> make;
    std::function<bool()> touched;  // after one frame (E held for the sign)
  };
  const Case cases[] = {
      {"a coin is taken", [this] { return g.w().create("moneda", 0, 0); },
       [this] { return s().get("monedasactuales") > 0; }},
      {"the exit sign answers E", [this] { return g.w().first("niveles_cartel"); },
       [this] { return s().get("mensajefaltanconos") == 1; }},
      {"an enemy strikes",
       [this] {
         mv::game::Enemy* e = spawnEnemy("zombie01", 0, 0);
         if (e) e->movespeed = 0;
         return e;
       },
       [this] { return s().get("escudoactual") < 1e9; }},
      {"a knife hits", [this] { return g.w().create("kunai", 0, 0); },
       [this] { return s().get("escudoactual") < 1e9; }},
  };
  struct Where {
    double side, inside;
    bool touches;
  };
  // Her feet and body end 12 px inside her contact shape on either side.
  const Where wheres[] = {{1, 4, true}, {-1, 4, true}, {1, -4, false}, {-1, -4, false}};
  for (const Case& c : cases) {
    for (const Where& w : wheres) {
      SCOPED_TRACE(std::string(c.what) + (w.side > 0 ? ", ahead of her" : ", behind her") +
                   (w.touches ? ", 4 px inside her figure" : ", 4 px clear of it"));
      SetUp();
      mv::Instance* thing = c.make();
      ASSERT_NE(thing, nullptr);
      placeBeside(*thing, w.side, w.inside);
      mv::Box feetAndBody, its;
      ASSERT_TRUE(h->box(&feetAndBody));
      ASSERT_TRUE(thing->box(&its));
      ASSERT_FALSE(feetAndBody.overlaps(its)) << "touches her feet and body too";
      g.keyDown(mv::key::E);
      run(1);
      g.keyUp(mv::key::E);
      EXPECT_EQ(c.touched(), w.touches);
    }
  }
}

}  // namespace
