// The chart of the statistics page: one bar per game for the last scores, and the running best as a gold
// step line above them, drawn from the game's own frames. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Node.h"

class ScoreChart : public eng::Node {
 public:
  static constexpr float kBarGap = 1.5f;

  // A chart of `size` (canvas units, origin at its lower-left corner); `best` has one entry per score.
  static ScoreChart* create(const eng::Size& size, const std::vector<int>& scores, const std::vector<int>& best);
  using eng::Node::init;
  bool init(const eng::Size& size, const std::vector<int>& scores, const std::vector<int>& best);

  // The top of the scale: the highest value shown, at least 1.
  int getScaleTop() const { return scaleTop; }
  const std::vector<eng::Node*>& getBars() const { return bars; }
  const std::vector<eng::Node*>& getBestSegments() const { return bestSegments; }

 private:
  void addFrame();
  void addBars(const std::vector<int>& scores, const std::vector<int>& best);
  void addBestLine(const std::vector<int>& best);
  eng::Node* addSegment(float x, float y, float width, float height);
  float heightOf(int value) const;
  float slotWidth(size_t count) const;

  eng::Size area;
  int scaleTop = 1;
  std::vector<eng::Node*> bars;  // children, not owned
  std::vector<eng::Node*> bestSegments;
};
