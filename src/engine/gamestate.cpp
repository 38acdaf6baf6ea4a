/*
 * Keeps named reals in an ordered map whose transparent comparator takes a string_view without
 * building a string; set() builds one only for a new name, and the map's order makes sorted() a
 * plain copy.
 */
#include "engine/gamestate.h"

namespace mv {

double GameState::get(std::string_view name, double fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

void GameState::set(std::string_view name, double value) {
  auto it = values_.find(name);
  if (it == values_.end()) values_.emplace(std::string(name), value);
  else it->second = value;
}

bool GameState::has(std::string_view name) const { return values_.find(name) != values_.end(); }

void GameState::erase(std::string_view name) {
  auto it = values_.find(name);
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::pair<std::string, double>> GameState::sorted() const {
  return {values_.begin(), values_.end()};
}

}  // namespace mv
