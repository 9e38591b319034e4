// Bars and the running-best line, laid out in the chart's own space.
#include "game/stats/ScoreChart.h"

#include <algorithm>

#include "engine/core/Sprite.h"
#include "engine/render/Scale9Sprite.h"

namespace {

constexpr float kLineThickness = 4;
constexpr float kTopShare = 0.88f;
constexpr eng::Color3B kBarColour{110, 200, 255};
constexpr eng::Color3B kNewBestColour{255, 214, 90};
constexpr eng::Color3B kLineColour{255, 190, 60};

}  // namespace

ScoreChart* ScoreChart::create(const eng::Size& size, const std::vector<int>& scores, const std::vector<int>& best) {
  return eng::createAutoreleased<ScoreChart>(size, scores, best);
}

bool ScoreChart::init(const eng::Size& size, const std::vector<int>& scores, const std::vector<int>& best) {
  if (!eng::Node::init()) return false;
  area = size;
  setContentSize(size);
  for (int value : scores) scaleTop = std::max(scaleTop, value);
  for (int value : best) scaleTop = std::max(scaleTop, value);
  addFrame();
  addBars(scores, best);
  addBestLine(best);
  return true;
}

// The highest value reaches kTopShare of the height, leaving room above the best line for the scale's label.
float ScoreChart::heightOf(int value) const {
  return area.height * kTopShare * static_cast<float>(value) / float(scaleTop);
}

float ScoreChart::slotWidth(size_t count) const {
  return area.width / static_cast<float>(std::max<size_t>(count, 10));
}

void ScoreChart::addFrame() {
  if (auto* back = eng::Scale9Sprite::createWithSpriteFrameName("stats_chart_bg.png", eng::Rect(12, 12, 4, 4))) {
    back->setPreferredSize(eng::Size(area.width + 24, area.height + 24));
    back->setPosition(area.width / 2, area.height / 2);
    addChild(back);
  }
}

// A game that set a new best shows in gold, so the steps of the line meet gold bars: the line knows the
// best from before the chart's first game.
void ScoreChart::addBars(const std::vector<int>& scores, const std::vector<int>& best) {
  const float slot = slotWidth(scores.size());
  for (size_t i = 0; i < scores.size(); ++i) {
    const float height = std::max(heightOf(scores[i]), 2.0f);
    auto* bar = eng::Scale9Sprite::createWithSpriteFrameName("stats_bar.png", eng::Rect(3, 3, 2, 2));
    if (!bar) return;
    bar->setAnchorPoint(eng::Vec2(0, 0));
    bar->setPreferredSize(eng::Size(std::max(slot - kBarGap, 2.0f), height));
    bar->setPosition(slot * float(i), 0);
    const bool newBest = i > 0 && i < best.size() && best[i] > best[i - 1];
    bar->setColor(newBest ? kNewBestColour : kBarColour);
    addChild(bar, 1);
    bars.push_back(bar);
  }
}

// One flat piece per game and a riser wherever the best went up.
void ScoreChart::addBestLine(const std::vector<int>& best) {
  const float slot = slotWidth(best.size());
  for (size_t i = 0; i < best.size(); ++i) {
    const float y = heightOf(best[i]);
    bestSegments.push_back(addSegment(slot * float(i), y, slot, kLineThickness));
    if (i > 0 && best[i] > best[i - 1]) {
      const float low = heightOf(best[i - 1]);
      bestSegments.push_back(addSegment(slot * float(i), low, kLineThickness, y - low));
    }
  }
}

eng::Node* ScoreChart::addSegment(float x, float y, float width, float height) {
  auto* piece = eng::Scale9Sprite::createWithSpriteFrameName("stats_line.png", eng::Rect(3, 3, 2, 2));
  if (!piece) return nullptr;
  piece->setPreferredSize(eng::Size(width, std::max(height, kLineThickness)));
  piece->setAnchorPoint(eng::Vec2(0, height > kLineThickness ? 0 : 0.5f));
  piece->setPosition(x, y);
  piece->setColor(kLineColour);
  addChild(piece, 2);
  return piece;
}
