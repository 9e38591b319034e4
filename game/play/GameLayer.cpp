// The game screen; for now it keeps the running score in the game state.
#include "game/play/GameLayer.h"

#include "game/state/GameData.h"

GameLayer* GameLayer::create() { return eng::createAutoreleased<GameLayer>(); }

bool GameLayer::init() {
  if (!eng::Layer::init()) return false;
  inVideoCellGuide = false;
  return true;
}

void GameLayer::updateScore(int score) {
  GameData* data = GameData::getInstance();
  data->setCurScoreNum(data->getCurScoreNum() + score);
}
