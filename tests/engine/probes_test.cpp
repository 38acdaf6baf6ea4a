/*
 * Registers the probe kinds that the engine tests create by name, and holds the log those probes
 * write to. The kinds share one class, Probe, and differ in priority, picture, parent and flags,
 * so a test picks a behaviour by choosing a kind. makeProbe creates an instance through the world
 * and then corrects the log, because the tag can only be set once the create event has run. The
 * test at the end checks what the registry made of these entries.
 */
#include "engine_probe.h"

#include "engine/assets.h"

namespace enginetest {

// The list is built on the first call and lives until the process ends, so entries carry over from
// test to test unless someone clears them.
std::vector<std::string>& eventLog() {
  static std::vector<std::string> log;
  return log;
}

MV_REGISTER([](mv::KindRegistry& r) {
  r.add<Probe>({.name = "t_probe"});
  r.add<Probe>({.name = "t_probe_first", .priority = -1});
  r.add<Probe>({.name = "t_probe_anim", .sprite = "spr_test_anim"});
  r.add<Probe>({.name = "t_block", .sprite = "spr_test_block", .isStatic = true});
  // Static is set on the parent, left out here and set again on the grandchild, giving a chain in
  // which the flag alternates.
  r.add<Probe>({.name = "t_block_child", .parent = "t_block", .sprite = "spr_test_block"});
  r.add<Probe>({.name = "t_block_grandchild", .parent = "t_block_child", .sprite = "spr_test_block", .isStatic = true});
  r.add<Probe>({.name = "t_mover", .sprite = "spr_test_centre"});
  r.add<Probe>({.name = "t_ghost", .sprite = "spr_test_nobox"});
  r.add<Probe>({.name = "t_button", .sprite = "spr_test_block", .pointer = true});
  r.add<Probe>({.name = "t_gui_button", .sprite = "spr_test_block", .gui = true, .pointer = true});
});

Probe* makeProbe(mv::World& w, const char* kind, const std::string& tag, double x, double y) {
  // The tag is known before the create event runs: the create event logs under "?" and is
  // relabelled here.
  size_t before = eventLog().size();
  auto* p = dynamic_cast<Probe*>(w.create(kind, x, y));
  // Null when the world gives no instance or one that is not a Probe; nothing is relabelled then.
  if (!p) return nullptr;
  p->tag = tag;
  // Starts at the entries added by this call, so earlier "?:create" entries of probes placed by a
  // room keep their label.
  for (size_t i = before; i < eventLog().size(); ++i)
    if (eventLog()[i] == "?:create") eventLog()[i] = tag + ":create";
  return p;
}

mv::RoomData emptyRoom(const std::string& name) {
  mv::RoomData r;
  r.name = name;
  r.width = 2560;
  r.height = 1440;
  return r;
}

}  // namespace enginetest

// ---------------------------------------------------------------- the kind registry

#include <gtest/gtest.h>

namespace {

TEST(KindRegistry, ResolvesParentsPicturesAndNames) {
  const mv::KindRegistry& reg = mv::KindRegistry::global();
  int block = mv::kindId("t_block"), child = mv::kindId("t_block_child"), grand = mv::kindId("t_block_grandchild");
  ASSERT_GE(block, 0);
  EXPECT_TRUE(reg.isA(grand, block));
  EXPECT_TRUE(reg.isA(grand, child));
  EXPECT_FALSE(reg.isA(block, child));
  EXPECT_EQ(mv::kindId("t_no_such_kind"), -1);
  EXPECT_EQ(reg.info(child).sprite, mv::spriteId("spr_test_block"));
  EXPECT_EQ(reg.info(mv::kindId("t_probe_first")).priority, -1);
  // Ids follow the names, whatever the link order.
  EXPECT_LT(mv::kindId("t_block"), mv::kindId("t_probe"));
}

}  // namespace
