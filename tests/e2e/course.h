// The stages of the game's course, played with the on-screen controls. Each stage starts
// where the one before it ends and checks what a player would see on the way.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/autoplay_bot.h"
#include "e2e/player.h"
#include "game/core/state.h"

namespace e2e {

constexpr int kLaunchFrames = 20;   // the launcher opens the menu after one frame
constexpr int kMenuLook = 30;       // the player looks at the menu before tapping Play
constexpr int kFadeFrames = 400;    // enough for any of the game's fades
constexpr int kReachFields = 400;   // frames to get to a tutorial cone before giving it up
constexpr int kReachLevel = 3000;   // frames to get to a cone or the sign in a level
constexpr int kBoxLook = 4;         // frames a player reads a box before closing it

// The living instance of `kind` nearest the heroine, leaving out `skip`.
inline mv::Instance* nearest(Player& p, const char* kind, const std::set<uint64_t>& skip = {}) {
  mv::Instance* h = p.w().first("miravela_intro_play");
  if (!h) h = p.w().first("miravela");
  mv::Instance* best = nullptr;
  for (mv::Instance* i : p.w().all(kind))
    if (!skip.count(i->id()) && (!best || std::abs(i->x - h->x) < std::abs(best->x - h->x))) best = i;
  return best;
}

// Start-up to the main menu, and a tap on Play; the next room has begun.
inline void launchAndPlay(Player& p) {
  p.launch();
  ASSERT_TRUE(p.untilRoom("room_menu_principal", kLaunchFrames));
  p.frames(kMenuLook);
  p.tap(kPlayX, kPlayY);
  ASSERT_NE(p.room(), "room_menu_principal") << "Play routes to a room";
}

// The opening story with the E button: captions, boat, twelve conversation steps, portal, fade.
inline void playStory(Player& p) {
  ASSERT_EQ(p.room(), "room_intro");
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 200)) << "E shows once the flash has gone";
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") >= 1; }, 60, 20)) << "five captions";
  ASSERT_TRUE(p.until([&] { return p.st("fase_intro") == 2; }, kFadeFrames)) << "the boat sails in";
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") == 14; }, 20, 5)) << "twelve steps";
  ASSERT_TRUE(p.untilRoom("room_campo01", kFadeFrames));
  EXPECT_EQ(p.saved("General", "tutorialprogreso"), 1);
  EXPECT_EQ(p.st("conossalvados"), 0);
}

// The first field's arrival conversation, up to the heroine's controls.
inline void playArrival(Player& p) {
  ASSERT_EQ(p.room(), "room_campo01");
  ASSERT_TRUE(p.until([&] { return p.st("fase_intro") == 2; }, 200));
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") >= 12; }, 20, 5)) << "ten boxes";
}

// A tutorial field: rescues cones with E until `target` are counted, closing each thank-you
// box, then reads the exit sign. Cones she cannot get to are left.
inline void playField(Player& p, const char* sign, double target) {
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_s"); }, 2000)) << "the field's controls come";
  std::set<uint64_t> givenUp;
  while (p.st("conossalvados") < target) {
    mv::Instance* cone = nearest(p, "intro_cono_salvar", givenUp);
    ASSERT_NE(cone, nullptr) << "no reachable cone left at " << p.st("conossalvados") << " rescued";
    double before = p.st("conossalvados");
    if (!p.reach("miravela_intro_play", cone, kReachFields)) {
      givenUp.insert(cone->id());
      continue;
    }
    p.tapE();
    ASSERT_EQ(p.st("conossalvados"), before + 1);
    ASSERT_EQ(p.st("mensajesalvado"), 1) << "the thank-you box opens";
    EXPECT_FALSE(p.has("gui_boton_s")) << "a box leaves only E";
    p.frames(kBoxLook);
    p.tapE();
    ASSERT_EQ(p.st("mensajesalvado"), 0);
    ASSERT_TRUE(p.has("gui_boton_s")) << "closing the box brings the controls back";
  }
  ASSERT_TRUE(p.reach("miravela_intro_play", p.w().first(sign), 2000)) << "the exit sign";
  p.tapE();
  EXPECT_EQ(p.st("siguienteroom"), 1);
}

inline void playFirstField(Player& p) {
  playField(p, "intro_cartel01", 10);
  ASSERT_TRUE(p.untilRoom("room_campo02", kFadeFrames));
  EXPECT_EQ(p.saved("General", "tutorialprogreso"), 2);
  EXPECT_EQ(p.st("conossalvados"), 10) << "the count carries over";
}

inline void playSecondField(Player& p) {
  ASSERT_EQ(p.room(), "room_campo02");
  playField(p, "intro_cartel02", 20);
  ASSERT_TRUE(p.untilRoom("room_campo_entrada", kFadeFrames));
  EXPECT_EQ(p.saved("General", "tutorialprogreso"), 3);
}

// The city site: the sign opens the last conversation, which ends in the city.
inline void playCitySite(Player& p) {
  ASSERT_EQ(p.room(), "room_campo_entrada");
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_s"); }, 200));
  ASSERT_TRUE(p.reach("miravela_intro_play", p.w().first("intro_cartelciudad"), 600));
  ASSERT_TRUE(p.tapEUntil([&] { return p.st("fase_intro") == 10; }, 20, 5));
  ASSERT_TRUE(p.untilRoom("room_ciudad", kFadeFrames));
  EXPECT_EQ(p.saved("General", "tutorialacabado"), 1);
}

// The city's HUD comes after the title card.
inline void waitForCityHud(Player& p) {
  ASSERT_EQ(p.room(), "room_ciudad");
  ASSERT_TRUE(p.until([&] { return p.has("gui_perfil"); }, 200)) << "the city HUD";
}

// The portrait opens the character screens.
inline void openProfileFromCity(Player& p) {
  waitForCityHud(p);
  if (p.keyboard()) {
    p.key(mv::key::P);
  } else {
    ASSERT_TRUE(p.tapGuiKind("gui_perfil"));
  }
  ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  EXPECT_EQ(p.st("xmapa"), 640);
  EXPECT_EQ(p.st("ymapa"), 728);
}

// Every tab from the profile, and back by the profile tab.
inline void visitEveryTab(Player& p) {
  for (const char* tab : {"boton_vidaescudo", "boton_poder", "boton_reliquias", "boton_artefactos",
                          "boton_estadisticas", "boton_trofeos", "boton_ajustes"}) {
    SCOPED_TRACE(tab);
    std::string target = std::string("room_") + (tab + 6);
    ASSERT_TRUE(p.tapRoomKind(tab));
    ASSERT_TRUE(p.untilRoom(target, 3));
    p.frames(5);
    ASSERT_TRUE(p.tapRoomKind("boton_perfil"));
    ASSERT_TRUE(p.untilRoom("room_perfil", 3));
  }
}

inline void openMapFromProfile(Player& p) {
  ASSERT_TRUE(p.tapRoomKind("boton_abrirmapa"));
  ASSERT_TRUE(p.untilRoom("room_mapa", 3));
  p.frames(5);
}

// On the map with nothing selected: a tap on node `n`, then the travel button.
inline void travelToLevel(Player& p, int n, const std::string& room) {
  ASSERT_EQ(p.room(), "room_mapa");
  std::string node = "mapa_nivel" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n);
  ASSERT_TRUE(p.has(node.c_str()));
  p.centreMapOn(p.w().first(node));
  ASSERT_TRUE(p.tapRoomKind(node.c_str()));
  ASSERT_EQ(p.st("mapaseleccionado"), n);
  ASSERT_TRUE(p.until([&] { return p.has("mapa_gui_viajar"); }, 3));
  if (p.keyboard()) {
    p.key(mv::key::Z);
  } else {
    ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  }
  ASSERT_TRUE(p.untilRoom(room, 3));
}

// On the map with a level's panel open: the travel button.
inline void travelToLevelFromPanel(Player& p, const std::string& room) {
  ASSERT_TRUE(p.has("mapa_gui_viajar"));
  ASSERT_TRUE(p.tapGuiKind("mapa_gui_viajar"));
  ASSERT_TRUE(p.untilRoom(room, 3));
}

// A cone level: every cone, then the exit sign, back to the map.
inline void winConeLevel(Player& p) {
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100)) << "the HUD comes after the fade-in";
  while (mv::Instance* cone = nearest(p, "niveles_cono")) {
    ASSERT_TRUE(p.reach("miravela", cone, kReachLevel)) << "cone at " << cone->x << "," << cone->y;
    p.tapE();
    ASSERT_EQ(p.st("mensajesalvado"), 1);
    p.frames(kBoxLook);
    p.tapE();
  }
  EXPECT_EQ(p.st("conossalvados"), p.st("conosporsalvar"));
  ASSERT_TRUE(p.reach("miravela", p.w().first("niveles_cartel"), kReachLevel));
  p.tapE();
  EXPECT_EQ(p.st("misioncompletada"), 2);
  ASSERT_TRUE(p.untilRoom("room_mapa", 20));
}

// Every value that the saved game keeps, as the game holds it now (the track number is read
// at start-up but never written back, so it is left out).
inline std::map<std::string, double> progress(Player& p) {
  std::map<std::string, double> out;
  for (const mv::game::SavedValue& v : mv::game::savedValues())
    if (v.key != "cancionactual") out[v.key] = mv::game::persistent(p.w().state, v.key);
  return out;
}

// The values of `before` that the game holds differently now, as "key before -> now".
inline std::vector<std::string> changedProgress(const std::map<std::string, double>& before, Player& p) {
  std::vector<std::string> out;
  for (const auto& [key, now] : progress(p)) {
    auto it = before.find(key);
    if (it != before.end() && it->second != now)
      out.push_back(key + " " + std::to_string(it->second) + " -> " + std::to_string(now));
  }
  return out;
}

constexpr const char* kEnemyKinds[] = {"zombie01", "zombie_especial", "gato01", "gato_especial",
                                       "explorador01", "explorador_especial", "ninja01", "ninja_especial"};

inline mv::Instance* nearestEnemy(Player& p) {
  mv::Instance* h = p.w().first("miravela");
  mv::Instance* best = nullptr;
  for (const char* k : kEnemyKinds)
    for (mv::Instance* e : p.w().all(k))
      if (e->y > p.w().roomHeight()) continue;  // fell through a gap: out of sight for good
      else if (!best || std::hypot(e->x - h->x, e->y - h->y) < std::hypot(best->x - h->x, best->y - h->y)) best = e;
  return best;
}

// Fights with the shoot button: goes near the nearest enemy, faces it and shoots, until no
// enemy is left or `max` frames pass.
inline bool shootEveryEnemy(Player& p, int max) {
  constexpr double kRange = 350, kSameHeight = 100;  // a zombie a step above her is in the line of fire
  for (int i = 0; i < max; ++i) {
    if (p.st("muerte") != 0) return false;
    mv::Instance* e = nearestEnemy(p);
    if (!e) return true;
    auto* h = dynamic_cast<mv::game::Miravela*>(p.w().first("miravela"));
    if (!h) return false;
    double dx = e->x - h->x;
    if (std::abs(dx) > kRange || std::abs(e->y - h->y) > kSameHeight) {
      p.reach("miravela", e, 10);
      continue;
    }
    int dir = dx > 0 ? 1 : -1;
    if (h->facing() != dir) {
      p.hold(dir);
      p.frames(1);
      p.hold(0);
    }
    p.tapControl(kShootX, kShootY);
  }
  return nearestEnemy(p) == nullptr;
}

// Whether a pit lies between the heroine and `target`.
inline bool pitAhead(Player& p, const mv::Instance* target) {
  const mv::Instance* h = p.w().first("miravela");
  return h && target && p.pitBetween(h->x, target->x);
}

// A level of the later road: played by touch as above, and where the player's steering
// cannot find its way (a pit ahead, or lost in a generated room), handed to the content
// bot, which follows the route the generator recorded beside the room. With `botAtPits`,
// the bot also takes over before a pit that lies between her and the next goal (the
// zone-1 rooms climb across pits, which the touch steering does not).
inline void winLevel(Player& p, const std::string& room, bool botAtPits = false) {
  auto walkable = [&](const mv::Instance* target) { return !botAtPits || !pitAhead(p, target); };
  constexpr int kBotFrames = 60 * 60 * 3;
  ASSERT_TRUE(p.until([&] { return p.has("gui_boton_e"); }, 100)) << "the HUD comes after the fade-in";
  bool byTouch = true;
  // Gold: every coin, taken on touch.
  for (int tries = 0; byTouch && tries < 100; ++tries) {
    mv::Instance* coin = nearest(p, "moneda");
    if (!coin) break;
    byTouch = walkable(coin) && p.reach("miravela", coin, kReachLevel);
    p.frames(1);
  }
  // Cones: each one and its box, then the sign.
  while (byTouch) {
    mv::Instance* cone = nearest(p, "niveles_cono");
    if (!cone) break;
    if (!walkable(cone) || !p.reach("miravela", cone, kReachLevel)) {
      byTouch = false;
      break;
    }
    p.tapE();
    p.frames(kBoxLook);
    p.tapE();
  }
  if (byTouch && p.has("niveles_cartel")) {
    byTouch = p.reach("miravela", p.w().first("niveles_cartel"), kReachLevel);
    if (byTouch) p.tapE();
  }
  if (byTouch && p.untilRoom("room_mapa", 20)) return;
  std::printf("[ e2e ] %s: the player's steering lost its way; the content bot plays on\n", room.c_str());
  content::Bot bot(p.game());
  ASSERT_TRUE(bot.playLevel(room, kBotFrames)) << bot.failure;
}

// The new game up to the city, as one stage.
inline void newGameToCity(Player& p) {
  launchAndPlay(p);
  playStory(p);
  playArrival(p);
  playFirstField(p);
  playSecondField(p);
  playCitySite(p);
}

}  // namespace e2e
