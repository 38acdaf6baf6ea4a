// Keyboard, mouse and touch from SDL events into the game's input.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include "engine/input.h"
#include "platform/platform_fixture.h"
#include "platform/sdl/sdl_input.h"
#include "support/headless_game.h"

namespace {

using mv::sdl::gameKey;
using mv::sdl::windowToLogical;

TEST(SdlKeys, MapsTheKeyboardToTheGamesCodes) {
  struct Case {
    SDL_Keycode sdl;
    int game;
  } cases[] = {{SDLK_a, mv::key::A}, {SDLK_d, mv::key::D}, {SDLK_e, mv::key::E}, {SDLK_j, mv::key::J},
               {SDLK_k, mv::key::K}, {SDLK_p, mv::key::P}, {SDLK_s, mv::key::S}, {SDLK_w, mv::key::W},
               {SDLK_x, mv::key::X}, {SDLK_z, mv::key::Z}, {SDLK_LEFT, mv::key::Left}, {SDLK_UP, mv::key::Up},
               {SDLK_RIGHT, mv::key::Right}, {SDLK_DOWN, mv::key::Down}, {SDLK_F1, -1}, {SDLK_LSHIFT, -1}};
  for (const Case& c : cases) EXPECT_EQ(gameKey(c.sdl), c.game) << SDL_GetKeyName(c.sdl);
}

TEST(SdlLetterbox, WindowPointsFallOnTheLogicalAreaOrInTheBars) {
  struct Case {
    int winW, winH;
    double wx, wy;
    bool onArea;
    double lx, ly;
  } cases[] = {
      {1280, 720, 0, 0, true, 0, 0},           // same size
      {1280, 720, 1279.5, 719.5, true, 1279.5, 719.5},
      {2560, 1440, 1280, 720, true, 640, 360},  // scaled twice
      {1600, 720, 100, 360, false, 0, 0},       // left bar (160 wide)
      {1600, 720, 160, 360, true, 0, 360},      // the area's left edge
      {1600, 720, 1450, 360, false, 0, 0},      // right bar
      {1280, 1000, 640, 100, false, 0, 0},      // top bar (140 high)
      {1280, 1000, 640, 500, true, 640, 360},
  };
  for (const Case& c : cases) {
    double lx = -1, ly = -1;
    bool on = windowToLogical(c.wx, c.wy, c.winW, c.winH, &lx, &ly);
    EXPECT_EQ(on, c.onArea) << c.winW << "x" << c.winH << " at " << c.wx << "," << c.wy;
    if (on && c.onArea) {
      EXPECT_NEAR(lx, c.lx, 1e-9);
      EXPECT_NEAR(ly, c.ly, 1e-9);
    }
  }
}

// A hidden window with the touch watch added before a renderer with the logical area, as the
// game has it.
class SdlEvents : public testing::Test {
 protected:
  void SetUp() override {
    mvtest::startOffscreenVideo();
    window_ = SDL_CreateWindow("MiraVela", 0, 0, 1600, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    watch_ = std::make_unique<mv::sdl::TouchWatch>(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SDL_RenderSetLogicalSize(renderer_, 1280, 720);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    watch_.reset();
    if (window_) SDL_DestroyWindow(window_);
  }
  // A finger at a window pixel of the 1600 x 720 window.
  void finger(Uint32 type, SDL_FingerID id, double wx, double wy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = float(wx / 1600);
    e.tfinger.y = float(wy / 720);
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
  }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  void mouseButton(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void mouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  // Delivers the events as the game's loop does, then begins a frame.
  void pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) mv::sdl::applyEvent(e, input, 1600, 720);
    watch_->feed(input);
    input.beginFrame();
  }

  mv::Input input;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<mv::sdl::TouchWatch> watch_;
};

TEST_F(SdlEvents, AFingerOnATouchRegionRaisesItsKey) {
  int jump = input.addRegion(960, 530, 1060, 630, mv::key::W);  // the jump button's square
  (void)jump;
  // Logical (1010, 580) is window (160 + 1010, 580) in the 1600-wide window.
  finger(SDL_FINGERDOWN, 7, 1170, 580);
  pump();
  EXPECT_TRUE(input.pressed(mv::key::W));
  EXPECT_TRUE(input.held(mv::key::W));
  ASSERT_EQ(input.fingers().size(), 1u);
  EXPECT_NEAR(input.fingers()[0].x, 1010, 1);
  EXPECT_NEAR(input.fingers()[0].y, 580, 1);
  pump();
  EXPECT_FALSE(input.pressed(mv::key::W));
  EXPECT_TRUE(input.held(mv::key::W));
  // Sliding off the region lets the key go; lifting the finger leaves nothing down.
  finger(SDL_FINGERMOTION, 7, 800, 300);
  pump();
  EXPECT_FALSE(input.held(mv::key::W));
  finger(SDL_FINGERUP, 7, 800, 300);
  pump();
  EXPECT_TRUE(input.fingers().empty());
}

TEST_F(SdlEvents, TouchesInTheLetterboxBarsAreIgnored) {
  // A region at the area's left edge: SDL would clamp a touch in the bar onto it.
  input.addRegion(0, 300, 100, 420, mv::key::A);
  finger(SDL_FINGERDOWN, 1, 80, 360);  // in the left bar (0..160)
  pump();
  EXPECT_FALSE(input.held(mv::key::A));
  EXPECT_TRUE(input.fingers().empty());
  // Its later moves and lift are ignored too, even onto the area.
  finger(SDL_FINGERMOTION, 1, 200, 360);
  pump();
  EXPECT_FALSE(input.held(mv::key::A));
  finger(SDL_FINGERUP, 1, 200, 360);
  // A touch just inside the area counts.
  finger(SDL_FINGERDOWN, 2, 200, 360);  // logical x 40
  pump();
  EXPECT_TRUE(input.pressed(mv::key::A));
}

TEST_F(SdlEvents, TwoFingersHoldTwoRegions) {
  input.addRegion(20, 500, 120, 600, mv::key::A);
  input.addRegion(960, 530, 1060, 630, mv::key::W);
  finger(SDL_FINGERDOWN, 1, 160 + 70, 550);
  finger(SDL_FINGERDOWN, 2, 160 + 1010, 580);
  pump();
  EXPECT_TRUE(input.held(mv::key::A));
  EXPECT_TRUE(input.pressed(mv::key::W));
  finger(SDL_FINGERUP, 1, 160 + 70, 550);
  pump();
  EXPECT_FALSE(input.held(mv::key::A));
  EXPECT_TRUE(input.held(mv::key::W));
}

TEST_F(SdlEvents, KeysGoDownAndUpAndRepeatsAreIgnored) {
  key(SDL_KEYDOWN, SDLK_z);
  pump();
  EXPECT_TRUE(input.pressed(mv::key::Z));
  key(SDL_KEYDOWN, SDLK_z, true);  // auto-repeat
  pump();
  EXPECT_FALSE(input.pressed(mv::key::Z));
  EXPECT_TRUE(input.held(mv::key::Z));
  key(SDL_KEYUP, SDLK_z);
  key(SDL_KEYDOWN, SDLK_LEFT);
  pump();
  EXPECT_FALSE(input.held(mv::key::Z));
  EXPECT_TRUE(input.pressed(mv::key::Left));
}

TEST_F(SdlEvents, MouseIsThePointerButMouseMadeFromTouchIsNot) {
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 460, 200);
  pump();
  EXPECT_FALSE(input.pointerHeld());
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 200);  // in the left bar
  pump();
  EXPECT_FALSE(input.pointerHeld());
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 460, 200);  // logical (300, 200)
  pump();
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_DOUBLE_EQ(input.pointerX(), 300);
  EXPECT_DOUBLE_EQ(input.pointerY(), 200);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 460, 200);
  pump();
  EXPECT_TRUE(input.pointerHeld());
  mouseButton(SDL_MOUSEBUTTONUP, 0, 100, 200);  // let go over the bar: at the area's edge
  pump();
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_DOUBLE_EQ(input.pointerX(), 0);
}

// The left button is one more finger on the touch regions; the mouse SDL makes up from a
// touch, a press in the bars and the other buttons are not.
TEST_F(SdlEvents, TheLeftMouseButtonHoldsTheRegionUnderIt) {
  input.addRegion(960, 530, 1060, 630, mv::key::W);  // the jump button's square
  struct Case {
    const char* what;
    Uint32 type, which;
    Uint8 button;
    int wx, wy;  // window pixel of the 1600 x 720 window (the area starts at x 160)
    bool held, pressed;
  } cases[] = {
      {"touch-made press", SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 1170, 580, false, false},
      {"touch-made release", SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 1170, 580, false, false},
      {"right button", SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 1170, 580, false, false},
      {"right button up", SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 1170, 580, false, false},
      {"left press", SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 1170, 580, true, true},
      {"held", SDL_MOUSEMOTION, 0, 0, 1180, 590, true, false},
      {"slides off", SDL_MOUSEMOTION, 0, 0, 700, 300, false, false},
      {"slides back", SDL_MOUSEMOTION, 0, 0, 1170, 580, true, false},
      {"touch-made motion off", SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 0, 700, 300, true, false},
      {"left release", SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 1170, 580, false, false},
  };
  for (const Case& c : cases) {
    if (c.type == SDL_MOUSEMOTION) mouseMotion(c.which, c.wx, c.wy);
    else mouseButton(c.type, c.which, c.wx, c.wy, c.button);
    pump();
    EXPECT_EQ(input.held(mv::key::W), c.held) << c.what;
    EXPECT_EQ(input.pressed(mv::key::W), c.pressed) << c.what;
  }
  // A region on the area's left edge: a press in the bar beside it is not the game's.
  input.addRegion(0, 300, 100, 420, mv::key::A);
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 80, 360);
  pump();
  EXPECT_FALSE(input.held(mv::key::A));
  mouseButton(SDL_MOUSEBUTTONUP, 0, 80, 360);
  pump();
  // Losing the window's focus lets go of a held button's region.
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 200, 360);
  pump();
  EXPECT_TRUE(input.held(mv::key::A));
  mvtest::pushFocusLost();
  pump();
  EXPECT_FALSE(input.held(mv::key::A));
}

// In the city, the mouse held on the jump button from frame 55 to 58 lifts her off the ground.
TEST_F(SdlEvents, AClickHeldOnTheJumpButtonMakesHerJumpInTheCity) {
  mvtest::HeadlessGame g;
  g.state().set("tutorialacabado", 1);
  ASSERT_TRUE(g.w().startRoom("room_ciudad"));
  auto runTo = [&](int frame) {
    while (g.w().frameNumber() < uint64_t(frame)) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) mv::sdl::applyEvent(ev, g.w().input, 1600, 720);
      g.run(1);
    }
  };
  runTo(55);
  mv::Instance* heroine = g.w().first("miravela");
  ASSERT_NE(heroine, nullptr);
  double ground = heroine->y;
  mouseButton(SDL_MOUSEBUTTONDOWN, 0, 160 + 1060, 630);  // the jump button's middle
  runTo(58);
  mouseButton(SDL_MOUSEBUTTONUP, 0, 160 + 1060, 630);
  runTo(62);
  EXPECT_LT(heroine->y, ground - 20);
}

TEST_F(SdlEvents, ClosingTheWindowAsksToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_FALSE(mv::sdl::applyEvent(e, input, 1280, 720));
}

}  // namespace
#endif
