// The tavern: a building of 70-pixel tiles that grows with the cone total.
#include <array>

#include "game/hub/common.h"
#include "game/hub/tavern.h"

namespace mv::game::hub {

namespace {

// Lifts the E prompt for the finished building; the stage 0 sign uses kSignPromptDy instead.
constexpr double kPromptDy = -105;
constexpr int kTavernReply = 1;

// Stage from the cone total: the first bound the total is below.
constexpr std::array<double, 8> kStageBounds = {30, 65, 90, 120, 160, 280, 370, 395};

// Left offsets of the two annexes: 210 is three 70-pixel tiles, and the second annex starts three
// tiles after the first. Each window offset is its annex's left plus 70, so the pairs must change
// together.
constexpr double kAnnex1 = 210, kAnnex2 = 420;
constexpr double kAnnex1Window = 280, kAnnex2Window = 490;

// The stage is worked out once, in onCreate, and kept in the world state. Drawing reads it back
// from there, so a cone total that changes later does not by itself change the picture of a
// standing tavern.
class Tavern : public Instance {
 public:
  void onCreate() override { world().state.set("edificiotaberna", tavernStage(world().state.get("conostotales", 20))); }
  void onStep() override { openBuildingReply(*this, kTavernReply); }
  void onDraw() override {
    int stage = mv::toInt(world().state.get("edificiotaberna"));
    bool touched = touches(*this, cityHeroine(world()));
    BuildingPainter p{*this};
    if (stage <= 0) {
      p.pic("spr_cartel_ciudad", 0, 3);
      if (touched) p.pic("spr_boton_e", 0, kSignPromptDy);
      return;
    }
    drawBuilding(p, stage);
    if (touched) p.pic("spr_boton_e", 0, kPromptDy);
  }

 private:
  // Stages build up: each ">=" block adds to the ones before it, and the "<=" blocks hold parts
  // that a later storey replaces. Stage 5, for example, runs the blocks for 2, 3, 4 and 5 and
  // skips the low roofs. Pictures that overlap cover one another in call order.
  static void drawBuilding(const BuildingPainter& p, int stage) {
    p.mainRow(Ground, 0);
    p.mainRow(Wall, -70);
    p.pic("spr_edificio_taberna", -210, -140);
    p.pic("spr_edificio_door01", 0, 0);
    p.pic("spr_edificio_door02", 0, -70);
    // Dropped from stage 4, where the row at -140 becomes a wall.
    if (stage <= 3) {
      p.mainRow(Roof, -140);
      p.mirroredWindows("spr_edificio_ven03", -70);
      p.mirroredWindows("spr_edificio_ven05", -140);
    }
    if (stage >= 2) {
      p.annexRow(Ground, kAnnex1, 0);
      // From stage 5 a wall takes this row at -70, so the low annex roof must stop at stage 4.
      if (stage <= 4) {
        p.annexRow(Roof, kAnnex1, -70);
        p.pic("spr_edificio_ven02", kAnnex1Window, -35);
      }
    }
    if (stage >= 3) {
      p.annexRow(Ground, kAnnex2, 0);
      if (stage <= 4) {
        p.annexRow(Roof, kAnnex2, -70);
        p.pic("spr_edificio_ven02", kAnnex2Window, -35);
      }
    }
    if (stage >= 4) {
      p.mainRow(Wall, -140);
      p.mainRow(Roof, -210);
      p.mirroredWindows("spr_edificio_ven03", -70);
      p.mirroredWindows("spr_edificio_ven04", -140);
      p.mirroredWindows("spr_edificio_ven05", -210);
      p.pic("spr_edificio_ven03", 0, -140);
      p.pic("spr_edificio_ven05", 0, -210);
    }
    if (stage >= 5) {
      // Both annexes get the same pieces at the same heights; each pair carries the row's left
      // edge and its window's offset.
      for (auto [left, window] : {std::pair{kAnnex1, kAnnex1Window}, std::pair{kAnnex2, kAnnex2Window}}) {
        p.annexRow(Wall, left, -70);
        p.annexRow(Roof, left, -140);
        p.pic("spr_edificio_ven03", window, -70);
        p.pic("spr_edificio_ven05", window, -140);
      }
    }
    // Adds to stage 4 without replacing it: the roof row at -210 is still drawn, and the new rows
    // start at -280.
    if (stage >= 6) {
      p.mainRow(Wall, -280);
      p.mainRow(Wall, -350);
      p.mainRow(Roof, -420);
      p.mirroredWindows("spr_edificio_ven03", -350);
      p.mirroredWindows("spr_edificio_ven05", -420);
      p.pic("spr_edificio_ven03", 0, -350);
      p.pic("spr_edificio_ven05", 0, -420);
    }
    if (stage >= 7) {
      for (auto [left, window] : {std::pair{kAnnex1, kAnnex1Window}, std::pair{kAnnex2, kAnnex2Window}}) {
        p.annexRow(Wall, left, -210);
        p.annexRow(Roof, left, -280);
        p.pic("spr_edificio_ven02", window, -245);
      }
    }
    if (stage >= 8) {
      p.mainRow(Wall, -490);
      p.mainRow(Wall, -560);
      p.mainRow(Roof, -630);
      p.mirroredWindows("spr_edificio_ven03", -560);
      p.mirroredWindows("spr_edificio_ven05", -630);
      p.pic("spr_edificio_ven03", 0, -560);
      p.pic("spr_edificio_ven05", 0, -630);
    }
  }
};

MV_REGISTER([](KindRegistry& r) {
  r.add<Tavern>({.name = "ciudad_edificio_taberna", .mask = "spr_puerta_ciudad", .depth = 40});
});

}  // namespace

// The strict test puts a total equal to a bound in the next stage: 64 gives 1, 65 gives 2, and 395
// or more passes every bound and gives 8. The bounds must stay in ascending order, because the
// first match wins.
int tavernStage(double conostotales) {
  for (size_t i = 0; i < kStageBounds.size(); ++i)
    if (conostotales < kStageBounds[i]) return int(i);
  return int(kStageBounds.size());
}

}  // namespace mv::game::hub
