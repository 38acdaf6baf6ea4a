// The fixture's own kinds, registered once for the level-play test program.
#include "level_fixture.h"

namespace {
MV_REGISTER([](mv::KindRegistry& r) { r.add<leveltest::RoomSpy>({.name = "test_room_spy"}); });
}  // namespace
