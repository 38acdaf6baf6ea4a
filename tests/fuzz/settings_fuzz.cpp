// Fuzz target of the saved game's reader: any bytes must load without a crash, read as
// finite numbers or the caller's default, and survive a write and a re-read unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/settings.h"

namespace {

constexpr double kFallback = -12345.5;

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Section and key names taken from the input itself, so the fuzzer reaches real keys.
std::string_view nameAt(std::string_view text, size_t at) {
  if (text.empty()) return "k";
  at %= text.size();
  size_t end = at;
  while (end < text.size() && end - at < 16 && text[end] != '\n' && text[end] != '=' && text[end] != ']') ++end;
  return text.substr(at, end - at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  mv::IniFile ini;
  ini.parse(text);

  // Reads give finite numbers or the default.
  for (size_t i = 0; i < 8; ++i) {
    std::string_view section = nameAt(text, i * 7919);
    std::string_view key = nameAt(text, i * 104729 + 3);
    double v = ini.get(section, key, kFallback);
    require(std::isfinite(v));
    require(ini.has(section, key) || v == kFallback);
  }

  // Writing the model and reading it back is stable.
  std::string once = ini.serialize();
  mv::IniFile again;
  again.parse(once);
  require(again.serialize() == once);

  // A written value reads back exactly, and every other key keeps its value.
  std::string section(nameAt(text, 11)), key(nameAt(text, 29));
  double value = size >= 8 ? 0 : 1.0 / 3.0;
  if (size >= 8) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i) bits = (bits << 8) | data[i];
    __builtin_memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) value = 0.1;
  }
  std::string otherSection(nameAt(text, 5)), otherKey(nameAt(text, 17));
  bool otherDiffers = otherSection != section || otherKey != key;
  double before = again.get(otherSection, otherKey, kFallback);
  again.set(section, key, value);
  mv::IniFile reread;
  reread.parse(again.serialize());
  // Names with blanks or brackets at their ends are not real keys; only check clean names.
  auto clean = [](std::string_view s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ' || s.front() == '\t' || s.back() == '\t') return false;
    for (char c : s)
      if (c == '[' || c == ']' || c == '=' || c == '\r' || c == '\n' || c == ';' || c == '#' || c == '\0' ||
          c == '\x01')
        return false;
    return true;
  };
  if (clean(section) && clean(key)) {
    require(reread.get(section, key, kFallback) == value);
    if (otherDiffers) require(reread.get(otherSection, otherKey, kFallback) == before);
  }
  return 0;
}
