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

// Feeds hand-built SDL events straight to a window's handler and checks what the engine and the
// application hooks receive. SetUp registers touch and key listeners and fills the hooks, and each
// of these appends a line of text to one shared log. The small helpers build an event and pass it
// on through send, then a test compares the whole log with the expected lines, so order,
// duplicates and stray entries count as well as content. Touch positions rely on the design
// resolution and input geometry being set before the first event.
class SdlWindowTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WindowOptions options;
    options.width = 64;
    options.height = 96;
    window_ = SdlWindow::create(options);
    // The skip returns from SetUp here, so nothing below runs without a window. TearDown still
    // runs, and resetting the empty pointer does nothing.
    if (!window_) GTEST_SKIP() << "no SDL window with a GL context could be created here";
    Size pixels = window_->getFramebufferSize();
    // Doubling makes window and design coordinates differ, so a position passed on unconverted
    // would show. A 64 x 96 framebuffer gives a design of 128 x 192.
    director().setDesignResolutionSize(Size(pixels.width * 2, pixels.height * 2));  // design = 2x window
    // Has to follow the design resolution, so that events are mapped with the doubled size.
    window_->updateInputGeometry();
    auto* touches = EventListenerTouchOneByOne::create();
    // The comma expression logs first and then yields true, the value by which the listener claims
    // the touch and goes on to receive its moves and its end.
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
    hooks_.onFocusLost = [this] { log_.push_back("focus lost"); };
  }
  void TearDown() override {
    // The window goes first, while the engine set up before it still stands.
    window_.reset();
    EngineFixture::TearDown();
  }

  // Writes a line such as "began 0 20,152": event, touch id, position. The casts drop the
  // fraction, so 151.9 would be logged as 151.
  void record(const char* what, Touch* t) {
    log_.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                   std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
  }
  // Calls the handler directly instead of queueing the event, so the log can be read as soon as
  // this returns.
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
  // SDL gives finger positions as fractions of the window from its top left corner, not in pixels
  // as for the mouse.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    send(e);
  }
  // The modifiers travel in the event itself. SDL's global keyboard state is untouched, so
  // SDL_GetModState would not report them.
  void key(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    send(e);
  }
  // Only reports a change: the real window is not minimised or closed by it.
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    send(e);
  }

  std::unique_ptr<SdlWindow> window_;
  WindowHooks hooks_;
  // One list for touches, keys and hooks, so their order relative to each other is checked too.
  std::vector<std::string> log_;
};

TEST_F(SdlWindowTest, LeftMouseIsTouchZeroInDesignCoordinates) {
  mouseMove(5, 5);  // not pressed: nothing
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  mouseMove(30, 90);
  mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);  // other buttons are not touches
  mouseButton(SDL_MOUSEBUTTONUP, 32, 48);
  // SDL can synthesise mouse events from touches; accepting them would count one finger twice.
  mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // made up from a finger
  // x doubles, and y doubles and flips from top-down to bottom-up: (10, 20) becomes 20 and 192 -
  // 40 = 152.
  std::vector<std::string> expected = {"began 0 20,152", "moved 0 60,12", "ended 0 64,96"};
  EXPECT_EQ(log_, expected);
}

TEST_F(SdlWindowTest, EachFingerIsItsOwnTouch) {
  finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 502, 0.25f, 0.0f);
  finger(SDL_FINGERMOTION, 501, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 501, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 503, 1.0f, 1.0f);  // takes the freed id
  finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // unknown finger
  // Fractions scale to 128 x 192 with y flipped: (0.25, 0) is 32,192 and (1, 1) is 128,0. Finger
  // ids start at 1, as 0 is the mouse.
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
  key(SDL_KEYDOWN, SDLK_q);
  // The repeat and the plain q add nothing. Backspace was never let go, so the list ends on a
  // press.
  std::vector<std::string> expected = {"press " + back, "release " + back, "press " + back};
  EXPECT_EQ(log_, expected);
}

TEST_F(SdlWindowTest, ThePlayKeysAndWhichOfThemRepeat) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    KeyCode key;
    bool repeats;
  } cases[] = {
      {SDLK_LEFT, KMOD_NONE, KeyCode::LEFT, true},     {SDLK_a, KMOD_NONE, KeyCode::LEFT, true},
      {SDLK_d, KMOD_NONE, KeyCode::RIGHT, true},       {SDLK_w, KMOD_NONE, KeyCode::UP, true},
      {SDLK_DOWN, KMOD_NONE, KeyCode::DOWN, true},     {SDLK_TAB, KMOD_NONE, KeyCode::TAB, false},
      {SDLK_TAB, KMOD_LSHIFT, KeyCode::BACKTAB, false}, {SDLK_1, KMOD_NONE, KeyCode::DIGIT1, false},
      {SDLK_KP_3, KMOD_NONE, KeyCode::DIGIT3, false},  {SDLK_r, KMOD_NONE, KeyCode::ROTATE, false},
      {SDLK_p, KMOD_NONE, KeyCode::PAUSE, false},      {SDLK_RETURN, KMOD_NONE, KeyCode::ENTER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    // All cases share one window and log, so each starts from an empty list.
    log_.clear();
    key(SDL_KEYDOWN, c.sym, false, c.mod);
    key(SDL_KEYDOWN, c.sym, true, c.mod);
    key(SDL_KEYUP, c.sym, false, c.mod);
    const std::string code = std::to_string(int(c.key));
    std::vector<std::string> expected = {"press " + code};
    // A held LEFT gives press, press, release; a held TAB just press, release.
    if (c.repeats) expected.push_back("press " + code);
    expected.push_back("release " + code);
    EXPECT_EQ(log_, expected);
  }
}

TEST_F(SdlWindowTest, ControllerButtonsAndTheLeftStickArePlayKeys) {
  auto button = [this](Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = which;
    send(e);
  };
  auto stick = [this](Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    send(e);
  };
  const std::pair<Uint8, KeyCode> buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UP},   {SDL_CONTROLLER_BUTTON_A, KeyCode::ENTER},
      {SDL_CONTROLLER_BUTTON_B, KeyCode::BACK},       {SDL_CONTROLLER_BUTTON_X, KeyCode::ROTATE},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::BACKTAB}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::TAB},
      {SDL_CONTROLLER_BUTTON_START, KeyCode::PAUSE}, {SDL_CONTROLLER_BUTTON_BACK, KeyCode::HELP}};
  // Inside this loop, key is the expected KeyCode and hides the fixture's helper of that name.
  for (const auto& [which, key] : buttons) {
    log_.clear();
    button(SDL_CONTROLLERBUTTONDOWN, which);
    button(SDL_CONTROLLERBUTTONUP, which);
    const std::string code = std::to_string(int(key));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(log_, (std::vector<std::string>{"press " + code, "release " + code})) << int(which);
  }

  // One arrow per push; the stick must come back towards the centre before the next.
  log_.clear();
  stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  stick(SDL_CONTROLLER_AXIS_LEFTX, 32000);
  stick(SDL_CONTROLLER_AXIS_LEFTX, 12000);  // between the two thresholds: still pushed
  stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  // Logs nothing itself, but readies the stick for another push.
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // pushed up
  const std::string right = std::to_string(int(KeyCode::RIGHT)), up = std::to_string(int(KeyCode::UP));
  // Press and release are logged together at the push: up has its release although the stick never
  // returned. Had 12000 counted as a return, the second 30000 would have added another right pair.
  EXPECT_EQ(log_, (std::vector<std::string>{"press " + right, "release " + right, "press " + up, "release " + up}));
}

TEST_F(SdlWindowTest, MinimiseRestoreAndQuitRunTheHooks) {
  windowEvent(SDL_WINDOWEVENT_RESTORED);  // not minimised: nothing to come back from
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(window_->isMinimized());
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  // SDL normally follows the closing of the last window with SDL_QUIT, so one close can arrive as
  // two events. The quit hook must still run once.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  send(quit);
  EXPECT_TRUE(window_->isQuitting());
  EXPECT_FALSE(window_->pumpEvents(hooks_));
  std::vector<std::string> expected = {"background", "foreground", "quit"};
  EXPECT_EQ(log_, expected);
}

TEST_F(SdlWindowTest, F11AndAltEnterToggleFullscreenAndTheGameNeverSeesThem) {
  // The keys toggle, so every expectation below depends on starting windowed.
  ASSERT_FALSE(window_->isFullscreen());
  key(SDL_KEYDOWN, SDLK_F11);
  EXPECT_TRUE(window_->isFullscreen());
  key(SDL_KEYDOWN, SDLK_F11, true);  // held down: one toggle only
  EXPECT_TRUE(window_->isFullscreen());
  key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT);
  EXPECT_FALSE(window_->isFullscreen());
  key(SDL_KEYDOWN, SDLK_KP_ENTER, false, KMOD_RALT);
  EXPECT_TRUE(window_->isFullscreen());
  window_->setFullscreen(false);
  EXPECT_EQ(window_->windowedGeometry().w, 64) << "the windowed size outlives fullscreen";
  EXPECT_EQ(window_->windowedGeometry().h, 96);
  // The message is evaluated only when the check fails, that is when the log has an entry, so
  // front() is never called on an empty list.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// The desktop shortcuts: F1 and ? for help, Ctrl+N a new game, Ctrl+Z undo; the letters alone stay theirs.
TEST_F(SdlWindowTest, TheShortcutKeys) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    KeyCode key;  // NONE: the game sees nothing
  } cases[] = {
      {SDLK_F1, KMOD_NONE, KeyCode::HELP},         {SDLK_SLASH, KMOD_LSHIFT, KeyCode::HELP},
      {SDLK_QUESTION, KMOD_NONE, KeyCode::HELP},   {SDLK_n, KMOD_LCTRL, KeyCode::NEW_GAME},
      {SDLK_z, KMOD_RCTRL, KeyCode::UNDO},          {SDLK_n, KMOD_NONE, KeyCode::NONE},
      {SDLK_z, KMOD_NONE, KeyCode::NONE},           {SDLK_SLASH, KMOD_NONE, KeyCode::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    log_.clear();
    key(SDL_KEYDOWN, c.sym, false, c.mod);
    key(SDL_KEYUP, c.sym, false, c.mod);
    const std::string code = std::to_string(int(c.key));
    std::vector<std::string> expected;
    // For NONE the list stays empty, so a lone release would fail the case as well.
    if (c.key != KeyCode::NONE) expected = {"press " + code, "release " + code};
    EXPECT_EQ(log_, expected);
  }
}

// Ctrl+Q is the window's close button: the same close sequence (the game saves), and the game never sees it.
TEST_F(SdlWindowTest, CtrlQClosesTheWindowAsItsCloseButtonDoes) {
  key(SDL_KEYDOWN, SDLK_q);
  EXPECT_FALSE(window_->isQuitting());
  key(SDL_KEYDOWN, SDLK_q, false, KMOD_LCTRL);
  EXPECT_TRUE(window_->isQuitting());
  // An exact match: one quit, and no key line from either press of q.
  EXPECT_EQ(log_, (std::vector<std::string>{"quit"}));
}

TEST_F(SdlWindowTest, LosingFocusRunsItsHook) {
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Gaining focus has left no line, so the single entry comes from the loss.
  EXPECT_EQ(log_, std::vector<std::string>{"focus lost"});
}

}  // namespace
}  // namespace eng
