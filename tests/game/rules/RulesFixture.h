// Fixture for piece and board tests: a running engine, a fresh data folder with every tutorial switched off,
// stand-in 80 x 80 frames for the game's block art, and helpers that place pieces where a player drops them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/AudioEngine.h"
#include "engine/core/SettingsStore.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/state/GameData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

class RulesFixture : public EngineFixture {
 protected:
  // Where the screen puts the board: anchored at its centre, so its lower-left corner is at (33, 380).
  static constexpr float kBoardX = 360, kBoardY = 707;

  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(dataDir_.create("blockgrid-rules"));
    eng::SettingsStore::reopenShared();
    GameData::resetInstance();
    Audio::purgeInstance();
    CPlatformDelegate::getInstance()->clearShakeRequests();

    std::vector<std::string> frames = {"game_block_shadow.png", "game_collect_star.png", "game_collect_bomb.png",
                                       "game_block_bg.png",     "game_block_hint.png",   "game_power_bg.png",
                                       "game_power_mask.png"};
    for (int colour = 1; colour <= 7; ++colour) frames.push_back(Cell::blockFrameName(colour));
    registerPlaceholderFrames(frames, eng::Size(80, 80));

    setMode(GAMEMODE_CLASSIC);
    GameData* data = GameData::getInstance();
    data->setNeedShowGuide(false);
    data->setNeedShowSurvivalGuide(false);
    data->setNeedShowBombGuide(false);
    data->setNeedShowVideoCellGuide(false);
    data->setIsStartNewGame(false);
  }

  void TearDown() override {
    EngineFixture::TearDown();
    Audio::purgeInstance();
    GameData::resetInstance();
    dataDir_.remove();
  }

  static void setMode(GAMEMODE mode) { GameData::getInstance()->setGameMode(mode); }

  // The game screen as the game builds it: the board and the tray are children of the layer.
  void buildScreen() {
    layer = GameLayer::createBare();
    scene()->addChild(layer);
    board = GameBoard::create("img/play/play_gamebord.png");
    board->setPosition(kBoardX, kBoardY);
    layer->addChild(board, 1);
    tray = TouchBoard::create(eng::Size(720, 280));
    tray->setPosition(0, 40);
    layer->addChild(tray, 101);
  }

  // A piece in the tray, as the player holds it while dragging (full size).
  Cell* pieceInTray(int kind, int fileNum = 4, bool hasStar = false, bool isBomb = false) {
    Cell* piece = Cell::create(kind, fileNum, hasStar, isBomb);
    tray->addChild(piece);
    return piece;
  }

  // Moves a tray piece so that its head square's centre lies `nudge` away from the centre of (row, col).
  void holdOver(Cell* piece, int row, int col, eng::Vec2 nudge = {13, -17}) {
    const eng::Vec2 origin = board->getPositionByRowCol(row, col) + nudge - piece->getHeadPosition();
    holdAtBoardPoint(piece, origin);
  }

  // Puts the piece's origin on a point of the board's own space.
  void holdAtBoardPoint(Cell* piece, const eng::Vec2& boardPoint) {
    piece->setPosition(piece->getParent()->convertToNodeSpace(board->convertToWorldSpace(boardPoint)));
  }

  void fill(int row, int col, int fileNum = 1) { ASSERT_NE(board->addGirdAt(row, col, fileNum), nullptr); }
  void fillRow(int row, std::initializer_list<int> cols, int fileNum = 1) {
    for (int col : cols) fill(row, col, fileNum);
  }
  void fillCol(int col, std::initializer_list<int> rows, int fileNum = 1) {
    for (int row : rows) fill(row, col, fileNum);
  }

  static int score() { return GameData::getInstance()->getCurScoreNum(); }
  static size_t shakes() { return CPlatformDelegate::getInstance()->getShakeRequests().size(); }
  static const std::vector<std::string>& sounds() { return eng::AudioEngine::shared().playedEffects(); }

  GameLayer* layer = nullptr;
  GameBoard* board = nullptr;
  TouchBoard* tray = nullptr;

 private:
  eng::test::TempFolder dataDir_{eng::test::kDataDirVariable};
};
