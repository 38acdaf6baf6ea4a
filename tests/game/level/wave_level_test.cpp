// Scenario tests of a wave level on the wave test room (the first wave controller).
#include "level_fixture.h"

namespace {

using leveltest::LevelTest;
using mv::game::Enemy;

// The clear count, the money and the skill points start from zero, so the amounts the tests read
// afterwards are exactly what one win paid.
class WaveLevel : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    s().set("nivelespecial01", 0);
    s().set("dinero", 0);
    s().set("puntosdehabilidad", 0);
    bigShield();
  }
  // Beats every wave enemy in the room (its death registers at its next frame update).
  void beatAll() {
    for (auto* i : g.w().all("zombie_especial")) dynamic_cast<Enemy*>(i)->vida = 0;
  }
};

// The first tick comes 119 frames after entry: 1 + 117 frames pass with no enemy and the next one
// makes it. Her x is compared with 1800 at the tick, so 1800 itself gives the left point and 1700
// the right one.
TEST_F(WaveLevel, SpawnsOnTheSideAwayFromHerEveryPeriod) {
  enter("room_prueba_oleada");  // she starts at x 1800, the threshold
  EXPECT_EQ(s().get("enemigosrestantes"), 10);
  run(1);
  EXPECT_TRUE(g.renderer.drewText("Nivel 1"));
  EXPECT_TRUE(g.renderer.drewText("Enemigos restantes: 10"));
  run(117);
  EXPECT_EQ(g.w().count("zombie_especial"), 0);
  run(1);  // frame 119
  auto first = g.w().all("zombie_especial");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->xstart, 100);  // at the threshold: the left point
  EXPECT_EQ(first[0]->ystart, 420);
  placeHeroine(1700);
  run(119);
  auto both = g.w().all("zombie_especial");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1]->xstart, 3500);
  EXPECT_EQ(both[1]->ystart, 420);
}

TEST_F(WaveLevel, CountsDownAndTheWinPaysAndSaves) {
  enter("room_prueba_oleada");
  skipFadeIn();
  // The wave is cut to its last two enemies, and each is made by hand with no life left, so it
  // dies at its next update without a fight or a wait for spawns.
  s().set("enemigosrestantes", 2);
  auto* a = dynamic_cast<Enemy*>(g.w().create("zombie_especial", 600, 1216));
  a->vida = 0;
  run(1);
  EXPECT_EQ(s().get("enemigosrestantes"), 1);
  EXPECT_EQ(s().get("nivelespecial01"), 0);
  auto* b = dynamic_cast<Enemy*>(g.w().create("zombie_especial", 700, 1216));
  b->vida = 0;
  run(1);  // the enemy counts itself off; the controller acts first, so the win is next frame
  run(1);
  // The win frame is the base for the later steps: the rewards are in the state at once, the save
  // file has them two frames on, and the room change is asked for eight frames on.
  const int wonAt = frames;
  EXPECT_EQ(s().get("dinero"), 100);
  EXPECT_EQ(s().get("dinerototal"), 100);
  EXPECT_EQ(s().get("puntosdehabilidad"), 2);
  EXPECT_EQ(s().get("nivelespecial01"), 1);
  EXPECT_EQ(s().get("guioculta"), 2);
  EXPECT_EQ(mv::game::persistent(s(), "artefactovida"), -1);
  EXPECT_FALSE(saved("Especial", "nivelespecial01"));
  run(2);
  EXPECT_EQ(savedValue("Especial", "nivelespecial01"), 1);
  EXPECT_EQ(savedValue("General", "puntosdehabilidad"), 2);
  EXPECT_TRUE(saved("Artefactos", "artefactovida"));
  EXPECT_TRUE(saved("Stats", "maxsalud"));
  EXPECT_TRUE(saved("Estadisticas", "dinerototal"));
  while (askedAt < 0 && frames < wonAt + 20) run(1);
  EXPECT_EQ(askedAt, wonAt + 8);
}

// Going from 47 to 48 clears grants nothing, and 48 to 49 turns an artifact at -1 into 0 and
// raises maxsalud from 700 to 1000. Going from 49 to 50 leaves an owned artifact at 3 and maxsalud
// at 1300.
TEST_F(WaveLevel, TheFortyNinthClearGrantsTheArtifactOnce) {
  struct Case {
    double before, artifact, artifactAfter, maxsalud;
  };
  const Case cases[] = {{47, -1, -1, 700}, {48, -1, 0, 1000}, {49, 3, 3, 1300}};
  for (const Case& c : cases) {
    s().set("muerte", 0);
    s().set("nivelespecial01", c.before);
    s().set("dificultad", c.before + 1);
    s().set("artefactovida", c.artifact);
    s().set("maxsalud", 700 + (c.artifact > 0 ? 600 : 0));
    enter("room_prueba_oleada");
    // With no enemies remaining the controller takes the wave as won at its next update, so one
    // frame is enough for each case.
    s().set("enemigosrestantes", 0);
    run(1);
    EXPECT_EQ(s().get("nivelespecial01"), c.before + 1);
    EXPECT_EQ(s().get("artefactovida"), c.artifactAfter) << c.before;
    EXPECT_EQ(s().get("maxsalud"), c.maxsalud) << c.before;
  }
}

// The rows fit a size of 10 + d/2 rounded down and a period of 120 - d that never falls below 20.
// Difficulty 99 gives 59 enemies and 21 frames, and 200 gives 110 enemies and still 20 frames.
TEST_F(WaveLevel, PeriodAndSizeFollowTheDifficulty) {
  struct Case {
    double d, size;
    int period;
  };
  const Case cases[] = {{99, 59, 21}, {100, 60, 20}, {200, 110, 20}};
  for (const Case& c : cases) {
    s().set("dificultad", c.d);
    enter("room_prueba_oleada");
    EXPECT_EQ(s().get("enemigosrestantes"), c.size);
    run(c.period - 1);
    EXPECT_EQ(g.w().count("zombie_especial"), 0) << c.d;
    run(1);
    EXPECT_EQ(g.w().count("zombie_especial"), 1) << c.d;
  }
}

TEST_F(WaveLevel, DeathSavesTheSpecialGroupAndFadesToTheMap) {
  enter("room_prueba_oleada");
  skipFadeIn();
  s().set("expactual", 40);
  tap(mv::key::K);
  int guard = 0;
  while (s().get("muerte") != 4 && guard++ < 300) run(1);
  // The wait above gives up after 300 frames, so a death that never gets to 4 fails here instead
  // of hanging the program.
  ASSERT_EQ(s().get("muerte"), 4);
  const int fourAt = frames;
  run(2);
  EXPECT_EQ(savedValue("General", "expactual"), 40);
  EXPECT_EQ(savedValue("Especial", "nivelespecial01"), 0);
  while (askedAt < 0 && frames < fourAt + 20) run(1);
  EXPECT_EQ(askedAt, fourAt + 10);
  // Spawn ticks after her removal make nothing.
  int before = g.w().count("zombie_especial");
  // With a period of 119 frames, 240 frames take in two spawn ticks.
  run(240);
  EXPECT_EQ(g.w().count("zombie_especial"), before);
}

// Each of the four wave levels names its next stage with its own word, written as Spanish
// writes it ("Dimensión", with its accent).
TEST_F(WaveLevel, EachWaveLevelTitlesItsStage) {
  struct Case {
    const char* controller;
    const char* title;
  };
  for (const Case& c : {Case{"niveles_controlador_especial1", "Nivel 1"},
                        Case{"niveles_controlador_especial2", "Dimensión 1"},
                        Case{"niveles_controlador_especial3", "Nivel 1"},
                        Case{"niveles_controlador_especial4", "Oleada 1"}}) {
    SCOPED_TRACE(c.controller);
    mv::RoomData room;
    std::string error;
    ASSERT_TRUE(mv::loadRoomFile(mv::assets().roomPath("room_prueba_oleada"), &room, &error)) << error;
    // The wave room is loaded as data and its first instance is swapped for the controller under
    // test. This relies on the room file listing its controller first.
    room.instances.front().kind = c.controller;
    g.w().startRoom(room);
    run(1);
    EXPECT_TRUE(g.renderer.drewText(c.title));
  }
}

}  // namespace
