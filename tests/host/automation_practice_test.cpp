// The automation interface over practice and daily games: each is started from the home screen's extras by
// button id, `state` names it, and `undo` takes back the last move of a practice game only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../game/practice/PracticeFixture.h"
#include "game/shell/SceneManager.h"
#include "host/automation/Session.h"

using nlohmann::json;

// Drives practice, daily and ordinary games through the automation session, with JSON commands in
// and JSON replies out. A test goes to the home screen, taps buttons by id, and lets virtual time
// pass with `advance` or `until` before it looks at the state again. startFromHome and
// placeSomething hold the two longer sequences, and the tests compare the board, tray and mode
// that `state` reports before and after. The session gets empty hooks.
class AutomationPracticeTest : public PracticeFixture {
 protected:
  void SetUp() override {
    PracticeFixture::SetUp();
    registerPlaceholderFrames({"common_btn_play.png"}, eng::Size(380, 100));
    registerPlaceholderFrames({"game_classic.png", "game_arcade.png", "game_bomb.png", "main_btn_more.png",
                               "logo_glow_left.png", "logo_glow_top.png", "logo_glow_bottom.png",
                               "logo_glow_right.png"},
                              eng::Size(40, 40));
  }

  // The session takes and returns text, so the command is dumped to a line and the reply parsed; a
  // reply that is not JSON throws and fails the test.
  json ask(const json& command) { return json::parse(session.answer(command.dump())); }
  json tap(const std::string& id) { return ask({{"cmd", "tap"}, {"id", id}}); }

  // From the home screen through the extras dialog to the game behind `id`.
  void startFromHome(const std::string& id) {
    SceneManager::getInstance()->replaceScene("HomeLayer");
    // A failed ASSERT leaves just this helper, not the test that called it, which is why the
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(ask({{"cmd", "until"}, {"what", "scene:home"}})["reached"], true);
    ASSERT_EQ(tap("home.more")["ok"], true);
    // Gives the extras dialog half a second of virtual time between its opening and the next tap.
    ask({{"cmd", "advance"}, {"seconds", 0.5}});
    ASSERT_EQ(tap(id)["ok"], true) << id;
    // The new game has to settle before its board and tray are read.
    ASSERT_EQ(ask({{"cmd", "until"}, {"what", "idle"}})["reached"], true);
  }

  // Drops the first tray piece that fits where it fits first; the board rows afterwards.
  json placeSomething() {
    // The state is read ahead of the drop, and its board is the value returned, so the caller can
    // tell the move happened and later check that undo restored it.
    const json state = ask({{"cmd", "state"}});
    for (int slot = 0; slot < 3; ++slot) {
      const json hint = ask({{"cmd", "hint"}, {"slot", slot}});
      // The order matters: `squares` is looked at once `ok` is known to be true, because reading a
      // missing key of a const json is not allowed.
      if (!hint["ok"].get<bool>() || hint["squares"].empty()) continue;
      // A square is a pair of row and column, and the first one offered is taken.
      const json head = hint["squares"][0];
      const json placed = ask({{"cmd", "place"}, {"slot", slot}, {"row", head[0]}, {"col", head[1]}});
      EXPECT_EQ(placed["placed"], true) << placed.dump();
      ask({{"cmd", "until"}, {"what", "idle"}});
      return state["board"];
    }
    // Records a failure without leaving the function, so a value must still be returned.
    ADD_FAILURE() << "no tray piece fits";
    return state["board"];
  }

  host::automation::Session session{host::automation::SessionHooks{}};
};

TEST_F(AutomationPracticeTest, EachPracticeGameStartsNamedByItsModeAndUndoesItsLastMove) {
  const std::pair<const char*, const char*> games[] = {{"more.practice.classic", "practice-classic"},
                                                       {"more.practice.survival", "practice-survival"},
                                                       {"more.practice.bomb", "practice-bomb"}};
  for (const auto& [button, mode] : games) {
    SCOPED_TRACE(button);
    ASSERT_NO_FATAL_FAILURE(startFromHome(button));
    json state = ask({{"cmd", "state"}});
    EXPECT_EQ(state["mode"], mode);
    // Kept from before the move: undo has to put the piece back in its slot as well as clear the
    // board.
    const json tray = state["tray"];
    const json boardBefore = placeSomething();
    EXPECT_NE(ask({{"cmd", "state"}})["board"], boardBefore);
    const json undone = ask({{"cmd", "undo"}});
    EXPECT_EQ(undone["ok"], true) << undone.dump();
    state = ask({{"cmd", "state"}});
    EXPECT_EQ(state["board"], boardBefore);
    EXPECT_EQ(state["tray"], tray);
    // The move undone was the first of a new game, so the score returns to 0.
    EXPECT_EQ(state["score"], 0);
    // One move was made and it has been taken back, so a second undo finds nothing.
    EXPECT_EQ(ask({{"cmd", "undo"}})["error"], "nothing to undo");
  }
}

TEST_F(AutomationPracticeTest, TheDailyPuzzleCountsItsFirstAttemptOnlyAndRefusesUndoAndHints) {
  ASSERT_NO_FATAL_FAILURE(startFromHome("more.daily"));
  // The tray in this first state is the reference for both later starts.
  const json first = ask({{"cmd", "state"}});
  EXPECT_EQ(first["mode"], "daily");
  EXPECT_EQ(ask({{"cmd", "undo"}})["error"], "undo is only for practice games");
  EXPECT_EQ(ask({{"cmd", "hint"}, {"slot", 0}})["ok"], false);

  // Left and started again, the day's attempt goes on where it was.
  ASSERT_NO_FATAL_FAILURE(startFromHome("more.daily"));
  EXPECT_EQ(ask({{"cmd", "state"}})["mode"], "daily");
  // An attempt resumed shows the same tray; the mode above is still the daily one, not practice.
  EXPECT_EQ(ask({{"cmd", "state"}})["tray"], first["tray"]);

  // Once it has ended, the next start is practice of the same puzzle: the same seed deals the same pieces.
  PlayWatcher::ofRunningScreen()->finishGame();
  // finishGame ended the attempt, which is what turns this third start into practice.
  ASSERT_NO_FATAL_FAILURE(startFromHome("more.daily"));
  const json again = ask({{"cmd", "state"}});
  EXPECT_EQ(again["mode"], "practice-classic");
  EXPECT_EQ(again["tray"], first["tray"]);
}

TEST_F(AutomationPracticeTest, AnOrdinaryGameRefusesUndo) {
  SceneManager::getInstance()->replaceScene("HomeLayer");
  ask({{"cmd", "until"}, {"what", "scene:home"}});
  ASSERT_EQ(tap("home.classic")["ok"], true);
  ask({{"cmd", "until"}, {"what", "idle"}});
  EXPECT_EQ(ask({{"cmd", "state"}})["mode"], "classic");
  // Refused because of the mode: `state` has just named it classic, without the practice prefix.
  EXPECT_EQ(ask({{"cmd", "undo"}})["ok"], false);
}

TEST_F(AutomationPracticeTest, TheStatisticsPageTakesTheExtrasPlaceAndTheBackKeyClosesIt) {
  SceneManager::getInstance()->replaceScene("HomeLayer");
  ask({{"cmd", "until"}, {"what", "scene:home"}});
  ASSERT_EQ(tap("home.more")["ok"], true);
  EXPECT_EQ(ask({{"cmd", "state"}})["dialogs"], json::array({"playMore"}));
  ASSERT_EQ(tap("more.stats")["ok"], true);
  // The list holds one name, so the page has replaced the extras dialog and does not lie on top of
  // it.
  EXPECT_EQ(ask({{"cmd", "state"}})["dialogs"], json::array({"stats"}));
  EXPECT_EQ(tap("stats.daily")["ok"], true);
  EXPECT_EQ(tap("home.classic")["ok"], false) << "the page holds the focus and the touches";
  ask({{"cmd", "key"}, {"name", "escape"}});
  EXPECT_EQ(ask({{"cmd", "state"}})["dialogs"], json::array());
  // The same button that opened the extras at the start works again once the page is closed.
  EXPECT_EQ(tap("home.more")["ok"], true);
}
