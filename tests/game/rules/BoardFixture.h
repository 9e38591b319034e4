// Fixture for what the board does after a drop: boards drawn as text, a tray whose slots each test fills,
// a game screen that records every award as it arrives, and the moment each square leaves the board.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RulesFixture.h"
#include "engine/core/Ref.h"
#include "game/platform/HostRegistry.h"

// Keeps each award apart, so a test can tell one combined award from two separate ones.
class AwardRecordingLayer : public GameLayer {
 public:
  static AwardRecordingLayer* create() { return eng::createAutoreleased<AwardRecordingLayer>(); }
  void updateScore(int score) override {
    awards.push_back(score);
    GameLayer::updateScore(score);
  }
  std::vector<int> awards;
};

class BoardFixture : public RulesFixture {
 protected:
  using Departures = std::map<std::pair<int, int>, double>;
  static constexpr float kTick = 0.005f;

  void SetUp() override {
    RulesFixture::SetUp();
    HostRegistry::shared().clear();
    registerPlaceholderFrames({"game_block_gray.png"}, eng::Size(80, 80));
  }

  void TearDown() override {
    HostRegistry::shared().clear();
    RulesFixture::TearDown();
  }

  // The screen with a recording layer; the tray's own first set is removed, so every test says what it holds.
  void buildBoard() {
    screen = AwardRecordingLayer::create();
    layer = screen;
    director().getRunningScene()->addChild(screen);  // a tutorial step may have replaced the first scene
    board = GameBoard::create("img/play/play_gamebord.png");
    board->setPosition(kBoardX, kBoardY);
    screen->addChild(board, 1);
    screen->setGameBoard(board);
    tray = TouchBoard::create(eng::Size(720, 280));
    tray->setPosition(0, 40);
    screen->addChild(tray, 101);
    screen->setTouchBoard(tray);
    setTray({});
  }

  // The tray's slots in order: a piece of that kind, or an empty slot for -1; missing entries are empty.
  std::vector<Cell*> setTray(const std::vector<int>& kinds) {
    std::vector<Cell*>& slots = tray->getNextCellsVec();
    EXPECT_LE(kinds.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) tray->removeCellFromSlot(static_cast<int>(i));
    for (size_t i = 0; i < kinds.size() && i < slots.size(); ++i) {
      if (kinds[i] < 0) continue;
      Cell* piece = Cell::create(kinds[i], 3, false, false);
      piece->setPosition(200.0f * static_cast<float>(i) + 150, 140);
      tray->addChild(piece, 1);
      tray->setSlotPiece(static_cast<int>(i), piece);
    }
    return slots;
  }

  // Rows from the top (row 7) down; 'X' a square, 'B' one carrying a bomb, 'S' one carrying a star, '.' empty.
  void drawBoard(const std::vector<std::string>& rows) {
    ASSERT_EQ(rows.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      ASSERT_EQ(rows[i].size(), 8u) << rows[i];
      for (int col = 0; col < 8; ++col) {
        const char mark = rows[i][col];
        if (mark == '.') continue;
        const int row = 7 - i;
        eng::Sprite* gird = board->addGirdAt(row, col, 1 + (row + col) % 7);
        ASSERT_NE(gird, nullptr);
        if (mark == 'B') board->addMarkerAt(row, col, model::Mark::Bomb);
        if (mark == 'S') board->addMarkerAt(row, col, model::Mark::Star);
      }
    }
  }

  // The occupancy in the same notation (markers shown as 'B' and 'S').
  std::vector<std::string> boardText() const {
    std::vector<std::string> rows;
    for (int row = 7; row >= 0; --row) {
      std::string text;
      for (int col = 0; col < 8; ++col) {
        const eng::Sprite* gird = board->getGirdAt(row, col);
        if (!gird) {
          text += '.';
        } else if (gird->getChildByName("bomb")) {
          text += 'B';
        } else if (gird->getChildByName("star")) {
          text += 'S';
        } else {
          text += 'X';
        }
      }
      rows.push_back(text);
    }
    return rows;
  }

  // Commits a piece with its head exactly on (row, col) and runs the clearing at once, so time starts now.
  void dropAndClear(int kind, int row, int col, bool hasStar = false, bool isBomb = false) {
    Cell* piece = pieceInTray(kind, 4, hasStar, isBomb);
    holdOver(piece, row, col, {0, 0});
    ASSERT_TRUE(board->addCell(piece)) << "kind " << kind << " at (" << row << ", " << col << ")";
    board->unschedule("afterAddCell");
    board->afterAddCell(0);
  }

  // Steps `seconds` in small ticks after `act` and notes when each square's sprite left the board.
  Departures departuresDuring(const std::function<void()>& act, double seconds) {
    std::map<std::pair<int, int>, eng::RefPtr<eng::Sprite>> girds;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (eng::Sprite* gird = board->getGirdAt(row, col)) girds[{row, col}] = gird;
      }
    }
    Departures left;
    auto note = [&](double now) {
      for (const auto& [square, gird] : girds) {
        if (!gird->getParent() && !left.count(square)) left[square] = now;
      }
    };
    act();
    note(0);
    for (double now = kTick; now <= seconds + 1e-9; now += kTick) {
      step(kTick, kTick);
      note(now);
    }
    return left;
  }

  // Commits a tray piece with its head exactly on (row, col), then runs the clearing and notes when each
  // square (the piece's own too) leaves during the next `seconds`.
  void departuresAfterDrop(int kind, int row, int col, double seconds, Departures& left) {
    Cell* piece = pieceInTray(kind);
    holdOver(piece, row, col, {0, 0});
    ASSERT_TRUE(board->addCell(piece));
    left = departuresDuring(
        [&] {
          board->unschedule("afterAddCell");
          board->afterAddCell(0);
        },
        seconds);
  }

  // The same on a fresh board drawn from `rows` (as drawBoard reads them), with one piece in the tray.
  void departuresAfterDropOn(const std::vector<std::string>& rows, int kind, int row, int col, double seconds,
                             Departures& left) {
    buildBoard();
    drawBoard(rows);
    setTray({0});
    ASSERT_NO_FATAL_FAILURE(departuresAfterDrop(kind, row, col, seconds, left));
  }

  // Every listed square left, each within a few milliseconds of its expected moment.
  static void expectDepartures(const Departures& left,
                               const std::vector<std::pair<std::pair<int, int>, double>>& expected) {
    for (const auto& [square, delay] : expected) {
      ASSERT_TRUE(left.count(square)) << square.first << "," << square.second << " never left";
      EXPECT_NEAR(left.at(square), delay, 0.006) << square.first << "," << square.second;
    }
  }

  // Makes the host report a rewarded video as loaded (or not).
  static void setRewardedAdLoaded(bool loaded) {
    HostRegistry::shared().add<bool()>(hostclass::kRewardedAdsLibrary, "isRewardedAdLoaded",
                                       std::function<bool()>([loaded] { return loaded; }));
  }

  AwardRecordingLayer* screen = nullptr;
};
