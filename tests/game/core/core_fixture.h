// Stand-ins for pictures and sounds that the manifests may not list yet, so the start-up
// tests do not hang on the art.
#pragma once

#include <string_view>

#include "engine/assets.h"
#include "engine/kind.h"

namespace coretest {

inline void ensureSound(std::string_view name, double seconds, bool music = true) {
  if (mv::soundId(name) >= 0) return;
  mv::SoundInfo s;
  s.name = std::string(name);
  s.music = music;
  s.length = seconds;
  mv::assets().sounds.add(s);
}

// A picture with its origin at its centre and a box over all of it.
inline void ensureSprite(std::string_view name, int w, int h) {
  if (mv::spriteId(name) >= 0) return;
  mv::SpriteInfo s;
  s.name = std::string(name);
  s.width = w;
  s.height = h;
  s.originX = w / 2.0;
  s.originY = h / 2.0;
  s.hasBox = true;
  s.boxRight = w;
  s.boxBottom = h;
  mv::assets().sprites.add(s);
  mv::KindRegistry::global().finalize();  // kinds pick up their default pictures again
}

// Every picture and sound the start-up and the backdrops use.
inline void ensureStartupAssets() {
  ensureSprite("spr_boton_jugar", 300, 120);
  ensureSprite("spr_banner_menu", 800, 240);
  for (const char* s : {"spr_back01", "spr_back02", "spr_back03", "spr_back04", "spr_back05", "spr_back06",
                        "spr_back07", "spr_fondo_menu", "spr_fondo_menu2"})
    ensureSprite(s, 1280, 720);
  for (const char* s : {"snd_musica_intro", "snd_musica_desierto", "snd_musica_zombies", "snd_musica_ninjas",
                        "snd_musica_gatos", "snd_musica_gatos_especial", "snd_musica_mapa", "snd_musica_ciudad"})
    ensureSound(s, 95.5);
  ensureSound("snd_boton_normal", 0.2, false);
}

}  // namespace coretest

#include <filesystem>
#include <fstream>

#include "support/fixtures.h"

namespace coretest {

// Serves the start-up rooms from the repository and empty stand-ins for the rooms that Play
// leads to, so the tests see which room Play asked for whatever those rooms do themselves.
class StandInRooms {
 public:
  StandInRooms() : saved_(mv::assets().sourceDir) {
    std::string dir = mvtest::tempDir();
    std::filesystem::create_directories(dir + "/rooms");
    for (const char* room : {"room_lanzador", "room_menu_principal"})
      std::filesystem::copy_file(saved_ + "/rooms/" + room + ".json", dir + "/rooms/" + room + ".json");
    for (const char* room : {"room_intro", "room_campo01", "room_campo02", "room_campo_entrada", "room_ciudad"})
      std::ofstream(dir + "/rooms/" + room + ".json") << "{\"name\": \"" << room << "\", \"instances\": []}\n";
    mv::assets().sourceDir = dir;
  }
  ~StandInRooms() { mv::assets().sourceDir = saved_; }
  StandInRooms(const StandInRooms&) = delete;
  StandInRooms& operator=(const StandInRooms&) = delete;

 private:
  std::string saved_;
};

}  // namespace coretest
