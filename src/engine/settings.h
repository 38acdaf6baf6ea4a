// Settings-style files: `[Section]` and `key=value` lines holding reals.
//
// The reader is tolerant: a missing file, section or key, or a value that is not a finite
// number, reads as the caller's default; lines it does not understand and unknown keys are
// kept as they were and written back. Numbers are written in their shortest form that reads
// back exactly.
// A file that exists but cannot be read is never replaced.
// Storing writes a temporary file of its own in the same folder, fsyncs it, renames it over
// the old file and fsyncs the folder: an interrupted store leaves the old or the new file
// whole, and so do stores of several programs at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// Low-level file steps of reading and of the safe store, replaceable so tests can fail or
// interleave each step.
struct FileOps {
  // The whole file into `text`: 0, or the errno of the failure (ENOENT: there is no file).
  std::function<int(const std::string& path, std::string* text)> readFile;
  std::function<bool(const std::string& dir)> makeDirs;  // mkdir -p of the file's folder (may be empty)
  // Creates a new file of this store's own beside `path` (never opening an existing name or
  // link) and names it in `tmpName`. Returns its descriptor, or -1.
  std::function<int(const std::string& path, std::string* tmpName)> createTemp;
  std::function<bool(int fd, std::string_view data)> writeTemp;
  std::function<bool(int fd)> syncAndClose;  // fsync, then close (the descriptor is closed either way)
  std::function<bool(const std::string& from, const std::string& to)> rename;
  std::function<bool(const std::string& dir)> syncDir;
  static FileOps real();
};

// The temporary names a store tries beside `path`, attempt by attempt: `path.tmp.XXXXXX`
// with a fresh random suffix each time.
std::string tempCandidate(const std::string& path);
// Creates `name` as a new file (O_CREAT | O_EXCL | O_NOFOLLOW): -1 when anything, a file or a
// link, is already there. Tries `attempts` candidate names before giving up.
int createTempBeside(const std::string& path, std::string* tmpName,
                     const std::function<std::string(const std::string& path)>& candidate = tempCandidate,
                     int attempts = 64);

// One safe store taken a step at a time: make the folder, create a temporary file of its own,
// write it, fsync and close it, rename it over the file, fsync the folder. A failure at any
// step removes the temporary file and leaves the old file whole. Whatever other stores run
// between the steps, the file is always some store's whole file.
class SafeStore {
 public:
  enum Step { MakeDirs, CreateTemp, WriteTemp, SyncTemp, Rename, SyncDir, Done };
  SafeStore(std::string path, std::string data, FileOps ops = FileOps::real());
  ~SafeStore();  // an unfinished store is abandoned: its temporary file is removed
  SafeStore(const SafeStore&) = delete;
  SafeStore& operator=(const SafeStore&) = delete;
  // Runs the next step. False once the store is over (stored or failed).
  bool step();
  Step next() const { return next_; }
  bool finished() const { return next_ == Done; }
  bool stored() const { return stored_; }

 private:
  void fail();
  std::string path_, dir_, data_, tmp_;
  FileOps ops_;
  int fd_ = -1;
  Step next_ = MakeDirs;
  bool stored_ = false;
};
bool storeFileSafely(const std::string& path, std::string_view data, const FileOps& ops = FileOps::real());

class IniFile {
 public:
  enum class Load { Read, Missing, Unreadable };
  // Parses text (a UTF-8 BOM and CRLF line ends are accepted).
  void parse(std::string_view text);
  // Reads a file. A missing file gives an empty model; so does one that exists and cannot be
  // read (`Unreadable`, with the reason in `why`), which the caller must then not replace.
  Load load(const std::string& path, const FileOps& ops = FileOps::real(), std::string* why = nullptr);
  double get(std::string_view section, std::string_view key, double fallback) const;
  bool has(std::string_view section, std::string_view key) const;
  // Replaces the key's value (adding section and key at the end when absent).
  void set(std::string_view section, std::string_view key, double value);
  std::string serialize() const;
  // The safe store described above. Returns false when the file could not be stored
  // (the old file is then left whole).
  bool store(const std::string& path, const FileOps& ops = FileOps::real()) const;

 private:
  struct Line {
    std::string key;  // empty for lines that are not key=value (kept verbatim in `raw`)
    std::string raw;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };
  // The first line of the key in the section, looking through a repeated section's headers
  // in file order (they make one section, as if merged into the first).
  const Line* findKey(std::string_view section, std::string_view key) const;
  Line* findKey(std::string_view section, std::string_view key);
  Section* findSection(std::string_view name);
  std::vector<Section> sections_;  // sections_[0] holds the lines before any header (name "")
};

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
  // A file that exists and could not be read at the first open: it is never replaced, and
  // stores into it fail.
  bool unreadable() const { return unreadable_; }
  void setFileOps(FileOps ops) { ops_ = std::move(ops); }

 private:
  std::string path_;
  IniFile ini_;
  FileOps ops_ = FileOps::real();
  bool loaded_ = false;
  bool unreadable_ = false;
  bool dirty_ = false;
  int stores_ = 0;
};

}  // namespace mv
