#include "engine/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mv {

namespace {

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
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

IniFile::Section* IniFile::findSection(std::string_view name) {
  for (auto& s : sections_)
    if (s.name == name && !s.repeated) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
  for (auto& s : sections_)
    if (s.name == name && !s.repeated) return &s;
  return nullptr;
}

void IniFile::parse(std::string_view text) {
  sections_.clear();
  sections_.push_back({"", {}});
  while (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view t = trim(line);
    if (t.empty() && pos > text.size()) break;
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      std::string name(trim(t.substr(1, t.size() - 2)));
      // A repeated header keeps its lines as they are; reads and writes go to the first.
      bool repeated = findSection(name) != nullptr;
      sections_.push_back({name, {}, repeated});
      continue;
    }
    Line l;
    l.raw = std::string(line);
    size_t eq = t.find('=');
    if (eq != std::string_view::npos && t.front() != ';' && t.front() != '#') l.key = std::string(trim(t.substr(0, eq)));
    sections_.back().lines.push_back(std::move(l));
  }
}

bool IniFile::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    parse("");
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  parse(ss.str());
  return true;
}

bool IniFile::has(std::string_view section, std::string_view key) const {
  double v;
  const Section* s = key.empty() ? nullptr : findSection(section);
  if (!s) return false;
  for (const auto& l : s->lines)
    if (l.key == key) {
      size_t eq = l.raw.find('=');
      return parseNumber(std::string_view(l.raw).substr(eq + 1), &v);
    }
  return false;
}

double IniFile::get(std::string_view section, std::string_view key, double fallback) const {
  const Section* s = key.empty() ? nullptr : findSection(section);
  if (!s) return fallback;
  for (const auto& l : s->lines)
    if (l.key == key) {  // the first of duplicate keys counts
      double v;
      size_t eq = l.raw.find('=');
      return parseNumber(std::string_view(l.raw).substr(eq + 1), &v) ? v : fallback;
    }
  return fallback;
}

void IniFile::set(std::string_view section, std::string_view key, double value) {
  if (key.empty()) return;
  if (sections_.empty()) sections_.push_back({"", {}});
  Section* s = findSection(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  std::string raw = std::string(key) + "=" + formatNumber(value);
  for (auto& l : s->lines)
    if (l.key == key) {
      l.raw = raw;
      return;
    }
  // Insert after the last key line so blank trailing lines stay at the end.
  auto it = s->lines.end();
  while (it != s->lines.begin() && trim((it - 1)->raw).empty()) --it;
  s->lines.insert(it, Line{std::string(key), raw});
}

std::string IniFile::serialize() const {
  std::string out;
  for (const auto& s : sections_) {
    if (&s != &sections_.front()) out += "[" + s.name + "]\n";
    for (const auto& l : s.lines) out += l.raw + "\n";
  }
  return out;
}

bool IniFile::store(const std::string& path) const { return storeFileSafely(path, serialize()); }

FileOps FileOps::real() {
  FileOps ops;
  ops.writeTemp = [](const std::string& path, std::string_view data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(fd);
        return false;
      }
      done += size_t(n);
    }
    return ::close(fd) == 0;
  };
  ops.syncFile = [](const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

bool storeFileSafely(const std::string& path, std::string_view data, const FileOps& ops) {
  std::string dir = ".";
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  std::string tmp = path + ".tmp";
  if (ops.makeDirs && !ops.makeDirs(dir)) return false;
  if (!ops.writeTemp(tmp, data) || !ops.syncFile(tmp)) {
    std::remove(tmp.c_str());
    return false;
  }
  if (!ops.rename(tmp, path)) {
    std::remove(tmp.c_str());
    return false;
  }
  ops.syncDir(dir);
  return true;
}

std::string defaultSaveDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/miravela";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/miravela";
  return "miravela";
}

void SaveFile::setPath(std::string path) {
  path_ = std::move(path);
  loaded_ = false;
  dirty_ = false;
}

void SaveFile::open() {
  if (!loaded_) {
    ini_.load(path_);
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
  dirty_ = false;
  if (ini_.store(path_)) ++stores_;
}

}  // namespace mv
