// Intents as text: every kind round-trips, and malformed lines are refused.
#include <gtest/gtest.h>

#include "game/model/Intent.h"

using namespace model;

// Turns each kind of intent into a line of text and back, expecting an equal value, then gives the
// same reader broken lines, which must yield an empty optional.
TEST(ModelIntent, EveryKindRoundTrips) {
  const Intent intents[] = {Select{2}, MoveTo{7, 0}, Place{1, 3, 4}, PutBack{}, Turn{0}, Pause{}, Back{},
                            Press{"video.watch"}};
  for (const Intent& intent : intents) {
    const std::optional<Intent> back = intentFromText(intentToText(intent));
    ASSERT_TRUE(back) << intentToText(intent);
    EXPECT_EQ(*back, intent) << intentToText(intent);
  }
}

TEST(ModelIntent, MalformedLinesAreRefused) {
  // Slots end at 2 and rows at 7; missing, surplus or non-numeric words fail too, as does a
  // semicolon in an id.
  for (const char* line : {"", "jump 1", "select 3", "select -1", "place 0 8 0", "place 0 3", "place 0 3 4 5",
                           "move 1", "turn x", "press", "press a;b", "pause now"}) {
    EXPECT_FALSE(intentFromText(line)) << "'" << line << "'";
  }
}
