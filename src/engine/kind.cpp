/*
 * Stores kind definitions and room hooks as they are registered, then resolves the kinds into a
 * table indexed by id. add() only queues a definition; finalize() builds kinds_ and index_ from
 * the whole queue, so find() and isA() depend on it having run. A kind added later needs another
 * finalize(), which can renumber the ids.
 */
#include "engine/kind.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets.h"
#include "engine/instance.h"

namespace mv {

KindRegistry& KindRegistry::global() {
  // Built on first use, so registrars in different source files can run in any order of static
  // initialisation.
  static KindRegistry r;
  return r;
}

void KindRegistry::add(KindSpec def) {
  defs_.push_back(std::move(def));
  finalized_ = false;
}

void KindRegistry::addRoomStart(std::string room, RoomHook hook) { roomHooks_[std::move(room)] = std::move(hook); }

void KindRegistry::finalize() {
  std::vector<KindSpec> defs = defs_;
  std::stable_sort(defs.begin(), defs.end(), [](const KindSpec& a, const KindSpec& b) { return a.name < b.name; });
  kinds_.clear();
  index_.clear();
  for (auto& s : defs) {
    if (index_.count(s.name)) {
      std::fprintf(stderr, "miravela: kind %s registered twice\n", s.name.c_str());
      continue;
    }
    KindInfo k;
    k.id = int(kinds_.size());
    k.name = s.name;
    k.sprite = s.sprite.empty() ? -1 : spriteId(s.sprite);
    if (s.mask == "none") k.mask = kMaskNone;
    else if (s.mask.empty()) k.mask = kMaskFollowSprite;
    else k.mask = spriteId(s.mask);
    k.depth = s.depth;
    k.priority = s.priority;
    k.isStatic = s.isStatic;
    k.gui = s.gui;
    k.pointer = s.pointer;
    k.onView = s.onView;
    k.make = s.make;
    index_[k.name] = k.id;
    kinds_.push_back(std::move(k));
  }
  // Parents need a second pass: a child may sort before its parent, as "a" with parent "b" does,
  // and "b" has no id until the first pass reaches it.
  for (auto& s : defs) {
    auto self = index_.find(s.name);
    if (self == index_.end() || s.parent.empty()) continue;
    int p = find(s.parent);
    if (p < 0) std::fprintf(stderr, "miravela: kind %s has unknown parent %s\n", s.name.c_str(), s.parent.c_str());
    kinds_[size_t(self->second)].parent = p;
  }
  for (auto& k : kinds_) {
    k.self_and_descendants.clear();
    for (auto& d : kinds_)
      if (isA(d.id, k.id)) k.self_and_descendants.push_back(d.id);
  }
  finalized_ = true;
}

int KindRegistry::find(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? -1 : it->second;
}

bool KindRegistry::isA(int kind, int ancestor) const {
  // A kind counts as its own ancestor. The guard ends the walk after 64 steps should the parents
  // form a cycle.
  for (int k = kind, guard = 0; k >= 0 && guard < 64; k = kinds_[size_t(k)].parent, ++guard)
    if (k == ancestor) return true;
  return false;
}

const KindRegistry::RoomHook* KindRegistry::roomStart(std::string_view room) const {
  auto it = roomHooks_.find(std::string(room));
  return it == roomHooks_.end() ? nullptr : &it->second;
}

int kindId(std::string_view name) { return KindRegistry::global().find(name); }

}  // namespace mv
