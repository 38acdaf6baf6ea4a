// The game state: named global reals that outlive rooms and that entities share.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mv {

class GameState {
 public:
  // The value of `name`, or `fallback` when it has never been set.
  double get(std::string_view name, double fallback = 0) const;
  void set(std::string_view name, double value);
  void add(std::string_view name, double delta) { set(name, get(name) + delta); }
  bool has(std::string_view name) const;
  void erase(std::string_view name);
  void clear() { values_.clear(); }
  // Every value, sorted by name.
  std::vector<std::pair<std::string, double>> sorted() const;

 private:
  std::map<std::string, double, std::less<>> values_;
};

}  // namespace mv
