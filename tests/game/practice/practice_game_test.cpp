// A practice game keeps to itself: its end touches no best score, leaderboard, rating count, statistics or the
// mode's saved game; it keeps a saved game of its own, and an unreadable one starts a new game.
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "engine/core/SettingsStore.h"
#include "game/play/PracticeBar.h"
#include "engine/text/Label.h"
#include "game/shell/ExtrasPanel.h"
#include "game/shell/MySprite.h"
#include "game/practice/DailyPuzzle.h"
#include "game/play/PlacementHint.h"
#include "game/stats/ModeStats.h"

// Plays seeded games through the play intents, then reads the settings store, GameData, the
// statistics and the daily history to see what each kind of game wrote there. startGame picks the
// variant before it seeds the random draws and builds the screen, and the watcher attached to that
// screen keeps the saved games, tallies and undo. playOneMove settles after its move, so now()
// reads a position at rest. A test that needs a second screen removes the old layer first and
// builds the new one without startGame, which would choose the variant and seed again.
class PracticeGameTest : public PracticeFixture {};

TEST_F(PracticeGameTest, APracticeGameOverTouchesNoRecord) {
  GameData* data = GameData::getInstance();
  // The best score is planted at 5 so that three moves pass it. The check that score() is above 5
  // matters: with a lower score, an unchanged best would prove nothing.
  data->setBestScoreClassicNum(5);
  data->setIsNeedTipLoadGameInfo(true);
  // The fallback "none" keeps a missing entry apart from an empty one, so writing even an empty
  // board during practice would show in the later comparison.
  const std::string savedBoard = eng::SettingsStore::shared().getString("cellInfo", "none");
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 51));
  for (int move = 0; move < 3; ++move) ASSERT_TRUE(playOneMove());
  ASSERT_GT(score(), 5);
  layer->gameOver();
  step(4.0f);
  ASSERT_NE(layer->getChildByName(GameLayer::kOverLayerName), nullptr) << "the practice result shows";
  EXPECT_EQ(data->getBestScoreClassicNum(), 5);
  EXPECT_TRUE(callsTo("submitScore") == 0);
  EXPECT_EQ(data->getPlayCount(), 0) << "no rating pacing";
  EXPECT_TRUE(data->getIsNeedTipLoadGameInfo()) << "the classic saved game is still waiting";
  EXPECT_EQ(eng::SettingsStore::shared().getString("cellInfo", "none"), savedBoard);
  EXPECT_EQ(stats::load("classic").played, 0);

  // Undo at the result has to write this entry again, so the empty value here and the filled one
  // after undo are checked as a pair.
  EXPECT_EQ(eng::SettingsStore::shared().getString("practiceSavedGame_classic", ""), "")
      << "a finished practice game is not resumed";

  // Undo at the result takes the game over back, and the game is kept again.
  ASSERT_TRUE(watcher->undo());
  EXPECT_NE(eng::SettingsStore::shared().getString("practiceSavedGame_classic", ""), "");
  EXPECT_FALSE(layer->getIsGameOver());
  EXPECT_EQ(layer->getChildByName(GameLayer::kOverLayerName), nullptr);
}

TEST_F(PracticeGameTest, AnOrdinaryGameCountsInItsStatisticsWhenItEnds) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_BOMB, PLAYKIND::NORMAL, 52));
  int biggestGain = 0;
  for (int move = 0; move < 4; ++move) {
    const int before = score();
    ASSERT_TRUE(playOneMove());
    biggestGain = std::max(biggestGain, score() - before);
  }
  ASSERT_LT(biggestGain, score()) << "the moves scored apart, so the best move is not the whole score";
  EXPECT_EQ(stats::loadRun("bomb").moves, 4) << "the tally is kept after every move";
  watcher->finishGame();
  const ModeStats s = stats::load("bomb");
  EXPECT_EQ(s.played, 1);
  EXPECT_EQ(s.longest, 4);
  EXPECT_EQ(s.best(), score());
  EXPECT_EQ(s.bestMove, biggestGain);
}

TEST_F(PracticeGameTest, APracticeGameResumesFromItsOwnSavedGame) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_SURVIVAL, PLAYKIND::PRACTICE, 53));
  for (int move = 0; move < 4; ++move) ASSERT_TRUE(playOneMove());
  // The position is copied out before the layer goes, because now() reads it from the live layer.
  const GameSnapshot left = now();
  layer->removeFromParent();
  eng::seedRandom(999);  // another deal, so only the saved game can bring the position back

  ASSERT_NO_FATAL_FAILURE(buildFullScreen());
  // startGame passes false for a fresh game. With true the watcher takes up the saved game, which
  // must replace whatever the new screen dealt from seed 999. The variant is still practice, since
  // nothing has changed it since startGame.
  watcher = PlayWatcher::attachTo(layer, true);
  settle();
  EXPECT_EQ(now(), left);
  EXPECT_FALSE(GameData::getInstance()->getIsNeedTipLoadStairGameInfo()) << "the survival saved game is untouched";
}

TEST_F(PracticeGameTest, SnapshotTextRoundTripsAndBrokenTextIsRefused) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_BOMB, PLAYKIND::PRACTICE, 54));
  ASSERT_TRUE(playOneMove());
  const GameSnapshot snapshot = now();
  EXPECT_EQ(snapshotFromText(snapshotToText(snapshot)), snapshot);
  // These are refused for different reasons: no text, JSON cut short, an array at the top, fields
  // missing, and fields of the wrong type.
  for (const char* text : {"", "{", "[]", R"({"colours":[1,2,3]})", R"({"colours":"x","marks":[]})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(snapshotFromText(text).has_value());
  }
  std::string wrongType = snapshotToText(snapshot);
  // The 8 characters replaced are "score": with its quotes and colon. A text holding "score":120
  // becomes "score":"9","x":120, which is still valid JSON, so only the check of the field's type
  // can refuse it.
  wrongType.replace(wrongType.find("\"score\":"), 8, "\"score\":\"9\",\"x\":");
  EXPECT_FALSE(snapshotFromText(wrongType).has_value());
  // Everything but the random state is valid here, so a restore that changed the board before
  // checking that state would fail the comparison below.
  GameSnapshot badRandom = snapshot;
  badRandom.randomState = "not a state";
  EXPECT_FALSE(restoreSnapshot(*layer, badRandom));
  EXPECT_EQ(now(), snapshot) << "a snapshot that cannot be taken changes nothing";
}

TEST_F(PracticeGameTest, WithHintsOnThePiecePickedUpShowsOnePlacementWhereItFits) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 55));
  PracticeBar* bar = PracticeBar::attachTo(layer);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(display->getBestScoreBg()->isVisible()) << "the bar takes the best score's place";
  bar->setHintsOn(true);
  ASSERT_TRUE(PlayIntents::shared().selectSlot(0));
  // One frame passes between picking the piece up and looking for its hint.
  step(kFrame);
  // The search is run again on the same board and held piece, so its squares should match the hint
  // sprites one for one, in the same order.
  const std::vector<Pos> placement = findPlacement(*board, tray->getSelectCell());
  ASSERT_FALSE(placement.empty());
  for (size_t i = 0; i < placement.size(); ++i) {
    const eng::Sprite* hint = board->getHintSprites()[i];
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getPosition(), board->getPositionByRowCol(placement[i].row, placement[i].col));
    // The first square of a placement is where the piece's head goes, which is the square
    // canPlaceAt expects.
    Pos head;
    head.row = placement[0].row;
    head.col = placement[0].col;
    EXPECT_TRUE(board->canPlaceAt(tray->getSelectCell(), head));
  }
  // The piece goes back to the tray before the board is filled by hand, so the second half starts
  // with nothing held.
  PlayIntents::shared().cancel();
  settle();

  // A board with one free square: a piece of more squares fits nowhere, and no hint shows.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if ((row || col) && !board->getGirdAt(row, col)) fill(row, col);
  Cell* big = Cell::create(18, 3, false, false);  // the 3 x 3 square
  tray->addChild(big);
  EXPECT_TRUE(findPlacement(*board, big).empty());
  EXPECT_TRUE(showPlacementHint(*board, big).empty());
  // The earlier hint used these same sprites, so finding no placement must also leave them all
  // hidden.
  for (const eng::Sprite* hint : board->getHintSprites()) EXPECT_FALSE(hint->isVisible());
}

TEST_F(PracticeGameTest, TheDaysAttemptCountsTheMomentItEnds) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::DAILY, daily::seedFor(kDay)));
  for (int move = 0; move < 3; ++move) ASSERT_TRUE(playOneMove());
  EXPECT_FALSE(eng::SettingsStore::shared().getString("dailySavedGame", "").empty()) << "kept after every move";
  layer->gameOver();
  // No frame is stepped between gameOver and this check, so the score must be recorded within the
  // call itself and not when the result layer appears.
  ASSERT_EQ(daily::history().size(), 1u) << "counted before the result shows";
  EXPECT_EQ(daily::history()[0].date, "2026-05-17");
  EXPECT_EQ(daily::history()[0].score, score());
  // A daily game is played in classic mode but counted under its own key.
  EXPECT_EQ(stats::load("daily").played, 1);
  EXPECT_EQ(stats::load("classic").played, 0);
  EXPECT_EQ(eng::SettingsStore::shared().getString("dailySavedGame", ""), "") << "an ended attempt is not resumed";
  step(4.0f);
  EXPECT_NE(layer->getChildByName(GameLayer::kOverLayerName), nullptr);
  // Showing the result must not record the attempt a second time.
  EXPECT_EQ(daily::history().size(), 1u);
  EXPECT_FALSE(watcher->undo());
}

TEST_F(PracticeGameTest, ReplayingTheDaysAttemptEndsItAndDealsTheSamePuzzleAsPractice) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::DAILY, daily::seedFor(kDay)));
  const GameSnapshot start = now();
  ASSERT_TRUE(playOneMove());
  layer->replay();
  EXPECT_EQ(daily::history().size(), 1u) << "the attempt counts with its score so far";
  EXPECT_TRUE(PlayVariant::shared().isPractice());
  EXPECT_TRUE(PlayVariant::shared().hasDailySeed());
  GameData::getInstance()->setIsStartNewGame(true);  // as the replay button asks
  layer->removeFromParent();
  ASSERT_NO_FATAL_FAILURE(buildFullScreen());
  EXPECT_EQ(now().position.kinds, start.position.kinds);
  EXPECT_EQ(now().position.fileNums, start.position.fileNums);
}

// The bar hides while the pause menu is open; the menu's buttons open right where its buttons sit, and a
// hidden button must take nothing: the taps reach the menu.
TEST_F(PracticeGameTest, ThePauseMenuButtonsOverTheHiddenBarAnswerTheirTaps) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 56));
  PracticeBar* bar = PracticeBar::attachTo(layer);
  ASSERT_NE(bar, nullptr);
  for (int move = 0; move < 4; ++move) ASSERT_TRUE(playOneMove());
  const int before = score();
  tap(display->getPauseBtn());
  step(0.6f);
  ASSERT_TRUE(display->isOnPuaseOn());
  ASSERT_FALSE(bar->isVisible());
  GameData::getInstance()->setIsStartNewGame(false);
  tap(display->getHomeBtn());
  EXPECT_EQ(score(), before) << "no move was undone";
  tap(display->getReplayBtn());
  EXPECT_TRUE(GameData::getInstance()->getIsStartNewGame()) << "replay asked for a new game";
}

// Everyone gets the same deal on a date: whatever drew from the shared engine before the game starts (the
// tutorial a fresh install opens with, an earlier game), the day's first set is the same.
TEST_F(PracticeGameTest, TheDaysDealDependsOnTheDateAlone) {
  GameData* data = GameData::getInstance();
  const uint32_t seed = daily::seedFor(kDay);
  std::vector<int> firstKinds, firstColours;
  for (int drawsBefore : {0, 117, 3}) {
    SCOPED_TRACE(drawsBefore);
    setMode(GAMEMODE_CLASSIC);
    PlayVariant::shared().startDaily(kDay, seed, true);
    data->setIsStartNewGame(true);
    eng::seedRandom(seed);
    for (int draw = 0; draw < drawsBefore; ++draw) eng::randomU32();
    ASSERT_NO_FATAL_FAILURE(buildFullScreen());
    if (firstKinds.empty()) {
      firstKinds = now().position.kinds;
      firstColours = now().position.fileNums;
    }
    EXPECT_EQ(now().position.kinds, firstKinds);
    EXPECT_EQ(now().position.fileNums, firstColours);
    layer->removeFromParent();
  }
}

// The move that ends the game counts like every other: its move and its lines are in the game's statistics.
TEST_F(PracticeGameTest, TheMoveThatEndsTheGameCountsInTheStatistics) {
  for (PLAYKIND kind : {PLAYKIND::NORMAL, PLAYKIND::DAILY}) {
    const std::string table = kind == PLAYKIND::DAILY ? "daily" : "classic";
    SCOPED_TRACE(table);
    setRewardedVideoReady(false);
    ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, kind, 57));
    ASSERT_TRUE(playOneMove());
    ASSERT_TRUE(playOneMove());
    const RunTally before = stats::loadRun(table);
    // Full but for (0, 0) and (3, 0): a single square at (0, 0) clears row 0, and then no 3 x 3 fits.
    ASSERT_EQ(board->getGirdAt(0, 0), nullptr);
    ASSERT_EQ(board->getGirdAt(3, 0), nullptr);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (!(col == 0 && (row == 0 || row == 3)) && !board->getGirdAt(row, col)) fill(row, col);
    for (int slot = 0; slot < 3; ++slot) {
      tray->removeCellFromSlot(slot);
      Cell* piece = Cell::create(slot == 0 ? TouchBoard::kSingleSquareKind : 18, 5, false, false);
      piece->setScale(tray->getCellScale());
      piece->setPosition(tray->getNextCellsVecPos()[size_t(slot)]);
      tray->addChild(piece);
      tray->setSlotPiece(slot, piece);
    }
    ASSERT_TRUE(PlayIntents::shared().selectSlot(0));
    ASSERT_TRUE(placeHeldWhereItFits());
    for (int frame = 0; frame < 900 && !layer->getChildByName(GameLayer::kOverLayerName); ++frame) step(kFrame);
    ASSERT_NE(layer->getChildByName(GameLayer::kOverLayerName), nullptr);
    const ModeStats s = stats::load(table);
    EXPECT_EQ(s.played, 1);
    EXPECT_EQ(s.longest, before.moves + 1);
    EXPECT_EQ(s.lines, before.lines + 1);
    EXPECT_EQ(s.scores.back(), score());
    layer->removeFromParent();
  }
}

// The day's puzzle shows its own best, the best counted day, and says on the screen that it is the puzzle.
TEST_F(PracticeGameTest, TheDaysPuzzleShowsItsOwnBestAndItsName) {
  GameData::getInstance()->setBestScoreClassicNum(900);
  daily::recordScore({2026, 5, 15}, 120);
  daily::recordScore({2026, 5, 16}, 75);
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::DAILY, daily::seedFor(kDay)));
  EXPECT_EQ(display->getBestScoreNum(), 120);
  EXPECT_EQ(display->getBestScoreLabel()->getString(), "120");
  EXPECT_EQ(PlayVariant::shared().bestScore(), 120);
  const auto* name = dynamic_cast<const eng::Label*>(display->getChildByName("dailyName"));
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->isVisible());
  EXPECT_EQ(name->getString(), ExtrasPanel::text("daily_title"));
  layer->removeFromParent();

  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::NORMAL, 58));
  EXPECT_EQ(display->getBestScoreNum(), 900);
  EXPECT_EQ(display->getChildByName("dailyName"), nullptr);
}

// The bar's two round buttons stand apart; the hint switch reads as on or off, never as disabled; undo looks
// unavailable until there is a move to take back, and a press with nothing to undo is answered.
TEST_F(PracticeGameTest, ThePracticeBarShowsWhatEachButtonCanDo) {
  registerPlaceholderFrames({"common_btn_bg.png"}, eng::Size(112, 118));  // the real button's size
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 59));
  PracticeBar* bar = PracticeBar::attachTo(layer);
  ASSERT_NE(bar, nullptr);
  step(kFrame);
  MySprite* undo = bar->getUndoBtn();
  MySprite* hint = bar->getHintBtn();
  const eng::Rect undoBox = eng::Rect(undo->convertToWorldSpace(eng::Vec2()), eng::Size()),
                  hintBox = eng::Rect(hint->convertToWorldSpace(eng::Vec2()), eng::Size());
  const float undoRight = undo->convertToWorldSpace(eng::Vec2(undo->getContentSize().width, 0)).x;
  EXPECT_GE(hintBox.getMinX() - undoRight, 8.0f) << "a gap between the circles";
  EXPECT_LT(undoBox.getMinX(), hintBox.getMinX());

  EXPECT_EQ(hint->getOpacity(), 255) << "off is not disabled";
  const eng::Color3B offColour = hint->getColor();
  bar->setHintsOn(true);
  EXPECT_EQ(hint->getOpacity(), 255);
  EXPECT_NE(hint->getColor(), offColour) << "on looks different from off";
  bar->setHintsOn(false);

  EXPECT_LT(undo->getOpacity(), 255) << "nothing to undo yet";
  tap(undo);
  EXPECT_GT(undo->getNumberOfRunningActions(), 0u) << "the press is answered";
  step(1.0f);
  EXPECT_EQ(undo->getNumberOfRunningActions(), 0u);
  ASSERT_TRUE(playOneMove());
  step(kFrame);
  EXPECT_EQ(undo->getOpacity(), 255) << "a move to take back";
  const int before = score();
  tap(undo);
  settle();
  EXPECT_LT(score(), before) << "taken back";
}

// Only the top row is free: the hint finds the place there (the search reaches the last row).
TEST_F(PracticeGameTest, AHintFindsAPlaceThatExistsOnlyInTheTopRow) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 60));
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 8; ++col)
      if (!board->getGirdAt(row, col)) fill(row, col);
  for (int col = 0; col < 8; ++col) ASSERT_EQ(board->getGirdAt(7, col), nullptr);
  Cell* single = Cell::create(TouchBoard::kSingleSquareKind, 4, false, false);
  tray->addChild(single);
  const std::vector<Pos> placement = findPlacement(*board, single);
  ASSERT_EQ(placement.size(), 1u);
  EXPECT_EQ(placement[0].row, 7);
}
