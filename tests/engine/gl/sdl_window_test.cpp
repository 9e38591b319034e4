// The window's events as engine input and application hooks: mouse and fingers become touches in design
// coordinates, Escape and Backspace the back key, minimise/restore and close the host's hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Feeds hand-made SDL events to the window and compares a text log of what comes out. The touch
// and key listeners and the three application hooks append to the same log_, so one vector
// comparison checks both content and order. SetUp creates the window, gives the design twice the
// framebuffer's size and then calls updateInputGeometry(), so a missing scale or an unflipped y
// shows up in the logged coordinates. Events go straight to handleEvent(), apart from one
// pumpEvents() call at the end of the quit test.
class SdlWindowTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WindowOptions options;
    options.width = 64;
    options.height = 96;
    window_ = SdlWindow::create(options);
    if (!window_) GTEST_SKIP() << "no SDL window with a GL context could be created here";
    Size pixels = window_->getFramebufferSize();
    director().setDesignResolutionSize(Size(pixels.width * 2, pixels.height * 2));  // design = 2x window
    window_->updateInputGeometry();
    auto* touches = EventListenerTouchOneByOne::create();
    // record() returns void, so the comma operator supplies the listener's true after logging.
    touches->onTouchBegan = [this](Touch* t, Event*) { return record("began", t), true; };
    touches->onTouchMoved = [this](Touch* t, Event*) { record("moved", t); };
    touches->onTouchEnded = [this](Touch* t, Event*) { record("ended", t); };
    director().getEventDispatcher().addEventListenerWithFixedPriority(touches, -1);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event*) { log_.push_back("press " + std::to_string(int(k))); };
    keys->onKeyReleased = [this](KeyCode k, Event*) { log_.push_back("release " + std::to_string(int(k))); };
    director().getEventDispatcher().addEventListenerWithFixedPriority(keys, -1);
    hooks_.onBackground = [this] { log_.push_back("background"); };
    hooks_.onForeground = [this] { log_.push_back("foreground"); };
    hooks_.onQuit = [this] { log_.push_back("quit"); };
  }
  void TearDown() override {
    // Destroyed here and not with the fixture object, so the window is gone before the engine's
    // teardown.
    window_.reset();
    EngineFixture::TearDown();
  }

  // Coordinates are cut to whole numbers, which keeps the expected strings exact.
  void record(const char* what, Touch* t) {
    log_.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                   std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
  }
  void send(SDL_Event event) { window_->handleEvent(event, hooks_); }
  void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    send(e);
  }
  void mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    send(e);
  }
  // x and y are fractions of the window from its top left corner, as SDL reports fingers, where
  // mouse events carry window coordinates.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    send(e);
  }
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    send(e);
  }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    send(e);
  }

  std::unique_ptr<SdlWindow> window_;
  WindowHooks hooks_;
  std::vector<std::string> log_;
};

TEST_F(SdlWindowTest, LeftMouseIsTouchZeroInDesignCoordinates) {
  mouseMove(5, 5);  // not pressed: nothing
  // In the 64 x 96 window x becomes 10 * 2 = 20 and y, flipped, (96 - 20) * 2 = 152.
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  mouseMove(30, 90);
  mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);  // other buttons are not touches
  mouseButton(SDL_MOUSEBUTTONUP, 32, 48);
  // SDL can send a mouse event for a finger as well; taking both would report one finger as two
  // touches.
  mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // made up from a finger
  std::vector<std::string> expected = {"began 0 20,152", "moved 0 60,12", "ended 0 64,96"};
  EXPECT_EQ(log_, expected);
}

TEST_F(SdlWindowTest, EachFingerIsItsOwnTouch) {
  // Finger touches start at id 1, as 0 is the mouse. Half of the 128 x 192 design is 64,96.
  finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 502, 0.25f, 0.0f);
  // y is (1 - 0.25) * 192 = 144.
  finger(SDL_FINGERMOTION, 501, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 501, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 503, 1.0f, 1.0f);  // takes the freed id
  finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // unknown finger
  std::vector<std::string> expected = {"began 1 64,96", "began 2 32,192", "moved 1 64,144", "ended 1 64,144",
                                       "began 1 128,0"};
  EXPECT_EQ(log_, expected);
}

TEST_F(SdlWindowTest, EscapeAndBackspaceAreTheBackKey) {
  const std::string back = std::to_string(int(KeyCode::BACK));
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  // The listener logs whatever key code it gets, so a missing entry means this key was not passed
  // on.
  key(SDL_KEYDOWN, SDLK_q);
  std::vector<std::string> expected = {"press " + back, "release " + back, "press " + back};
  EXPECT_EQ(log_, expected);
}

TEST_F(SdlWindowTest, MinimiseRestoreAndQuitRunTheHooks) {
  windowEvent(SDL_WINDOWEVENT_RESTORED);  // not minimised: nothing to come back from
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // A second minimise in a row must not log a second "background".
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(window_->isMinimized());
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The close event has already asked to quit, so onQuit must not run again for this one.
  send(quit);
  EXPECT_TRUE(window_->isQuitting());
  // Returns false once quitting; the log is compared afterwards, so a repeated hook would show
  // here too.
  EXPECT_FALSE(window_->pumpEvents(hooks_));
  std::vector<std::string> expected = {"background", "foreground", "quit"};
  EXPECT_EQ(log_, expected);
}

}  // namespace
}  // namespace eng
