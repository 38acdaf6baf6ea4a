// The touch controls of play: direction cells, the pad with its knob and zone, the E, jump,
// shoot and strike buttons with their highlights, and the leave and end-animation buttons.
// Each control registers its touch regions when made and deletes them when it goes, and
// removes itself by the HUD state `guioculta`. While the player last used the keyboard or a
// gamepad, the pad and the four buttons are drawn faint; a touch or a click brings them back.
#include "game/hud/touch_controls.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/kind.h"
#include "engine/world.h"

namespace mv::game {

namespace {

constexpr double kRestAlpha = 0.3;
constexpr double kHeldAlpha = 1;
constexpr double kPadDepth = -100;
constexpr double kKnobDepth = -101;  // over the pad
// The share multiplies the control's current alpha at draw time, so a resting pad shows at 0.3 x
// 0.25 = 0.075 and a held one at 0.25 while keys were used last.
constexpr double kFaintShare = 0.25;  // of their alpha, while keys are played

// Removal rules by the HUD state.
constexpr int kGoneAt1Or2 = 0b110;
constexpr int kGoneAt2 = 0b100;
constexpr int kGoneAt0 = 0b001;

// The state's whole part picks one bit of the rule. With rule 0b110, state 1 gives 0b010, which
// overlaps, so the control goes; state 0 gives 0b001, so it stays. The range check comes before
// the shift, so a state below 0 or above 2 removes nothing.
bool removedAt(int rule, double guioculta) {
  int state = int(guioculta);
  return state >= 0 && state <= 2 && (rule & (1 << state)) != 0;
}

}  // namespace

double controlShare(const World& w) { return w.input.lastSource() == InputSource::Keys ? kFaintShare : 1; }

// ---------------------------------------------------------------- region controls

void RegionControl::onCreate() {
  // A centred control 64 px square at (200, 100) covers 168 to 232 across and 68 to 132 down; one
  // that is not centred starts at its own point.
  const SpriteInfo* s = spriteInfo();
  double w = s ? s->width : kFallbackSize, h = s ? s->height : kFallbackSize;
  double x1 = centred() ? x - w / 2 : x, y1 = centred() ? y - h / 2 : y;
  // The regions of one control share one rectangle, so a touch on a diagonal cell raises both of
  // its codes. The handle is kept twice: in handles_ for the release, and in the game state under
  // the region's global name.
  for (const Region& r : regions()) {
    int handle = world().input.addRegion(x1, y1, x1 + w, y1 + h, r.code);
    handles_.push_back(handle);
    world().state.set(r.global, handle);
  }
}

void RegionControl::onStep() {
  // The rule is tested in every step, so a control made while the state already matches its rule
  // goes at its first step.
  if (removedAt(removalRule(), world().state.get("guioculta"))) destroy();
}

void RegionControl::onDestroy() { releaseRegions(); }
void RegionControl::onRoomEnd() { releaseRegions(); }

// Both the destroy and the room-end events come here. Clearing the list makes a second call do
// nothing, so no handle is removed twice.
void RegionControl::releaseRegions() {
  for (int h : handles_) world().input.removeRegion(h);
  handles_.clear();
}

namespace {

// The five direction cells around the pad.
template <int Code1, int Code2 = 0>
class DirectionCell : public RegionControl {
 public:
  DirectionCell(const char* global1, const char* global2 = nullptr) {
    list_.push_back({Code1, global1});
    // A Code2 of 0 means a cell with one direction; global2 is then null and must not reach the
    // list.
    if (Code2) list_.push_back({Code2, global2});
  }
  std::vector<Region> regions() const override { return list_; }
  int removalRule() const override { return kGoneAt1Or2; }

 private:
  std::vector<Region> list_;
};

struct Left : DirectionCell<key::A> { Left() : DirectionCell("gui4_1") {} };
struct Right : DirectionCell<key::D> { Right() : DirectionCell("gui6_1") {} };
struct DownLeft : DirectionCell<key::S, key::A> { DownLeft() : DirectionCell("gui1_1", "gui1_2") {} };
struct Down : DirectionCell<key::S> { Down() : DirectionCell("gui2_1") {} };
struct DownRight : DirectionCell<key::S, key::D> { DownRight() : DirectionCell("gui3_1", "gui3_2") {} };

// The four action buttons; each makes its highlight at its point.
class ActionButton : public RegionControl {
 public:
  ActionButton(int code, const char* global, const char* highlight, int rule)
      : code_(code), global_(global), highlight_(highlight), rule_(rule) {}
  void onCreate() override {
    // The base registers the touch region, so it has to be called from this override. The button
    // keeps no link to its highlight: the highlight looks for the button's kind in its own step
    // and goes once none exists.
    RegionControl::onCreate();
    world().create(highlight_, x, y);
  }
  std::vector<Region> regions() const override { return {{code_, global_}}; }
  int removalRule() const override { return rule_; }

 private:
  int code_;
  const char* global_;
  const char* highlight_;
  int rule_;
};

// E has a narrower rule than the other three buttons: it stays at `guioculta` 1, the value the
// cone levels set when they open a conversation box, because E is also what closes that box.
struct ButtonE : ActionButton { ButtonE() : ActionButton(key::E, "guie", "gui_boton_e2", kGoneAt2) {} };
struct ButtonS : ActionButton { ButtonS() : ActionButton(key::W, "guis", "gui_boton_s2", kGoneAt1Or2) {} };
struct ButtonD : ActionButton { ButtonD() : ActionButton(key::Z, "guid", "gui_boton_d2", kGoneAt1Or2) {} };
struct ButtonA : ActionButton { ButtonA() : ActionButton(key::X, "guia", "gui_boton_a2", kGoneAt1Or2) {} };

// A button's highlight: bright while the pointer is held on its button.
class Highlight : public Instance {
 public:
  // Only the pointer is kept, so the name must outlive the highlight; the string literals passed
  // below do.
  explicit Highlight(const char* button) : button_(button) {}
  double alfa = kRestAlpha;
  // Its shape is the full-screen flash its kind is registered with.
  void onCreate() override {
    alfa = kRestAlpha;
    buttonKind_ = kindId(button_);
  }
  void onStep() override {
    // The highlight follows the first instance of its button's kind, so it relies on there being
    // one such button at a time.
    Instance* b = world().first(buttonKind_);
    if (!b) {
      destroy();
      return;
    }
    const Input& in = world().input;
    // The button is asked, not the highlight, whose own mask is a different picture. Sliding off
    // the button while still holding dims the highlight at the next step.
    alfa = in.pointerHeld() && b->containsPoint(in.pointerX(), in.pointerY()) ? kHeldAlpha : kRestAlpha;
  }
  void onDraw() override {}
  void onDrawGui() override {
    world().renderer().sprite(sprite, frame, x, y, 1, 1, 0, kWhite, alfa * controlShare(world()));
  }

 private:
  const char* button_;
  int buttonKind_ = -1;
};

struct HighlightE : Highlight { HighlightE() : Highlight("gui_boton_e") {} };
struct HighlightS : Highlight { HighlightS() : Highlight("gui_boton_s") {} };
struct HighlightD : Highlight { HighlightD() : Highlight("gui_boton_d") {} };
struct HighlightA : Highlight { HighlightA() : Highlight("gui_boton_a") {} };

// The leave button and the end-animation button share their picture.
class CloseButton : public RegionControl {
 public:
  CloseButton(int code, const char* global, int rule) : code_(code), global_(global), rule_(rule) {}
  std::vector<Region> regions() const override { return {{code_, global_}}; }
  int removalRule() const override { return rule_; }
  bool centred() const override { return true; }
  // No controlShare here: these buttons stay at full alpha while keys are played.
  void onDrawGui() override { world().renderer().sprite(sprite, 0, x, y, 1, 1, 0, kWhite, 1); }

 private:
  int code_;
  const char* global_;
  int rule_;
};

// The two rules complement each other over states 0 to 2: Leave stays only at 0, EndAnimation only
// at 1 and 2. The end-animation button therefore needs `guioculta` to have left 0 before its first
// step.
struct Leave : CloseButton { Leave() : CloseButton(key::K, "salirnivel", kGoneAt1Or2) {} };
struct EndAnimation : CloseButton { EndAnimation() : CloseButton(key::J, "saliranimacion", kGoneAt0) {} };

// The zone in which a touch steers the knob: it goes with its pad.
class Zone : public Instance {
 public:
  void onStep() override {
    static const int pad = kindId("gui_boton05");
    if (!world().exists(pad)) destroy();
  }
  // Nothing is drawn; the zone exists for its shape, which the knob tests touches against.
  void onDraw() override {}
};

}  // namespace

// ---------------------------------------------------------------- the pad and its knob

void Pad::onCreate() {
  // The pad makes its knob and its zone at its own point. Both look for the pad in their steps and
  // go without it, so removing the pad clears all three.
  world().create("gui_touchpad", x, y);
  world().create("gui_boton052", x, y);
  alfa = kRestAlpha;
}

void Pad::onStep() {
  // The pad owns no touch regions and so tests the rule itself, with the same bits as the
  // direction cells, which makes them leave at the same states.
  if (removedAt(kGoneAt1Or2, world().state.get("guioculta"))) destroy();
}

void Pad::onDrawGui() {
  static const int pic = spriteId("spr_mapa_gui_pad3");
  world().renderer().sprite(pic, 0, x, y, 1, 1, 0, kWhite, alfa * controlShare(world()));
}

double directionDegrees(double x0, double y0, double x1, double y1) {
  if (x1 == x0 && y1 == y0) return 0;
  // Screen y grows downward, so the difference is negated. From (0, 0) to (0, -10) this is
  // atan2(10, 0), or 90; to (0, 10) it gives -90, which the next line turns into 270.
  double d = std::atan2(-(y1 - y0), x1 - x0) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

void Knob::onCreate() {
  xinicial = x;
  yinicial = y;
  alfa = kRestAlpha;
}

void Knob::onStep() {
  static const int padKind = kindId("gui_boton05");
  static const int zoneKind = kindId("gui_boton052");
  // The cast gives null both when no pad exists and when the instance found is not a Pad; the knob
  // goes in either case.
  Pad* pad = dynamic_cast<Pad*>(world().first(padKind));
  if (!pad) {
    destroy();
    return;
  }
  static const int still = spriteId("spr_mapa_gui_touchpad");
  static const int turned = spriteId("spr_mapa_gui_touchpad2");
  // The mask is pinned to the still picture, so swapping `sprite` for the turned one does not
  // change the shape used by the tests below.
  mask = still;
  const Input& in = world().input;
  double tx = in.pointerX(), ty = in.pointerY();
  // placeMeeting tries the knob's whole shape at the touch point, so a touch counts as soon as the
  // knob placed there would overlap the zone. The zone is tested first: a touch that misses it is
  // ignored even over the pad.
  if (in.pointerHeld() && placeMeeting(tx, ty, zoneKind)) {
    if (placeMeeting(tx, ty, padKind)) {
      sprite = still;
      x = tx;
      y = ty;
    } else {
      // In the zone but off the pad, the knob returns to the pad's centre and shows the turned
      // picture, which the rotation below points at the touch.
      x = pad->x;
      y = pad->y;
      sprite = turned;
    }
    alfa = kHeldAlpha;
    pad->alfa = kHeldAlpha;
    // The angle is taken from the point where the knob was made. Its current position would not
    // do: while it follows the finger it equals the touch point, and the angle would be 0.
    rotation = std::round(directionDegrees(xinicial, yinicial, tx, ty));
  } else {
    rotation = 0;
    sprite = still;
    x = pad->x;
    y = pad->y;
    pad->alfa = kRestAlpha;
    alfa = kRestAlpha;
  }
}

void Knob::onDrawGui() {
  world().renderer().sprite(sprite, frame, x, y, 1, 1, rotation, kWhite, alfa * controlShare(world()));
}

// ---------------------------------------------------------------- registration

MV_REGISTER([](KindRegistry& r) {
  // These names are what create() and kindId() are given elsewhere, such as "gui_boton05" in Zone
  // and Knob and "gui_boton_e2" in ButtonE, so renaming one means changing those strings too.
  r.add<Left>({.name = "gui_boton04", .sprite = "spr_gui_celda", .gui = true});
  r.add<Right>({.name = "gui_boton06", .sprite = "spr_gui_celda", .gui = true});
  r.add<DownLeft>({.name = "gui_boton01", .sprite = "spr_gui_celda", .gui = true});
  r.add<Down>({.name = "gui_boton02", .sprite = "spr_gui_celda", .gui = true});
  r.add<DownRight>({.name = "gui_boton03", .sprite = "spr_gui_celda", .gui = true});
  r.add<Pad>({.name = "gui_boton05", .sprite = "spr_mapa_gui_pad3", .depth = kPadDepth, .gui = true});
  r.add<Zone>({.name = "gui_boton052", .sprite = "spr_mapa_gui_zona", .gui = true});
  r.add<Knob>({.name = "gui_touchpad", .sprite = "spr_mapa_gui_touchpad", .mask = "spr_mapa_gui_touchpad",
               .depth = kKnobDepth, .gui = true});
  r.add<ButtonE>({.name = "gui_boton_e", .sprite = "spr_botone", .gui = true});
  r.add<ButtonS>({.name = "gui_boton_s", .sprite = "spr_botons", .gui = true});
  r.add<ButtonD>({.name = "gui_boton_d", .sprite = "spr_botond", .gui = true});
  r.add<ButtonA>({.name = "gui_boton_a", .sprite = "spr_botona", .gui = true});
  r.add<HighlightE>({.name = "gui_boton_e2", .sprite = "spr_botone", .mask = "spr_intro_flash2", .gui = true});
  r.add<HighlightS>({.name = "gui_boton_s2", .sprite = "spr_botons", .mask = "spr_intro_flash2", .gui = true});
  r.add<HighlightD>({.name = "gui_boton_d2", .sprite = "spr_botond", .mask = "spr_intro_flash2", .gui = true});
  r.add<HighlightA>({.name = "gui_boton_a2", .sprite = "spr_botona", .mask = "spr_intro_flash2", .gui = true});
  r.add<Leave>({.name = "gui_salir", .sprite = "spr_mapa_gui_cerrar", .gui = true});
  r.add<EndAnimation>({.name = "gui_finanimacion", .sprite = "spr_mapa_gui_cerrar", .gui = true});
});

}  // namespace mv::game
