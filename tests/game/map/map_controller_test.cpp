/*
 * Drives the map room through a headless game and checks the state, the save file, the posts, the
 * sounds and the drawing that result. A test fills the state first and then enters the room,
 * because entry itself posts, saves and takes the stage numbers. Level-ups, key presses, purchases
 * and control changes then happen frame by frame, so the number of frames run before a check is
 * part of what is tested. A saved value of -999 stands for a key not yet written, which is how
 * delayed saves are told from immediate ones. Table tests build a new game for each row, so posts
 * and state do not carry over.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "game/map/map_controller.h"
#include "game/map/temples.h"
#include "game/map/map_fixture.h"

namespace {

using maptest::MapTest;
using mv::game::MapaControlador;

MapaControlador* controller(mvtest::HeadlessGame& g) { return g.w().firstAs<MapaControlador>("mapa_controlador"); }

// Achievement posts read "a:id:percent". For "a:9:100" the text after the prefix is "9:100", and
// stoi stops at the colon and gives 9. The order of posting is kept, since the tests compare it.
std::vector<int> achievements(const mv::LocalServices& sv) {
  std::vector<int> out;
  for (const std::string& p : sv.posts())
    if (p.rfind("a:", 0) == 0) out.push_back(std::stoi(p.substr(2)));
  return out;
}

// Score posts are kept whole, as "s:board:value", in the order they were made. Boards 1 to 8 are
// posted in turn, so index 4 is board 5.
std::vector<std::string> scores(const mv::LocalServices& sv) {
  std::vector<std::string> out;
  for (const std::string& p : sv.posts())
    if (p.rfind("s:", 0) == 0) out.push_back(p);
  return out;
}

// ---------------------------------------------------------------- entry

TEST_F(MapTest, NewGameEntryPostsAchievementNineAndTheEightScores) {
  enter();
  EXPECT_EQ(achievements(*g.services), std::vector<int>{9});
  // Every board is posted even when its value is zero. Boards 7 and 8 start at 20 and 1 in a new
  // game.
  EXPECT_EQ(scores(*g.services), (std::vector<std::string>{"s:1:0", "s:2:0", "s:3:0", "s:4:0", "s:5:0", "s:6:0",
                                                           "s:7:20", "s:8:1"}));
  // The achievement goes out before the first score.
  EXPECT_EQ(g.services->posts().front(), "a:9:100");
}

// Each row sets only the values it names, and the expected ids are in posting order, not sorted.
// Several rows sit on a limit: 10^12 adds id 74, which one unit less does not, and an artifact at
// 9 earns nothing while one at 10 earns 141.
TEST(MapAchievements, ExactlyTheMetThresholdsInTableOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, double>> values;
    std::vector<int> expected;  // after 9
  };
  const std::vector<Case> cases = {
      {"level 69 comes between 40 and 75", {{"nivel040", 1}, {"nivel069", 1}, {"nivel075", 1}}, {11, 159, 12}},
      {"a flag other than 1 is not won", {{"nivel030", 2}}, {}},
      {"character level 30", {{"nivel", 30}}, {19, 83}},
      {"550 cones meet 550", {{"conostotales", 550}}, {25, 26, 27, 28, 29, 30, 31, 32}},
      {"30000 kills",
       {{"enemigoseliminadostotal", 30000}},
       {152, 153, 154, 155, 61, 62, 63, 64, 65, 66, 67, 68, 156}},
      {"100000 kills",
       {{"enemigoseliminadostotal", 100000}},
       {152, 153, 154, 155, 61, 62, 63, 64, 65, 66, 67, 68, 156, 69, 157, 158}},
      {"one zombie", {{"zombieseliminados", 1}}, {148}},
      {"money of 10^12", {{"dinerototal", 1e12}}, {70, 75, 76, 71, 77, 78, 72, 79, 80, 73, 81, 82, 74}},
      {"money just below 10^12", {{"dinerototal", 1e12 - 1}}, {70, 75, 76, 71, 77, 78, 72, 79, 80, 73, 81, 82}},
      {"special 1 at 100 clears", {{"nivelespecial01", 100}}, {92, 93, 94, 95, 96, 97, 98}},
      {"special 4 at 5 clears", {{"nivelespecial04", 5}}, {113, 114}},
      {"artifacts not owned or below 10", {{"artefactovida", -1}, {"artefactomelee", 9}}, {}},
      {"artifact at 10", {{"artefactoescudo", 10}}, {141}},
  };
  maptest::StandInRooms rooms;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mvtest::HeadlessGame g;
    // The values have to be in place before the room starts, because the thresholds are checked on
    // entry.
    for (auto [k, v] : c.values) g.state().set(k, v);
    g.state().set("xmapa", 640);
    g.state().set("ymapa", 728);
    ASSERT_TRUE(g.w().startRoom("room_mapa"));
    // Achievement 9 is posted on every entry, so the rows leave it out and it is put in front
    // here.
    std::vector<int> expected = {9};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(achievements(*g.services), expected);
    EXPECT_EQ(scores(*g.services).size(), 8u);
  }
}

// 5000000000 is more than 32 bits can hold (4294967295 at most), so a narrower type anywhere on
// the way would change the posted number.
TEST_F(MapTest, ScoresAreSixtyFourBitAndPersistWithTheService) {
  s().set("dinerototal", 5e9);
  s().set("nivel", 12);
  enter();
  EXPECT_EQ(scores(*g.services)[4], "s:5:5000000000");
  EXPECT_EQ(g.services->best().at(5), 5000000000LL);
  // A second service object reads the same file from scratch, which shows that the scores and
  // unlocks reached the disk and not just the first object's memory.
  mv::LocalServices reread(g.saveDir + "/services.ini");
  EXPECT_EQ(reread.best().at(5), 5000000000LL);
  EXPECT_TRUE(reread.unlocked().count(9));
  EXPECT_TRUE(reread.unlocked().count(19));
}

// A service that reports itself unavailable. Both kinds of post raise the same counter, so a
// single check for zero covers achievements and scores.
struct NoService : mv::Services {
  int posts = 0;
  bool available() const override { return false; }
  bool loggedIn() const override { return false; }
  void login() override {}
  void postAchievement(int, double) override { ++posts; }
  void postScore(int, int64_t) override { ++posts; }
  void showAchievements() override {}
  void showLeaderboards() override {}
};

TEST(MapAchievements, NothingIsPostedWhileTheServiceIsAway) {
  maptest::StandInRooms rooms;
  mv::RecordingRenderer renderer;
  mv::SilentAudio audio;
  NoService sv;
  // The world is given pointers to the renderer, audio and service above. They are declared first
  // so that they are destroyed after it.
  mv::World w(mv::Platform{&renderer, &audio, &sv}, mvtest::tempDir());
  // Level 500 is far past the level achievements, so the zero below comes from the missing service
  // and not from a lack of anything to post.
  w.state.set("nivel", 500);
  ASSERT_TRUE(w.startRoom("room_mapa"));
  EXPECT_EQ(sv.posts, 0);
}

// Entry writes statistics that were never set as 0, as ninjaseliminados shows. It also stops the
// city track but lets snd_musica_conofinal play on, and the map's own track is playing after one
// frame.
TEST_F(MapTest, EveryEntrySavesTheStatisticsAndSilencesOtherAreaMusic) {
  s().set("zombieseliminados", 7);
  s().set("balasdisparadas", 42);
  s().set("dinerototal", 123);
  g.audio.play(mv::soundId("snd_musica_ciudad"));
  g.audio.play(mv::soundId("snd_musica_conofinal"));
  enter();
  EXPECT_EQ(saved("Estadisticas", "zombieseliminados"), 7);
  EXPECT_EQ(saved("Estadisticas", "balasdisparadas"), 42);
  EXPECT_EQ(saved("Estadisticas", "dinerototal"), 123);
  EXPECT_EQ(saved("Estadisticas", "ninjaseliminados"), 0);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_musica_ciudad")));
  EXPECT_TRUE(g.audio.playing(mv::soundId("snd_musica_conofinal")));
  g.run(1);
  EXPECT_TRUE(g.audio.playing(mv::soundId("snd_musica_mapa")));
  EXPECT_EQ(s().get("cancionactual"), 7);
}

// The music setting holds back only the start of the map track. Stopping another area's track does
// not depend on it.
TEST_F(MapTest, WithMusicOffTheMapTrackStaysSilentButOthersStillStop) {
  s().set("musicaactivada", 0);
  g.audio.play(mv::soundId("snd_musica_zombies"));
  enter();
  g.run(3);
  EXPECT_FALSE(g.audio.playing(mv::soundId("snd_musica_zombies")));
  EXPECT_EQ(g.audio.started("snd_musica_mapa"), 0);
}

// The stage shown is the number of clears plus one: 99 clears give 100, and a count never set
// gives 1.
TEST_F(MapTest, StageNumbersAreTakenOnEntry) {
  s().set("nivelespecial02", 99);
  enter();
  EXPECT_EQ(controller(g)->textonivelespecial[0], 1);
  EXPECT_EQ(controller(g)->textonivelespecial[1], 100);
  EXPECT_EQ(controller(g)->x, 640);
  EXPECT_EQ(controller(g)->y, 360);
}

// ---------------------------------------------------------------- level-ups

TEST_F(MapTest, ExperienceExactlyAtItsTargetGivesNoLevelOnTheMap) {
  // Level 1 needs 5 experience, and the map asks for more than the target, so exactly 5 stays
  // unspent however many frames pass.
  s().set("expactual", 5);
  enter();
  g.run(10);
  EXPECT_EQ(s().get("nivel", 1), 1);
  EXPECT_EQ(s().get("expactual"), 5);
}

// The targets 5, 20 and 45 are 5 times the level squared. One level is taken per frame and its
// target is paid off: 71 goes to 66, 46 and then 1. Each level adds 5 skill points, so 5 becomes
// 20.
TEST_F(MapTest, ThreeLevelsOnThreeFramesAndOneSaveFiveFramesAfterTheLast) {
  s().set("nivel", 1);
  s().set("puntosdehabilidad", 5);
  s().set("expactual", 5 + 20 + 45 + 1);  // past the targets of levels 1, 2 and 3
  enter();
  g.run(1);
  EXPECT_EQ(s().get("nivel"), 2);
  g.run(1);
  EXPECT_EQ(s().get("nivel"), 3);
  g.run(1);
  EXPECT_EQ(s().get("nivel"), 4);
  EXPECT_EQ(s().get("expactual"), 1);
  EXPECT_EQ(s().get("puntosdehabilidad"), 20);
  // The levels fall on frames 1, 2 and 3, and the save comes on frame 8. Nothing is written by
  // frame 7, so each level-up starts the five-frame wait again; counted from the first one, the
  // save would have come on frame 6.
  g.run(4);
  EXPECT_EQ(saved("General", "nivel"), -999);
  g.run(1);
  EXPECT_EQ(saved("General", "nivel"), 4);
  EXPECT_EQ(saved("General", "puntosdehabilidad"), 20);
  EXPECT_EQ(saved("General", "expactual"), 1);
  // Posts carry the level from before the map's own level-ups.
  EXPECT_EQ(scores(*g.services)[7], "s:8:1");
}

TEST_F(MapTest, ALevelUpFollowedAtOnceByTravelIsStillSaved) {
  s().set("expactual", 6);
  s().set("mapaseleccionado", 1);
  enter();
  g.run(1);  // the level-up
  ASSERT_EQ(s().get("nivel"), 2);
  // Leaving the map writes the level-up that is still waiting. Without that, the level, its points
  // and the experience left over (6 - 5 = 1) would be missing from the file.
  g.tapKey(mv::key::Z);  // travel before the 5 frames are up
  EXPECT_EQ(g.w().roomName(), "room_nivel001");
  EXPECT_EQ(saved("General", "nivel"), 2);
  EXPECT_EQ(saved("General", "puntosdehabilidad"), 10);
  EXPECT_EQ(saved("General", "expactual"), 1);
}

// ---------------------------------------------------------------- travel and keys

TEST_F(MapTest, TravelSetsTheLevelsRunParametersAndEntersItsRoom) {
  s().set("nivel004", 1);
  s().set("mapaseleccionado", 5);
  // The leftover values here differ from what travel should write, so the checks below can tell a
  // value that was reset from one that was left alone.
  s().set("monedas", 9);
  s().set("dificultad", 3);
  s().set("saludactual", 1);
  s().set("muerte", 4);
  enter();
  g.run(1);
  mv::Instance* p = pointer();
  // The position is copied before the key press, because travel ends the room and the pointer
  // object goes with it.
  double px = p->x, py = p->y;
  g.tapKey(mv::key::Z);
  EXPECT_EQ(g.w().roomName(), "room_nivel005");
  EXPECT_EQ(s().get("conosporsalvar"), 2);
  EXPECT_EQ(s().get("monedas"), 9);      // the other count keeps its value
  EXPECT_EQ(s().get("dificultad"), 3);   // levels 1-30 set none
  EXPECT_EQ(s().get("misioncompletada"), 0);
  EXPECT_EQ(s().get("mapaseleccionado"), 5);
  EXPECT_EQ(s().get("xmapa"), px);
  EXPECT_EQ(s().get("ymapa"), py);
  EXPECT_EQ(s().get("saludactual"), 100);
  EXPECT_EQ(s().get("muerte"), 0);
  EXPECT_EQ(s().get("municionactual"), 6);
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
}

// A gold level sets monedas and leaves conosporsalvar at 7, the reverse of a cone level. As level
// 31 is already won, misioncompletada becomes 1 and not 0.
TEST_F(MapTest, TravelIntoAWonGoldLevelIsAReplayWithItsDifficulty) {
  s().set("nivel031", 1);
  s().set("mapaseleccionado", 31);
  s().set("conosporsalvar", 7);
  enter();
  g.tapKey(mv::key::Z);
  EXPECT_EQ(g.w().roomName(), "room_nivel031");
  EXPECT_EQ(s().get("monedas"), 2);
  EXPECT_EQ(s().get("dificultad"), 1);
  EXPECT_EQ(s().get("conosporsalvar"), 7);
  EXPECT_EQ(s().get("misioncompletada"), 1);
}

// Below 100 clears the difficulty is clears + 1, so 99 gives 100. From 100 on it is twice the
// clears, so 100 gives 200 and 150 gives 300. Travel to a special level leaves misioncompletada as
// it was.
TEST(MapTravel, SpecialLevelDifficultyByClears) {
  maptest::StandInRooms rooms;
  for (auto [clears, difficulty] : {std::pair{0.0, 1.0}, {99.0, 100.0}, {100.0, 200.0}, {150.0, 300.0}}) {
    SCOPED_TRACE(clears);
    mvtest::HeadlessGame g;
    g.state().set("nivelespecial01", clears);
    g.state().set("mapaseleccionado", 2001);
    g.state().set("misioncompletada", 2);
    g.state().set("xmapa", 640);
    g.state().set("ymapa", 728);
    ASSERT_TRUE(g.w().startRoom("room_mapa"));
    g.tapKey(mv::key::Z);
    EXPECT_EQ(g.w().roomName(), "room_especial01");
    EXPECT_EQ(g.state().get("dificultad"), difficulty);
    EXPECT_EQ(g.state().get("misioncompletada"), 2);
  }
}

// The reset of the run, the storing of the map position and the click do not depend on a
// destination. misioncompletada does, so it is still absent from the state afterwards.
TEST_F(MapTest, ZWithNothingSelectedResetsTheRunAndStaysOnTheMap) {
  s().set("saludactual", 3);
  s().set("conossalvados", 4);
  enter();
  g.tapKey(mv::key::Z);
  g.run(1);
  EXPECT_EQ(g.w().roomName(), "room_mapa");
  EXPECT_EQ(s().get("saludactual"), 100);
  EXPECT_EQ(s().get("conossalvados"), 0);
  EXPECT_EQ(s().get("xmapa"), 640);
  EXPECT_EQ(s().get("ymapa"), 728);
  EXPECT_FALSE(s().has("misioncompletada"));
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
}

TEST_F(MapTest, XClearsTheSelectionAndPOpensTheProfileKeepingIt) {
  s().set("mapaseleccionado", 12);
  s().set("xmapa", 2000);
  s().set("ymapa", 1500);
  enter();
  g.run(1);
  g.tapKey(mv::key::P);
  EXPECT_EQ(g.w().roomName(), "room_perfil");
  EXPECT_EQ(s().get("xmapa"), 2000);
  EXPECT_EQ(s().get("ymapa"), 1500);
  EXPECT_EQ(s().get("mapaseleccionado"), 12);
  enter();
  g.tapKey(mv::key::X);
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
  g.tapKey(mv::key::X);  // with nothing selected: the click only
  EXPECT_EQ(s().get("mapaseleccionado"), 0);
  // One click for P and one for each X, including the X that had nothing to clear.
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 3);
}

TEST_F(MapTest, SoundOffTravelsSilently) {
  s().set("sonidoactivado", 0);
  s().set("mapaseleccionado", 1);
  enter();
  g.tapKey(mv::key::Z);
  EXPECT_EQ(g.w().roomName(), "room_nivel001");
  EXPECT_EQ(g.audio.started("snd_boton_normal"), 0);
}

// ---------------------------------------------------------------- temples

TEST(MapTemples, PriceLadder) {
  // The cost is the cube of the artifact's level, shown in the largest fitting unit and rounded
  // down. Level 21 costs 9261 and shows 9 K$, level 99 costs 970299 and shows 970 K$, and level
  // 46416 costs just over 10^14 and shows 100 T$.
  struct Case {
    double level, figure;
    const char* unit;
  };
  const Case cases[] = {{0, 0, "$"},      {3, 27, "$"},     {9, 729, "$"},     {10, 1, "K$"},
                        {21, 9, "K$"},    {99, 970, "K$"},  {100, 1, "M$"},    {1000, 1, "B$"},
                        {10000, 1, "T$"}, {46416, 100, "T$"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto p = mv::game::templePrice(mv::game::templeCost(c.level));
    EXPECT_EQ(p.figure, c.figure);
    EXPECT_STREQ(p.unit, c.unit);
  }
}

// Level 3 costs 27, so the purchase takes all the money and still goes through. dinerototal keeps
// its 500, as spending does not touch it. The new maxsalud is 1000 + 100 x 4 = 1400, whatever
// stood there before.
TEST_F(MapTest, TemplePurchaseAtCostEqualToTheMoneySetsTheStatAndSaves) {
  s().set("nivelespecial01", 60);
  s().set("artefactovida", 3);
  s().set("maxsalud", 1234);  // set to the next level's value, not raised by a step
  s().set("dinero", 27);
  s().set("dinerototal", 500);
  s().set("mapaseleccionado", 10001);
  enter();
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Vida Base +1300"));
  for (const auto& c : g.renderer.calls())
    if (c.text == "Coste: 27$") {
      EXPECT_EQ(c.color, mv::kRed);  // equal money shows red
    }
  // The loop above checks the colour only if it meets the text, so this line makes sure the price
  // was drawn at all.
  EXPECT_TRUE(g.renderer.drewText("Coste: 27$"));
  g.tapKey(mv::key::Z);
  EXPECT_EQ(g.w().roomName(), "room_mapa");
  EXPECT_EQ(s().get("maxsalud"), 1400);
  EXPECT_EQ(s().get("artefactovida"), 4);
  EXPECT_EQ(s().get("dinero"), 0);
  EXPECT_EQ(s().get("dinerototal"), 500);
  EXPECT_EQ(s().get("mapaseleccionado"), 10001);
  // The purchase changes the state at once but the file one frame later, so the key is still
  // unwritten here.
  EXPECT_EQ(saved("Artefactos", "artefactovida"), -999);
  g.run(1);  // one frame after the purchase
  EXPECT_EQ(saved("Artefactos", "artefactovida"), 4);
  EXPECT_EQ(saved("Stats", "maxsalud"), 1400);
  EXPECT_EQ(saved("Stats", "basearma"), 20);           // all four stats are written
  EXPECT_EQ(saved("Artefactos", "artefactomelee"), -1);
  EXPECT_EQ(saved("General", "dinero"), 0);
  EXPECT_TRUE(g.renderer.drewText("Vida Base +1400"));
  EXPECT_TRUE(g.renderer.drewText("Coste: 64$"));
}

// The price at level 3 is 27, so 26 is one short. The run is reset all the same, and two frames
// are enough for the save of a purchase to have shown up if one had been made.
TEST_F(MapTest, TempleWithTooLittleMoneyChangesNothingButTheCommonSteps) {
  s().set("nivelespecial04", 50);
  s().set("artefactoescudo", 3);
  s().set("dinero", 26);
  s().set("saludactual", 1);
  s().set("mapaseleccionado", 10004);
  enter();
  g.tapKey(mv::key::Z);
  g.run(2);
  EXPECT_EQ(s().get("artefactoescudo"), 3);
  EXPECT_EQ(s().get("dinero"), 26);
  EXPECT_EQ(s().get("saludactual"), 100);
  EXPECT_EQ(saved("Artefactos", "artefactoescudo"), -999);
}

// At level 0 the price is 0 cubed, which is nothing, so the single coin is kept. Green needs more
// money than the price, and 1 against 0 is enough.
TEST_F(MapTest, FirstShieldPurchaseCostsNothingAndGreenOnceThereIsMoney) {
  s().set("nivelespecial04", 50);
  s().set("artefactoescudo", 0);
  s().set("dinero", 1);
  s().set("mapaseleccionado", 10004);
  enter();
  g.run(1);
  // This stays false if the price text is never drawn, so a missing text fails the check as well
  // as a wrong colour.
  bool green = false;
  for (const auto& c : g.renderer.calls())
    if (c.text == "Coste: 0$") green = c.color == mv::kDarkGreen;
  EXPECT_TRUE(green);
  g.tapKey(mv::key::Z);
  EXPECT_EQ(s().get("maxescudo"), 550);
  EXPECT_EQ(s().get("artefactoescudo"), 1);
  EXPECT_EQ(s().get("dinero"), 1);
}

// The purchase would be saved on the map's next frame, but the room changes first. The map's end
// has to write it, or the artifact would be lost from the file.
TEST_F(MapTest, APurchaseStillPendingWhenTheMapEndsIsWritten) {
  s().set("nivelespecial02", 50);
  s().set("artefactodistancia", 0);
  s().set("mapaseleccionado", 10002);
  enter();
  g.keyDown(mv::key::P);  // the profile and the purchase in the same frame
  g.keyDown(mv::key::Z);
  g.run(1);
  EXPECT_EQ(g.w().roomName(), "room_perfil");
  EXPECT_EQ(saved("Artefactos", "artefactodistancia"), 1);
  EXPECT_EQ(saved("Stats", "basearma"), 110);
}

// ---------------------------------------------------------------- panel and control sets

TEST_F(MapTest, PanelTextsOfALevelASpecialAndNoRow) {
  s().set("nivel001", 1);
  s().set("mapaseleccionado", 1);
  enter();
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Zona 1-01"));
  EXPECT_TRUE(g.renderer.drewText("Objetivo de la Misión"));
  EXPECT_TRUE(g.renderer.drewText("Rescatar a 2 conos.(Completado)"));
  // A cone level has no rewards heading; the special level below does.
  EXPECT_FALSE(g.renderer.drewText("Recompensas"));

  s().set("mapaseleccionado", 2001);
  s().set("nivelespecial01", 100);
  enter();
  g.run(1);
  EXPECT_TRUE(g.renderer.drewText("Antiguas Minas"));
  // After 100 clears the next stage is 101, and it carries the elite mark.
  EXPECT_TRUE(g.renderer.drewText("Superar el nivel 101 (ELITE)"));
  EXPECT_TRUE(g.renderer.drewText("Recompensas"));
  EXPECT_TRUE(g.renderer.drewText("+25% Vida   +2 PH"));

  // A selection with no row in the table still opens the panel picture, but without the texts
  // centred on x 640 and without rectangles. A selection of 0 draws no panel.
  s().set("mapaseleccionado", 777);
  enter();
  g.run(1);
  EXPECT_TRUE(g.renderer.drewSprite("spr_mapa_gui"));
  int panelTexts = 0, rects = 0;
  for (const auto& c : g.renderer.calls()) {
    if (c.op == mv::RecordingRenderer::Op::Text && c.gui && c.x == 640) ++panelTexts;
    if (c.op == mv::RecordingRenderer::Op::Rect && c.gui) ++rects;
  }
  EXPECT_EQ(panelTexts, 0);
  EXPECT_EQ(rects, 0);

  s().set("mapaseleccionado", 0);
  enter();
  g.run(1);
  EXPECT_FALSE(g.renderer.drewSprite("spr_mapa_gui"));
}

// The two control sets replace each other when the selection changes, except for the money
// counter. It is missing while the map is entered with a selection, but once made it stays through
// later selections.
TEST_F(MapTest, ControlsFollowTheSelectionAndTheMoneyCounterStays) {
  s().set("mapaseleccionado", 3);
  s().set("nivel002", 1);
  enter();
  g.run(2);
  EXPECT_EQ(g.w().count("mapa_gui_cerrar"), 1);
  EXPECT_EQ(g.w().count("mapa_gui_viajar"), 1);
  for (const char* k : {"gui_mapa_boton05", "gui_mapa_perfil", "gui_mapa_dinero", "gui_mapa_conos"})
    EXPECT_EQ(g.w().count(k), 0) << k;
  g.tapKey(mv::key::X);
  g.run(1);
  for (const char* k : {"gui_mapa_boton01", "gui_mapa_boton02", "gui_mapa_boton03", "gui_mapa_boton04",
                        "gui_mapa_boton05", "gui_mapa_boton06", "gui_mapa_boton07", "gui_mapa_boton08",
                        "gui_mapa_boton09", "gui_mapa_perfil", "gui_mapa_dinero", "gui_mapa_conos",
                        "gui_mapa_touchpad", "gui_mapa_boton052"})
    EXPECT_EQ(g.w().count(k), 1) << k;
  EXPECT_EQ(g.w().count("mapa_gui_cerrar"), 0);
  EXPECT_EQ(g.w().count("mapa_gui_viajar"), 0);
  // Selecting again: the pad, badge and cone counter go, the money counter stays.
  s().set("mapaseleccionado", 3);
  g.run(2);
  EXPECT_EQ(g.w().count("gui_mapa_dinero"), 1);
  for (const char* k : {"gui_mapa_boton05", "gui_mapa_boton01", "gui_mapa_perfil", "gui_mapa_conos",
                        "gui_mapa_touchpad", "gui_mapa_boton052"})
    EXPECT_EQ(g.w().count(k), 0) << k;
  // Only the close and travel buttons hold regions now.
  EXPECT_EQ(g.w().input.regionCount(), 2);
  s().set("mapaseleccionado", 0);
  g.run(2);
  EXPECT_EQ(g.w().count("gui_mapa_dinero"), 1);
  // Eight cells (twelve regions) and the badge.
  EXPECT_EQ(g.w().input.regionCount(), 13);
  // Leaving the map gives back all its touch regions, so none is left to take taps in the next
  // room.
  ASSERT_TRUE(g.w().startRoom("room_perfil"));
  EXPECT_EQ(g.w().input.regionCount(), 0);
}

}  // namespace

namespace {

// The open site panel lies over the map: a tap on it is the panel's own. With node 1 selected
// from the first visit's point, the castle lies under the panel's empty top-left and node 1
// under its middle; neither sees the tap (no city, no click). Once the panel is closed, the
// same castle takes a tap again.
TEST_F(MapTest, ATapOnTheOpenPanelDoesNotReachTheSitesBeneath) {
  s().set("sonidoactivado", 1);
  enter();
  g.run(1);
  // Nodes are tapped at room coordinates, while the cases below use interface points, since the
  // panel keeps its place on the screen.
  tapRoom(node(1)->x, node(1)->y);
  ASSERT_EQ(s().get("mapaseleccionado"), 1);
  g.run(1);
  // Selecting the node makes the one click. The count has to stay at 1 through the loop, so a tap
  // that reached a site beneath would show as a second click.
  ASSERT_EQ(g.audio.started("snd_boton_normal"), 1);
  struct Case {
    const char* what;
    double x, y;  // interface point
  };
  for (const Case& c : {Case{"the castle under the panel's top-left", 440, 180},
                        Case{"node 1 under the panel's middle", 640, 360}}) {
    SCOPED_TRACE(c.what);
    g.click(c.x, c.y);
    g.run(1);
    // A room change may be asked for before it is carried out, so both the pending flag and the
    // current room are checked.
    EXPECT_FALSE(g.w().roomChangePending());
    EXPECT_EQ(g.w().roomName(), "room_mapa");
    EXPECT_EQ(g.audio.started("snd_boton_normal"), 1);
    EXPECT_EQ(s().get("mapaseleccionado"), 1);
  }
  // X closes the panel, and the extra frame lets the map take that in before the castle is tapped.
  g.tapKey(mv::key::X);
  g.run(1);
  mv::Instance* castle = g.w().first("mapa_castillo");
  ASSERT_NE(castle, nullptr);
  tapRoom(castle->x, castle->y);
  // The change to the city counts whether it is still waiting or already done.
  EXPECT_TRUE(g.w().roomChangePending() || g.w().roomName() == "room_ciudad");
}

}  // namespace
