// The game screen's layer: parent of the board and the tray, and where the board reports score gains.
#pragma once

#include "engine/core/Scene.h"

class GameLayer : public eng::Layer {
 public:
  static GameLayer* create();
  bool init() override;

  // True while the video-piece tutorial is on screen.
  virtual bool getInVideoCellGuide() const { return inVideoCellGuide; }
  virtual void setInVideoCellGuide(bool inGuide) { inVideoCellGuide = inGuide; }

  // Adds points to the running score.
  void updateScore(int score);

 private:
  bool inVideoCellGuide = false;
};
