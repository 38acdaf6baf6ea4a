// The enemy template: members, contact cadence, the damage rule, hits taken, death,
// ledges, bar and emitters.
#include <cmath>
#include <vector>

#include "level_fixture.h"

namespace {

using leveltest::LevelTest;
using mv::game::Enemy;

// Enters the cone room and waits out the fade-in before each test, so enemies spawned by a test
// meet a level already in play.
class Enemies : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    enter("room_prueba_cono");
    skipFadeIn();
  }
};

// Health and damage grow with the square of the difficulty. At 12 the factor is 144, so the
// zombie's 5 and 2 become 720 and 288, and the ninja's 1 and 10 become 144 and 1440. The values
// are read with no frame run, so they must be set at creation, and the difficulty has to be in
// place before the spawn.
TEST_F(Enemies, MembersFollowTheDifficulty) {
  struct Row {
    const char* kind;
    double health, damage, speed, anticaida;
  };
  s().set("dificultad", 12);
  const Row rows[] = {
      {"zombie01", 720, 288, 4, 0},         {"zombie_especial", 720, 288, 4, 0},  {"gato01", 1152, 432, 4, 1},
      {"gato_especial", 720, 288, 4, 0},    {"explorador01", 720, 288, 7, 1},     {"explorador_especial", 720, 288, 7, 1},
      {"ninja01", 144, 1440, 7, 1},         {"ninja_especial", 144, 1440, 7, 1},
  };
  for (const Row& r : rows) {
    Enemy* e = spawnEnemy(r.kind, 2000, 1216);
    ASSERT_NE(e, nullptr) << r.kind;
    EXPECT_EQ(e->vida, r.health) << r.kind;
    EXPECT_EQ(e->dmg, r.damage) << r.kind;
    EXPECT_EQ(e->movespeed, r.speed) << r.kind;
    EXPECT_EQ(e->anticaida, r.anticaida) << r.kind;
    EXPECT_EQ(e->barravida, 80);
    EXPECT_EQ(e->dir, -1);
    // The start value varies from spawn to spawn, so only its range is checked: 100 is allowed,
    // 500 is not.
    EXPECT_GE(e->sonidocd, 100);
    EXPECT_LT(e->sonidocd, 500);
    e->destroy();
  }
  s().set("dificultad", 1);
  Enemy* z = spawnEnemy("zombie01", 2000, 1216);
  EXPECT_EQ(z->vida, 5);
  EXPECT_EQ(z->dmg, 2);
  EXPECT_EQ(z->movespeed, 3);
  Enemy* n = spawnEnemy("ninja01", 2000, 1216);
  EXPECT_EQ(n->vida, 1);
  EXPECT_EQ(n->dmg, 10);
}

// A hit leaves cddmg at 14 by the end of its frame, and it then falls by one a frame, which puts
// the next hit 15 frames later. After the hit at frame 61, nine more frames bring it to 5.
TEST_F(Enemies, ContactHitsEveryFifteenFramesWhileTouching) {
  bigShield();
  Enemy* z = spawnEnemy("zombie01", h->x, h->y);
  std::vector<int> hits;
  double last = s().get("escudoactual");
  for (int f = 1; f <= 70; ++f) {
    run(1);
    if (s().get("escudoactual") < last) hits.push_back(f);
    last = s().get("escudoactual");
  }
  EXPECT_EQ(hits, (std::vector<int>{1, 16, 31, 46, 61}));
  EXPECT_EQ(z->cddmg, 14 - (70 - 61));
}

// A hit is never split. The shield takes it if it holds at least the full damage, otherwise health
// does on the same terms, otherwise she dies. So a shield of 5 with 4 health dies to a hit of 10
// with both values untouched, while health of exactly 10 drops to 0 and she lives until the next
// hit.
TEST_F(Enemies, DamageRuleShieldFirstThenHealthThenDeath) {
  struct Case {
    double shield, health;
    int hits;
    double shieldAfter, healthAfter, muerte;
  };
  // A ninja at d = 1 hits for 10.
  const Case cases[] = {
      {10, 10, 1, 0, 10, 0}, {10, 10, 2, 0, 0, 0}, {10, 10, 3, 0, 0, 1}, {5, 4, 1, 5, 4, 1}, {25, 4, 1, 15, 4, 0},
  };
  for (const Case& c : cases) {
    // An earlier case may have left her dying, and a dying heroine is not attacked, so the state
    // is cleared before the room is entered again.
    s().set("muerte", 0);
    enter("room_prueba_cono");
    skipFadeIn();
    s().set("escudoactual", c.shield);
    s().set("saludactual", c.health);
    Enemy* n = spawnEnemy("ninja01", h->x, h->y);
    for (int i = 1; i <= c.hits; ++i) {
      // Clears the cooldown so that every frame lands a hit; otherwise the second would come only
      // 15 frames later.
      n->cddmg = 0;
      run(1);
    }
    EXPECT_EQ(s().get("escudoactual"), c.shieldAfter) << c.shield << "/" << c.health << " x" << c.hits;
    EXPECT_EQ(s().get("saludactual"), c.healthAfter) << c.shield << "/" << c.health << " x" << c.hits;
    // Death may already have moved past state 1, so a higher value passes too. That would let any
    // value through for the cases where she lives, so those are checked for exactly 0 below.
    EXPECT_GE(s().get("muerte"), c.muerte) << c.shield << "/" << c.health << " x" << c.hits;
    if (c.muerte == 0) {
      EXPECT_EQ(s().get("muerte"), 0);
    }
  }
}

// An explorer 10 to her right pushes her left and one 10 to her left pushes her right, both with
// the same lift. At the same x there is no direction away from it, so she is hit but not moved.
TEST_F(Enemies, ExplorersKnockHerBackAwayFromThemselves) {
  struct Case {
    double dx, horgrav, vergrav;
  };
  const Case cases[] = {{10, -30, -20}, {-10, 30, -20}, {0, 0, 0}};
  for (const Case& c : cases) {
    h->horgrav = h->vergrav = 0;
    bigShield();
    Enemy* e = spawnEnemy("explorador01", h->x + c.dx, h->y);
    e->dir = 0;  // stands where it is put
    run(1);
    EXPECT_EQ(e->cddmg, 14) << c.dx;
    EXPECT_EQ(h->horgrav, c.horgrav) << c.dx;
    EXPECT_EQ(h->vergrav, c.vergrav) << c.dx;
    e->destroy();
    // Lets the push play out. The next explorer is placed relative to wherever she has come to
    // rest or moved.
    run(20);
  }
}

TEST_F(Enemies, ShotRemovesItselfOnALivingEnemyAndPassesADyingOne) {
  const double ex = h->x + 400;
  Enemy* z = spawnEnemy("zombie01", ex, h->y);
  z->dir = 0;
  g.w().create("bala", ex - 40, h->y);
  run(2);
  EXPECT_EQ(g.w().count("bala"), 0);  // spent on the enemy
  EXPECT_LE(z->vida, 0);
  run(1);
  EXPECT_EQ(z->muerte, 1);
  // The hit may take health below zero for a moment, so the check before this frame allows it;
  // once death starts it reads exactly 0.
  EXPECT_EQ(z->vida, 0);
  EXPECT_EQ(s().get("zombieseliminados"), 1);
  EXPECT_EQ(s().get("enemigoseliminadostotal"), 1);
  EXPECT_EQ(s().get("expactual"), 5);
  EXPECT_EQ(z->sprite, mv::spriteId("spr_zombie01_death"));
  g.w().create("bala", ex - 40, h->y);
  run(4);
  auto* shot = g.w().first("bala");
  ASSERT_NE(shot, nullptr);  // flies on through the dying enemy
  EXPECT_GT(shot->x, ex);
  int guard = 0;
  while (g.w().exists("zombie01") && guard++ < 100) run(1);
  EXPECT_FALSE(g.w().exists("zombie01"));  // removed at the end of its death animation
  // Neither the second shot nor the removal may count the same enemy twice.
  EXPECT_EQ(s().get("zombieseliminados"), 1);
}

// The box lies on the cat for more than one frame if it is not removed, so a health loss of
// exactly one hit shows that it was spent on first contact. At difficulty 12 the cat starts with
// 1152.
TEST_F(Enemies, OneStrikeBoxHurtsOnce) {
  s().set("dificultad", 12);
  Enemy* c = spawnEnemy("gato01", h->x + 400, h->y);
  c->dir = 0;
  g.w().create("haz_melee", c->x, c->y);
  run(3);
  EXPECT_FALSE(g.w().exists("haz_melee"));
  EXPECT_EQ(c->vida, 1152 - mv::game::meleeHit(s()));
}

// A hit whose exact figure equals an enemy's health beats it: skill 13 grows a melee base of
// 50 to 115 and a gun base of 20 to 46, with nothing left over.
TEST_F(Enemies, AHitOfExactlyTheEnemysHealthBeatsIt) {
  // Both results are the base times 2.3, a factor that binary floating point cannot hold exactly.
  // Unless the damage is brought to the exact figure, a tiny remainder would fail the comparison
  // with 0.
  s().set("basemelee", 50);
  s().set("dmgmelee", 13);
  s().set("basearma", 20);
  s().set("dmgarma", 13);
  struct Case {
    const char* attack;
    double health;
  };
  for (const Case& c : {Case{"haz_melee", 115}, Case{"bala", 46}}) {
    SCOPED_TRACE(c.attack);
    Enemy* z = spawnEnemy("zombie01", h->x + 400, h->y);
    z->dir = 0;
    z->vida = c.health;
    g.w().create(c.attack, z->x, z->y);
    run(1);
    EXPECT_EQ(z->vida, 0);
    // The hit lands in one frame and the death begins in the next.
    run(1);
    EXPECT_EQ(z->muerte, 1);
    z->destroy();
    run(3);
  }
}

// Both cats count as beaten, but only the wave kind lowers the number left, so it goes from 5 to 4
// and not to 3.
TEST_F(Enemies, WaveKindsCountDownTheEnemiesLeft) {
  s().set("enemigosrestantes", 5);
  Enemy* w = spawnEnemy("gato_especial", h->x + 400, h->y);
  Enemy* l = spawnEnemy("gato01", h->x + 600, h->y);
  w->vida = 0;
  l->vida = 0;
  run(1);
  EXPECT_EQ(s().get("enemigosrestantes"), 4);
  EXPECT_EQ(s().get("gatoseliminados"), 2);
}

TEST_F(Enemies, BarColourFollowsItsFill) {
  struct Case {
    double vida;
    mv::Color colour;
  };
  // A zombie has 5 health at difficulty 1, so these are fills of 100, 50, 12.5 and 14 percent. The
  // last two lie close together on either side of the change from yellow to red.
  const Case cases[] = {{5, mv::kGreen}, {2.5, mv::kYellow}, {0.625, mv::kRed}, {0.7, mv::kYellow}};
  for (const Case& c : cases) {
    Enemy* z = spawnEnemy("zombie01", h->x + 800, h->y);
    z->vida = c.vida;
    run(1);
    const mv::RecordingRenderer::Call* fill = nullptr;  // the fill comes after the outline
    // The fill is recognised by its width, which equals barravida. The last match is kept, since
    // an outline of the same width may come first.
    for (auto& call : g.renderer.calls())
      if (call.op == mv::RecordingRenderer::Op::Rect && std::fabs(call.x2 - call.x - z->barravida) < 1e-9) fill = &call;
    ASSERT_NE(fill, nullptr) << c.vida;
    EXPECT_EQ(fill->color, c.colour) << c.vida;
    z->destroy();
  }
}

// Both start at x 300 heading left. The zombie's speed is 3 at difficulty 1, so it needs about 100
// of the 200 frames to reach the edge and has the rest to fall.
TEST_F(Enemies, LedgeKindsTurnBackAndTheOthersWalkOff) {
  mv::RoomData room;
  room.name = "room_test_ledge";
  room.width = 2000;
  room.height = 2000;
  room.instances.push_back({"suelo", 0, 1280, 8, 1});  // 512 px wide ledge
  g.w().startRoom(room);
  s().set("dificultad", 1);
  Enemy* cat = spawnEnemy("gato01", 300, 1232);
  Enemy* zombie = spawnEnemy("zombie01", 300, 1216);
  for (int i = 0; i < 200; ++i) g.run(1);
  EXPECT_LT(cat->y, 1300);  // still on the ledge
  EXPECT_GT(zombie->y, 1400);  // fell off its left end
  bool turned = false;
  // Heading right is enough proof of a turn, because enemies start with dir at -1. The cat may
  // have turned more than once already, so the loop waits for a frame in which it faces right.
  for (int i = 0; i < 300 && !turned; ++i) {
    g.run(1);
    turned = cat->dir == 1;
  }
  EXPECT_TRUE(turned);
  EXPECT_LT(cat->y, 1300);
}

// Counts are compared with the number before the spawns, as the room may hold emitters of its own.
// The one destroyed gives its emitter back at once, with no frame run, and starting another room
// frees the rest.
TEST_F(Enemies, EmittersAreFreedOnRemovalAndWhenTheRoomEnds) {
  int before = g.audio.emitterCount();
  Enemy* a = spawnEnemy("zombie01", h->x + 800, h->y);
  spawnEnemy("ninja01", h->x + 900, h->y);
  EXPECT_EQ(g.audio.emitterCount(), before + 2);
  a->destroy();
  EXPECT_EQ(g.audio.emitterCount(), before + 1);
  mv::RoomData empty;
  empty.name = "room_test_empty";
  g.w().startRoom(empty);
  EXPECT_EQ(g.audio.emitterCount(), 0);
}

// Uses the wave kind because it attacks even while a box is open, so her dying is the only thing
// that can hold it back here.
TEST_F(Enemies, NoAttackWhileTheHeroineIsDying) {
  s().set("muerte", 2);
  Enemy* z = spawnEnemy("zombie_especial", h->x, h->y);
  run(1);
  EXPECT_EQ(z->cddmg, 0);
}

}  // namespace
