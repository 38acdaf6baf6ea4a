// Asset manifests: pictures, sounds and fonts by their identifiers.
//
// The runtime and the headless tests read only the manifests (assets/sprites.json,
// assets/sounds.json, assets/fonts.json); the platform loads the built files behind them.
// One set of manifests is loaded per process, so ids are stable and may be cached.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv {

struct SpriteInfo {
  std::string name;
  int width = 0, height = 0;  // one frame
  int frames = 1;             // side by side in one strip
  double originX = 0, originY = 0;
  bool hasBox = false;        // collision box in frame pixels, [left, right) x [top, bottom)
  double boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
  double speed = 1;           // default animation speed, frames per game frame
};

struct SoundInfo {
  std::string name;
  bool music = false;  // streamed track, else a short effect
  double length = 1;   // seconds
};

struct FontInfo {
  std::string name;
  int size = 24;
  bool bold = false;
};

template <class Info>
class Bank {
 public:
  int add(Info info) {
    int id = int(items_.size());
    index_[info.name] = id;
    items_.push_back(std::move(info));
    return id;
  }
  // -1 when unknown.
  int find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? -1 : it->second;
  }
  const Info& info(int id) const { return items_[size_t(id)]; }
  bool valid(int id) const { return id >= 0 && id < int(items_.size()); }
  int count() const { return int(items_.size()); }
  void clear() { items_.clear(); index_.clear(); }

 private:
  std::vector<Info> items_;
  std::unordered_map<std::string, int> index_;
};

struct Assets {
  Bank<SpriteInfo> sprites;
  Bank<SoundInfo> sounds;
  Bank<FontInfo> fonts;
  std::string sourceDir;  // the repository's assets/ (manifests, rooms, SVG sources)
  std::string buildDir;   // built files: sprites/ID.png, sounds/ID.wav

  // Reads the three manifests from `sourceDir`. Returns false with a message when one is
  // missing or unreadable.
  bool load(const std::string& sourceDir, const std::string& buildDir, std::string* error = nullptr);
  std::string roomPath(std::string_view room) const;
};

// The process-wide assets. Loaded once at start-up (or by the test main).
Assets& assets();

// Where the game's data lies: the manifests, rooms/ and override/ (`source`) and the built
// sprites/ID.png and sounds/ID.ogg or ID.wav (`built`). An installed game keeps both in
// PREFIX/share/games/miravela, its programs in PREFIX/games; a built one in the build tree's
// assets/ folder, where the configuration links the source manifests and rooms beside the
// built files.
struct DataFolders {
  std::string source;
  std::string built;
  std::string looked;  // the folders looked in, for a message when the data is not there
};
using GetEnv = std::function<const char*(const char*)>;
// The folders for a program in `exeDir`: $MIRAVELA_DATA when set, else the first of the
// installed and the build-tree folder that exists (the installed one when neither does).
// MIRAVELA_ASSETS and MIRAVELA_BUILD_ASSETS replace either part (stand-in rooms in tests).
DataFolders findDataFolders(const std::string& exeDir, const GetEnv& env);
// The folder holding the running program ("" when unknown).
std::string executableDir();
// What is missing from the loaded folders: "" when every picture and sound of the manifests
// has its file and the rooms are there, else the first missing file and how many more.
std::string missingData(const Assets& a);
// Loads assets() from the program's data folders once. A missing or incomplete folder ends
// the process with one message naming it, and exit status 1.
void loadDefaultAssets();

int spriteId(std::string_view name);  // -1 when unknown
int soundId(std::string_view name);   // -1 when unknown
int fontId(std::string_view name);    // -1 when unknown
const SpriteInfo* spriteInfo(int id);  // nullptr for -1

}  // namespace mv
