// The desktop window's own controls: game controllers through SDL (a virtual controller
// plugged in and out while the game runs, its buttons and its left stick raising the game's
// keys in the layouts of play and the map), the fullscreen switch and the icon.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include <algorithm>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "engine/assets.h"
#include "engine/input.h"
#include "platform/platform_fixture.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using Layout = mv::sdl::Gamepads::Layout;

// Drives a virtual SDL game controller and checks which game keys it raises, then checks the
// fullscreen chords, the window's switch to desktop fullscreen and its icons. A test sets buttons
// or axes on the virtual joystick, pump() carries the resulting SDL events through applyEvent into
// the input and the pads, and the test reads held, pressed and released keys back from the input.
// A button or axis change does not reach the input until the next pump(), and a controller must be
// plugged in before its controls are set. The tests at the end need no controller: they judge
// hand-made events, hidden windows and icon files.
class SdlGamepad : public testing::Test {
 protected:
  void SetUp() override {
    mvtest::startOffscreenVideo();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Drops what is already queued, such as SDL's notices of controllers found at start, so that
    // the first pump() delivers only what the test itself causes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // The detach is pumped through while the pads are still open, and the pads close before the
    // subsystem they rely on quits.
    unplug();
    pump();
    pads.close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Plugs in a virtual controller with every standard button and axis.
  void plug() {
    SDL_VirtualJoystickDesc desc{};
    // SDL refuses a description whose version field does not match, so zeroing the struct is not
    // enough.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full standard set of axes and buttons, SDL's controller enum values serve directly
    // as the joystick's own indexes in button() and axis().
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The open handle is kept rather than the index, because device indexes shift as controllers
    // come and go.
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
  }
  void unplug() {
    // TearDown calls this for each test, also when the test never plugged in or has already
    // unplugged.
    if (!joystick_) return;
    // The instance id stays the same for as long as the device is attached; it is read before the
    // close and matched against the devices to find the current index, which detaching asks for.
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  // Lets go of a held button and presses it again, a frame each.
  void pressAgain(SDL_GameControllerButton b) {
    // Each change needs its own pump: set together, they would leave the button down as before at
    // the next update, and SDL would send no event.
    button(b, false);
    pump();
    button(b, true);
    pump();
  }
  void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  // Delivers the events as the game's loop does, then begins a frame.
  void pump() {
    // Turns the states set on the virtual joystick into queued events for the loop below.
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) mv::sdl::applyEvent(e, input, 1280, 720, &pads);
    // Comes after the events, so that pressed() and released() speak of the ones just delivered.
    input.beginFrame();
  }
  // Lists the held keys in ascending code order. Comparing the whole list also catches a key that
  // should not be down.
  std::vector<int> held() const {
    std::vector<int> out;
    for (int c = 0; c < mv::key::Count; ++c)
      if (input.held(c)) out.push_back(c);
    return out;
  }

  mv::Input input;
  mv::sdl::Gamepads pads;
  // Null while nothing is plugged in; button() and axis() need it set.
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlGamepad, ButtonsRaiseTheGamesKeysInEachLayout) {
  plug();
  pump();
  ASSERT_EQ(pads.count(), 1);
  using K = std::vector<int>;
  // keys is the full set the button may hold down; an empty one means it must raise nothing.
  struct Case {
    Layout layout;
    SDL_GameControllerButton button;
    K keys;
  } cases[] = {
      {Layout::Play, SDL_CONTROLLER_BUTTON_A, {mv::key::W}},     // jump
      {Layout::Play, SDL_CONTROLLER_BUTTON_B, {mv::key::E}},     // talk, free a cone
      {Layout::Play, SDL_CONTROLLER_BUTTON_X, {mv::key::Z}},     // shoot
      {Layout::Play, SDL_CONTROLLER_BUTTON_Y, {mv::key::X}},     // strike
      {Layout::Play, SDL_CONTROLLER_BUTTON_START, {mv::key::P}},  // character screens
      {Layout::Play, SDL_CONTROLLER_BUTTON_BACK, {mv::key::J}},   // end the closing animation
      {Layout::Play, SDL_CONTROLLER_BUTTON_DPAD_LEFT, {mv::key::A}},
      {Layout::Play, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {mv::key::D}},
      {Layout::Play, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {mv::key::S}},
      {Layout::Play, SDL_CONTROLLER_BUTTON_DPAD_UP, {}},  // no jump on up
      {Layout::Map, SDL_CONTROLLER_BUTTON_A, {mv::key::Z}},  // travel
      {Layout::Map, SDL_CONTROLLER_BUTTON_B, {mv::key::X}},  // close the panel
      {Layout::Map, SDL_CONTROLLER_BUTTON_START, {mv::key::P}},
      {Layout::Map, SDL_CONTROLLER_BUTTON_Y, {}},
      {Layout::Map, SDL_CONTROLLER_BUTTON_DPAD_LEFT, {mv::key::Left}},
      {Layout::Map, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {mv::key::Right}},
      {Layout::Map, SDL_CONTROLLER_BUTTON_DPAD_UP, {mv::key::Up}},
      {Layout::Map, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {mv::key::Down}},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.layout == Layout::Map ? "map " : "play ") +
                       SDL_GameControllerGetStringForButton(c.button);
    pads.setLayout(c.layout, input);
    button(c.button, true);
    pump();
    EXPECT_EQ(held(), c.keys) << what;
    for (int k : c.keys) EXPECT_TRUE(input.pressed(k)) << what;
    // Letting go before the next row matters: a button still down when the layout switches raises
    // nothing until it is pressed anew.
    button(c.button, false);
    pump();
    EXPECT_EQ(held(), K{}) << what;
    for (int k : c.keys) EXPECT_TRUE(input.released(k)) << what;
  }
}

// Full travel is about 32767, so half is about 16384: 10000 (31%) must raise nothing and 20000
// (61%) must count. Positive y points down, and the axes are judged apart, so a diagonal holds two
// keys.
TEST_F(SdlGamepad, TheLeftStickIsTheDpadPastHalfItsTravel) {
  plug();
  pump();
  using K = std::vector<int>;
  struct Case {
    Layout layout;
    Sint16 x, y;
    K keys;
  } cases[] = {
      {Layout::Play, -32768, 0, {mv::key::A}},
      {Layout::Play, 32767, 0, {mv::key::D}},
      {Layout::Play, 0, 32767, {mv::key::S}},
      {Layout::Play, -10000, 10000, {}},  // a resting or drifting stick raises nothing
      {Layout::Play, 20000, 20000, {mv::key::D, mv::key::S}},
      {Layout::Map, -20000, -20000, {mv::key::Left, mv::key::Up}},
      {Layout::Map, 0, 20000, {mv::key::Down}},
  };
  for (const Case& c : cases) {
    pads.setLayout(c.layout, input);
    axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    pump();
    K want = c.keys;
    // held() answers in key code order, while the rows list the x key first.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(held(), want) << c.x << "," << c.y;
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pump();
    EXPECT_EQ(held(), K{});
  }
}

// K needs both buttons down in the play layout: Back alone does not raise it, adding Start does,
// and letting go of either one is enough to drop it.
TEST_F(SdlGamepad, GivingUpTakesBackAndStartTogether) {
  plug();
  pump();
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  pump();
  EXPECT_FALSE(input.held(mv::key::K));
  button(SDL_CONTROLLER_BUTTON_START, true);
  pump();
  EXPECT_TRUE(input.pressed(mv::key::K));
  button(SDL_CONTROLLER_BUTTON_BACK, false);
  pump();
  EXPECT_FALSE(input.held(mv::key::K));
  // No face button alone gives up, and on the map the two do not either.
  button(SDL_CONTROLLER_BUTTON_START, false);
  for (auto b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y})
    button(b, true);
  // Start's release and the four face presses arrive in this one frame.
  pump();
  EXPECT_FALSE(input.held(mv::key::K));
  for (auto b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y})
    button(b, false);
  // Back and Start were both delivered as up before this switch, so their presses below are fresh
  // and not ones held across it.
  pads.setLayout(Layout::Map, input);
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  button(SDL_CONTROLLER_BUTTON_START, true);
  pump();
  EXPECT_FALSE(input.held(mv::key::K));
}

TEST_F(SdlGamepad, AButtonHeldAcrossALayoutSwitchRaisesNothingUntilLetGo) {
  plug();
  pads.setLayout(Layout::Map, input);
  pump();
  button(SDL_CONTROLLER_BUTTON_A, true);  // travel...
  pump();
  EXPECT_TRUE(input.pressed(mv::key::Z));
  pads.setLayout(Layout::Play, input);  // ...into a level: no jump from the same press
  pump();
  // The old layout's Z must drop although A is still down, and the new layout's W must not rise in
  // its place.
  EXPECT_FALSE(input.held(mv::key::Z));
  EXPECT_FALSE(input.held(mv::key::W));
  pressAgain(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(input.pressed(mv::key::W));
}

TEST_F(SdlGamepad, PluggedInAndOutMidGame) {
  pump();
  EXPECT_EQ(pads.count(), 0);
  // Goes straight into the input, past SDL, as a second source of keys beside the controller.
  input.keyDown(mv::key::D);  // the keyboard runs meanwhile
  plug();
  pump();
  EXPECT_EQ(pads.count(), 1);
  button(SDL_CONTROLLER_BUTTON_A, true);
  pump();
  EXPECT_TRUE(input.held(mv::key::W));
  // Pulled out while its button is down: the key goes up with it, the keyboard's stays.
  unplug();
  pump();
  EXPECT_EQ(pads.count(), 0);
  EXPECT_FALSE(input.held(mv::key::W));
  // The key leaves through an ordinary release, so code waiting for one still sees it.
  EXPECT_TRUE(input.released(mv::key::W));
  EXPECT_TRUE(input.held(mv::key::D));
  // A key held on the keyboard too stays held when the controller goes.
  plug();
  pump();
  // W now has two holders, and the controller's leaving may take away only its own hold.
  input.keyDown(mv::key::W);
  button(SDL_CONTROLLER_BUTTON_A, true);
  pump();
  unplug();
  pump();
  EXPECT_TRUE(input.held(mv::key::W));
  input.keyUp(mv::key::W);
  // Plugged in again, it works as before.
  plug();
  pump();
  // One and not two: the controller pulled out earlier is no longer counted.
  EXPECT_EQ(pads.count(), 1);
  button(SDL_CONTROLLER_BUTTON_X, true);
  pump();
  EXPECT_TRUE(input.pressed(mv::key::Z));
}

TEST_F(SdlGamepad, LosingTheFocusLetsGoAndTheNextPressCounts) {
  plug();
  pump();
  button(SDL_CONTROLLER_BUTTON_A, true);
  pump();
  mvtest::pushFocusLost();
  pump();
  // The virtual button is still down here; only the focus loss has let go of W, so a real release
  // and press must follow.
  EXPECT_FALSE(input.held(mv::key::W));
  pressAgain(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(input.pressed(mv::key::W));
}

TEST(SdlFullscreen, F11AndAltEnterSwitchNothingElseDoes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    // A held key repeats its key-down event, which would flip the window back and forth if repeats
    // counted.
    bool repeat, toggles;
  } cases[] = {
      {SDLK_F11, KMOD_NONE, false, true},       {SDLK_RETURN, KMOD_LALT, false, true},
      {SDLK_RETURN, KMOD_RALT, false, true},    {SDLK_KP_ENTER, KMOD_LALT, false, true},
      {SDLK_RETURN, KMOD_NONE, false, false},   {SDLK_F11, KMOD_NONE, true, false},  // held down
      {SDLK_RETURN, KMOD_LCTRL, false, false},  {SDLK_F10, KMOD_NONE, false, false},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    e.key.keysym.mod = c.mod;
    e.key.repeat = c.repeat;
    EXPECT_EQ(mv::sdl::isFullscreenToggle(e), c.toggles) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    // The same chord as a key-up must not count, or one press would switch twice.
    e.type = SDL_KEYUP;
    EXPECT_FALSE(mv::sdl::isFullscreenToggle(e));
  }
}

TEST(SdlFullscreen, TheSwitchGoesToDesktopFullscreenAndBack) {
  mvtest::startOffscreenVideo();
  SDL_Window* w = SDL_CreateWindow("MiraVela", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  EXPECT_FALSE(mv::sdl::isFullscreen(w));
  mv::sdl::toggleFullscreen(w);
  // This flag is made of several bits, one shared with plain fullscreen, so the whole mask is
  // compared and not merely tested for non-zero.
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
  mv::sdl::toggleFullscreen(w);
  EXPECT_FALSE(mv::sdl::isFullscreen(w));
  SDL_DestroyWindow(w);
}

TEST(SdlIcon, EverySizeIsBuiltSquareAndTheWindowTakesIt) {
  mvtest::startOffscreenVideo();
  mv::loadDefaultAssets();
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SDL_Surface* s = IMG_Load(mv::sdl::iconPath(size).c_str());
    // Fatal, since the size checks below read through the pointer.
    ASSERT_NE(s, nullptr) << mv::sdl::iconPath(size) << ": " << IMG_GetError();
    EXPECT_EQ(s->w, size);
    EXPECT_EQ(s->h, size);
    SDL_FreeSurface(s);
  }
  SDL_Window* w = SDL_CreateWindow("MiraVela", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  EXPECT_TRUE(mv::sdl::setWindowIcon(w, mv::sdl::iconPath(128)));
  EXPECT_FALSE(mv::sdl::setWindowIcon(w, mv::sdl::iconPath(7)));  // no such picture: the window keeps its own
  SDL_DestroyWindow(w);
}

}  // namespace
#endif
