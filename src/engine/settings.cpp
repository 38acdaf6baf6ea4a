/*
 * Keeps numeric settings in an editable text model and stores that model so that an interrupted
 * write cannot damage the old file. SaveFile loads an IniFile on first use, passes reads and
 * writes to it, and on close hands its whole text to SafeStore if something changed. SafeStore is
 * a state machine that storeFileSafely drives to the end. Disk access for loading and storing goes
 * through FileOps, whose real() set makes the system calls. IniFile keeps the raw text of each
 * line, so a load and store preserves comments, order and unknown lines.
 */
#include "engine/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace mv {

namespace {

// The result is a view into the caller's characters, so it lives only as long as they do.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The shortest text that reads back as the same number (locale-independent).
std::string formatNumber(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// A finite number written as the whole value (optionally in double quotes), else false.
bool parseNumber(std::string_view text, double* out) {
  text = trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = trim(text.substr(1, text.size() - 2));
  // from_chars does not accept a leading plus, so it is removed first: "+1.5" in quotes reads as
  // 1.5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so 12abc is refused; from_chars also accepts inf and nan,
  // which isfinite turns away. out is left alone on failure.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

IniFile::Section* IniFile::findSection(std::string_view name) {
  for (auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

const IniFile::Line* IniFile::findKey(std::string_view section, std::string_view key) const {
  // Comments and other lines without a key are stored with an empty key, so an empty search would
  // match them.
  if (key.empty()) return nullptr;
  for (const auto& s : sections_)
    if (s.name == section)
      for (const auto& l : s.lines)
        if (l.key == key) return &l;  // the first of duplicate keys counts
  return nullptr;
}

IniFile::Line* IniFile::findKey(std::string_view section, std::string_view key) {
  // The cast is sound because this overload runs only on a non-const IniFile, so the line found is
  // not const either.
  return const_cast<Line*>(std::as_const(*this).findKey(section, key));
}

void IniFile::parse(std::string_view text) {
  sections_.clear();
  // The nameless section must come first: lines before any header go into it, and back() below
  // relies on there being a section.
  sections_.push_back({"", {}});
  while (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Without a newline, pos goes one past the size to end the loop. For "a=1\n" (size 4) the
    // first pass leaves pos 4 and the second finds an empty rest, sets pos 5 and breaks, so no
    // blank line is added at each load and store.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view t = trim(line);
    if (t.empty() && pos > text.size()) break;
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      // A repeated header stays where it is; its keys join the section's first header.
      sections_.push_back({std::string(trim(t.substr(1, t.size() - 2))), {}});
      continue;
    }
    Line l;
    l.raw = std::string(line);
    size_t eq = t.find('=');
    // A commented-out setting such as ;a=1 gets no key, so get cannot find it and set adds a new
    // line instead of changing the comment.
    if (eq != std::string_view::npos && t.front() != ';' && t.front() != '#') l.key = std::string(trim(t.substr(0, eq)));
    sections_.back().lines.push_back(std::move(l));
  }
}

IniFile::Load IniFile::load(const std::string& path, const FileOps& ops, std::string* why) {
  std::string text;
  int err = ops.readFile(path, &text);
  if (err == 0) {
    parse(text);
    return Load::Read;
  }
  // Drops whatever an earlier load left in the model, so a failed load cannot show old values.
  parse("");
  if (err == ENOENT || err == ENOTDIR) return Load::Missing;
  if (why) *why = std::strerror(err);
  return Load::Unreadable;
}

bool IniFile::has(std::string_view section, std::string_view key) const {
  double v;
  const Line* l = findKey(section, key);
  // A line has a key only if it holds an '=', so find succeeds here; the value starts after the
  // first one.
  return l && parseNumber(std::string_view(l->raw).substr(l->raw.find('=') + 1), &v);
}

double IniFile::get(std::string_view section, std::string_view key, double fallback) const {
  double v;
  const Line* l = findKey(section, key);
  return l && parseNumber(std::string_view(l->raw).substr(l->raw.find('=') + 1), &v) ? v : fallback;
}

void IniFile::set(std::string_view section, std::string_view key, double value) {
  if (key.empty()) return;
  std::string raw = std::string(key) + "=" + formatNumber(value);
  // Changes the same line that get reads, the first of any duplicates. The line is rewritten
  // whole, so its spacing and quotes are lost: a = "2" set to 3 becomes a=3.
  if (Line* l = findKey(section, key)) {
    l->raw = raw;
    return;
  }
  // A model that was never parsed has no sections. Without this, a named section would become the
  // first one and serialize would leave out its header.
  if (sections_.empty()) sections_.push_back({"", {}});
  Section* s = findSection(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  // Insert after the last key line so blank trailing lines stay at the end.
  auto it = s->lines.end();
  while (it != s->lines.begin() && trim((it - 1)->raw).empty()) --it;
  s->lines.insert(it, Line{std::string(key), raw});
}

std::string IniFile::serialize() const {
  std::string out;
  for (const auto& s : sections_) {
    // Tested by position and not by name, because a [] header in the file also gives an empty name
    // and must be written back.
    if (&s != &sections_.front()) out += "[" + s.name + "]\n";
    for (const auto& l : s.lines) out += l.raw + "\n";
  }
  return out;
}

bool IniFile::store(const std::string& path, const FileOps& ops) const {
  return storeFileSafely(path, serialize(), ops);
}

// ---------------------------------------------------------------- the file steps

std::string tempCandidate(const std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<uint64_t> counter{0};
  // Distinct per process (pid), per call (counter) and per run (clock); the exclusive create
  // is what makes it safe, the mix only makes clashes rare.
  uint64_t h = uint64_t(::getpid()) * 0x9E3779B97F4A7C15ull ^ counter.fetch_add(1) * 0xBF58476D1CE4E5B9ull ^
               uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string name = path + ".tmp.";
  for (int i = 0; i < 6; ++i) {
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    // The size counts the closing zero of the array, so one is taken off to keep it out of names.
    name += kLetters[h % (sizeof kLetters - 1)];
  }
  return name;
}

int createTempBeside(const std::string& path, std::string* tmpName,
                     const std::function<std::string(const std::string& path)>& candidate, int attempts) {
  for (int i = 0; i < attempts; ++i) {
    std::string name = candidate(path);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      *tmpName = name;
      return fd;
    }
    if (errno != EEXIST) return -1;  // a folder that cannot take files: no name will do
  }
  return -1;
}

FileOps FileOps::real() {
  FileOps ops;
  ops.readFile = [](const std::string& path, std::string* text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char buf[16384];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Saved before close, which may overwrite errno.
        int err = errno;
        ::close(fd);
        return err;
      }
      if (n == 0) break;
      text->append(buf, size_t(n));
    }
    ::close(fd);
    return 0;
  };
  ops.createTemp = [](const std::string& path, std::string* tmpName) { return createTempBeside(path, tmpName); };
  ops.writeTemp = [](int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // write may take only part of the data, so the loop goes on from done. A result of 0 counts
      // as failure, or the loop might never end.
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  };
  ops.syncAndClose = [](int fd) {
    bool ok = ::fsync(fd) == 0;
    // close stands first so that it runs even when fsync failed; after && ok it would be skipped
    // and the descriptor leaked.
    return ::close(fd) == 0 && ok;
  };
  ops.rename = [](const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; };
  ops.makeDirs = [](const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
  };
  ops.syncDir = [](const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fsync(fd);
    ::close(fd);
    return true;
  };
  return ops;
}

SafeStore::SafeStore(std::string path, std::string data, FileOps ops)
    : path_(std::move(path)), data_(std::move(data)), ops_(std::move(ops)) {
  dir_ = ".";
  size_t slash = path_.rfind('/');
  // The temporary file shares this folder, which keeps the rename within one directory. "a/b.ini"
  // gives "a", "/b.ini" gives "/" and "b.ini" gives ".".
  if (slash != std::string::npos) dir_ = slash == 0 ? "/" : path_.substr(0, slash);
}

SafeStore::~SafeStore() {
  // Between Rename and SyncDir this still calls fail, which then finds no descriptor and no
  // temporary name, so the stored file stays.
  if (!finished()) fail();
}

// Ends the store from any step, undoing only what is recorded: fd_ while open, tmp_ while the
// temporary file exists. stored_ is not touched.
void SafeStore::fail() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  tmp_.clear();
  next_ = Done;
}

// Runs the step in next_ and moves on only if it succeeds. False means over, not failed: the last
// step also returns false after a good store, so callers must ask stored().
bool SafeStore::step() {
  switch (next_) {
    case MakeDirs:
      if (ops_.makeDirs && !ops_.makeDirs(dir_)) return fail(), false;
      next_ = CreateTemp;
      return true;
    case CreateTemp:
      fd_ = ops_.createTemp(path_, &tmp_);
      if (fd_ < 0) return fail(), false;
      next_ = WriteTemp;
      return true;
    case WriteTemp:
      if (!ops_.writeTemp(fd_, data_)) return fail(), false;
      next_ = SyncTemp;
      return true;
    case SyncTemp: {
      int fd = fd_;
      // Cleared before the call, so that fail() cannot close the descriptor a second time and hit
      // an unrelated file that was given the same number.
      fd_ = -1;  // closed by the step whatever it returns
      if (!ops_.syncAndClose(fd)) return fail(), false;
      next_ = Rename;
      return true;
    }
    case Rename:
      if (!ops_.rename(tmp_, path_)) return fail(), false;
      // The name no longer belongs to this store; cleared, it cannot be unlinked later by fail().
      tmp_.clear();
      stored_ = true;  // the new file is in place; syncing the folder only makes it durable sooner
      next_ = SyncDir;
      return true;
    case SyncDir:
      // The result is ignored because the rename has already put the new file in place.
      ops_.syncDir(dir_);
      next_ = Done;
      return false;
    case Done:
      return false;
  }
  return false;
}

bool storeFileSafely(const std::string& path, std::string_view data, const FileOps& ops) {
  SafeStore store(path, std::string(data), ops);
  while (store.step()) {
  }
  return store.stored();
}

std::string defaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would make the folder depend on the working
  // directory. With neither variable usable, the last return does depend on it.
  if (xdg && *xdg == '/') return std::string(xdg) + "/miravela";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/miravela";
  return "miravela";
}

// Writes not yet stored are forgotten: the next open, read or write loads the model again from the
// new path.
void SaveFile::setPath(std::string path) {
  path_ = std::move(path);
  loaded_ = false;
  unreadable_ = false;
  dirty_ = false;
}

void SaveFile::open() {
  // Later opens keep the model in memory, so changes made to the file by other programs are not
  // seen until setPath is called.
  if (!loaded_) {
    std::string why;
    unreadable_ = ini_.load(path_, ops_, &why) == IniFile::Load::Unreadable;
    if (unreadable_)
      std::fprintf(stderr, "miravela: cannot read the saved game %s (%s): it is kept as it is and nothing will be saved\n",
                   path_.c_str(), why.c_str());
    loaded_ = true;
  }
  dirty_ = false;
}

double SaveFile::read(std::string_view section, std::string_view key, double fallback) {
  if (!loaded_) open();
  return ini_.get(section, key, fallback);
}

void SaveFile::write(std::string_view section, std::string_view key, double value) {
  if (!loaded_) open();
  ini_.set(section, key, value);
  dirty_ = true;
}

void SaveFile::close() {
  if (!dirty_) return;
  // Cleared before the store, so a failed one is not tried again by the next close. The values
  // stay in the model and go out with the first successful store after another write.
  dirty_ = false;
  if (!unreadable_ && ini_.store(path_, ops_)) ++stores_;
}

}  // namespace mv
