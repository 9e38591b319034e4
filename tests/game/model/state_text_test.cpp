// The state's text form: a round trip, and clear refusals of damaged text.
#include <gtest/gtest.h>

#include "ModelBoards.h"
#include "game/model/Dealer.h"

using namespace model;

// Fields across the state get distinct values before the trip, so one that the text form dropped
// or swapped would make the comparison at the end fail.
TEST(ModelStateText, RoundTrip) {
  GameState state = stateWith(Mode::Survival, {"S.......", "........", "...B....", "........", "........",
                                               "........", "........", "XXXXXXX."},
                              {9, -1, 18});
  state.tray[2].video = true;
  state.tray[0].mark = Mark::Star;
  state.score = 1234;
  state.stars = 9;
  state.starsInFlight = 2;
  state.rotationActive = true;
  state.videoUsed = true;
  state.refillsOwed = 3;
  // The list keeps kind 4 where the tray's middle slot is empty (-1), so it differs from the tray
  // and cannot be rebuilt from it.
  state.lastSetKinds = {9, 4, 18};
  const std::optional<GameState> back = fromText(toText(state));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, state);
}

TEST(ModelStateText, DamagedTextIsRefused) {
  GameState state;
  std::mt19937 rng(1);
  dealFirstSet(state, rng);
  const std::string good = toText(state);
  // Each text is one change to a good one. The last case replaces zero characters, which inserts a
  // 9: a kind written as 4 would read 94.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another version", "blockgrid-state 2" + good.substr(good.find('\n'))},
      {"cut short", good.substr(0, good.size() / 2)},
      {"unknown mode", [&] { std::string t = good; t.replace(t.find("classic"), 7, "chess"); return t; }()},
      {"kind out of range", [&] { std::string t = good; t.replace(t.find("piece ") + 6, 0, "9"); return t; }()},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a message left by an earlier case cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(fromText(c.text, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}
