// The window's size, place and fullscreen state across runs, and what a damaged store gives back.
#include <gtest/gtest.h>

#include "host/WindowState.h"
#include "support/StoreFixture.h"

namespace {

using host::WindowState;

// Saves and loads the window state through the fixture's store, with restart() standing between
// one run and the next. The second test writes the raw keys instead, to feed the loader values
// that saveWindowState might refuse. Size and place are judged apart: a bad size voids the whole
// state, a bad place drops just the place.
class WindowStateTest : public StoreFixture {};

TEST_F(WindowStateTest, WhatOneRunStoresTheNextReads) {
  EXPECT_FALSE(host::loadWindowState(store())) << "a first run has nothing to restore";
  host::saveWindowState(store(), WindowState{800, 900, 120, -40, true});
  restart();
  const std::optional<WindowState> state = host::loadWindowState(store());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->width, 800);
  EXPECT_EQ(state->height, 900);
  EXPECT_EQ(state->x, 120);
  EXPECT_EQ(state->y, -40) << "a screen left of or above the first one has negative places";
  EXPECT_TRUE(state->fullscreen);

  // The store still holds 120 and -40 from the first save, so saving without a place has to clear
  // them, or the old x would come back.
  host::saveWindowState(store(), WindowState{400, 700, std::nullopt, std::nullopt, false});
  restart();
  const std::optional<WindowState> unplaced = host::loadWindowState(store());
  ASSERT_TRUE(unplaced);
  EXPECT_FALSE(unplaced->x) << "a window the desktop placed is placed by it again";
  EXPECT_FALSE(unplaced->fullscreen);
}

TEST_F(WindowStateTest, ValuesNoWindowCanHaveAreNotRestored) {
  struct Case {
    const char* what;
    int width, height, x, y;
    bool expectState, expectPlace;
  };
  // Each case sets all four keys, so nothing carries over from the one before.
  const Case cases[] = {
      {"tiny", 10, 640, 0, 0, false, false},
      {"huge", 360, 99999, 0, 0, false, false},
      {"far away", 360, 640, 5000000, 0, true, false},
      {"fine", 360, 640, 10, 10, true, true},
  };
  for (const Case& c : cases) {
    store().setInt("windowWidth", c.width);
    store().setInt("windowHeight", c.height);
    store().setInt("windowX", c.x);
    store().setInt("windowY", c.y);
    const std::optional<WindowState> state = host::loadWindowState(store());
    EXPECT_EQ(state.has_value(), c.expectState) << c.what;
    if (state) {
      EXPECT_EQ(state->x.has_value(), c.expectPlace) << c.what;
    }
  }
  // The store still holds the last case, 360 x 640 at 10, 10; with y gone, x is dropped as well
  // while the size still loads.
  store().remove("windowY");
  ASSERT_TRUE(host::loadWindowState(store()));
  EXPECT_FALSE(host::loadWindowState(store())->x) << "half a place is no place";
  host::saveWindowState(store(), WindowState{1, 1, 0, 0, false});
  // The 360 is left from that same case; a stored 1 or a missing key, read as 0, would fail here.
  EXPECT_EQ(store().getInt("windowWidth", 0), 360) << "an impossible state is not stored over a good one";
}

}  // namespace
