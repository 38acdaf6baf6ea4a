// Settings-style files: `[Section]` and `key=value` lines holding reals.
//
// The reader is tolerant: a missing file, section or key, or a value that is not a finite
// number, reads as the caller's default; lines it does not understand and unknown keys are
// kept as they were and written back. Numbers are written in their shortest form that reads
// back exactly.
// Storing writes a temporary file in the same folder, flushes and fsyncs it, renames it over
// the old file and fsyncs the folder: an interrupted store leaves the old or the new file whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class IniFile {
 public:
  // Parses text (a UTF-8 BOM and CRLF line ends are accepted).
  void parse(std::string_view text);
  // Reads a file; a missing or unreadable file gives an empty model. Returns whether it was read.
  bool load(const std::string& path);
  double get(std::string_view section, std::string_view key, double fallback) const;
  bool has(std::string_view section, std::string_view key) const;
  // Replaces the key's value (adding section and key at the end when absent).
  void set(std::string_view section, std::string_view key, double value);
  std::string serialize() const;
  // The safe store described above. Returns false when the file could not be stored
  // (the old file is then left whole).
  bool store(const std::string& path) const;

 private:
  struct Line {
    std::string key;  // empty for lines that are not key=value (kept verbatim in `raw`)
    std::string raw;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    bool repeated = false;  // a later header of a section met before
  };
  Section* findSection(std::string_view name);
  const Section* findSection(std::string_view name) const;
  std::vector<Section> sections_;  // sections_[0] holds the lines before any header (name "")
};

// Low-level file steps of the safe store, replaceable so tests can fail each step.
struct FileOps {
  std::function<bool(const std::string& dir)> makeDirs;  // mkdir -p of the file's folder (may be empty)
  std::function<bool(const std::string& path, std::string_view data)> writeTemp;  // create+write
  std::function<bool(const std::string& path)> syncFile;
  std::function<bool(const std::string& from, const std::string& to)> rename;
  std::function<bool(const std::string& dir)> syncDir;
  static FileOps real();
};
bool storeFileSafely(const std::string& path, std::string_view data, const FileOps& ops = FileOps::real());

// The saved game as the game uses it: open, read or write keys, close. The model is read
// from disk at the first open and kept in memory; close stores the whole file when
// something was written since open, creating the save folder when it is missing.
// The game's save folder: $XDG_DATA_HOME/miravela, else ~/.local/share/miravela.
std::string defaultSaveDir();

class SaveFile {
 public:
  explicit SaveFile(std::string path = "") : path_(std::move(path)) {}
  void setPath(std::string path);
  const std::string& path() const { return path_; }
  void open();
  double read(std::string_view section, std::string_view key, double fallback);
  void write(std::string_view section, std::string_view key, double value);
  void close();
  // Number of stores done (for tests).
  int stores() const { return stores_; }
  const IniFile& model() const { return ini_; }

 private:
  std::string path_;
  IniFile ini_;
  bool loaded_ = false;
  bool dirty_ = false;
  int stores_ = 0;
};

}  // namespace mv
