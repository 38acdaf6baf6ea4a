// Keyboard, mouse and touch from SDL events into the game's input.
#include <gtest/gtest.h>

#ifdef MV_HAVE_SDL
#include "engine/input.h"
#include "platform/platform_fixture.h"
#include "platform/sdl/sdl_input.h"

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
  void mouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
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

TEST_F(SdlEvents, ClosingTheWindowAsksToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_FALSE(mv::sdl::applyEvent(e, input, 1280, 720));
}

}  // namespace
#endif
