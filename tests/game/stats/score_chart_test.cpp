// The score chart: one bar per score scaled to the highest value, gold for a new best, and the running best as
// flat pieces with a riser wherever it went up.
#include <gtest/gtest.h>

#include <functional>

#include "../rules/RulesFixture.h"
#include "game/shell/MySprite.h"
#include "game/shell/StatsLayer.h"
#include "game/stats/ScoreChart.h"

class ScoreChartTest : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    registerPlaceholderFrames({"stats_chart_bg.png", "stats_bar.png", "stats_line.png"}, eng::Size(28, 28));
  }
};

TEST_F(ScoreChartTest, BarsScaleToTheBestAndTheLineStepsUpAtEachNewBest) {
  const std::vector<int> scores = {100, 50, 200, 150};
  ScoreChart* chart = ScoreChart::create(eng::Size(400, 200), scores, {100, 100, 200, 200});
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->getScaleTop(), 200);
  ASSERT_EQ(chart->getBars().size(), 4u);
  const float full = chart->getBars()[2]->getContentSize().height;
  EXPECT_FLOAT_EQ(chart->getBars()[0]->getContentSize().height, full / 2);
  EXPECT_FLOAT_EQ(chart->getBars()[1]->getContentSize().height, full / 4);
  EXPECT_LT(full, 200.0f) << "room above the best for the scale's label";
  EXPECT_EQ(chart->getBars()[2]->getColor(), (eng::Color3B{255, 214, 90})) << "a new best is gold";
  EXPECT_NE(chart->getBars()[3]->getColor(), chart->getBars()[2]->getColor());
  EXPECT_LT(chart->getBars()[0]->getPositionX(), chart->getBars()[1]->getPositionX());
  EXPECT_EQ(chart->getBestSegments().size(), 5u) << "four flat pieces and one riser";
}

TEST_F(ScoreChartTest, AnEmptyChartHasAScaleOfOne) {
  ScoreChart* chart = ScoreChart::create(eng::Size(400, 200), {}, {});
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->getScaleTop(), 1);
  EXPECT_TRUE(chart->getBars().empty());
}

// The last 100 of more games: the best before the window counts, so only a game that beat it is gold.
TEST_F(ScoreChartTest, OnlyAGameThatBeatTheBestSoFarIsGoldWhenTheWindowStartsLater) {
  const std::vector<int> scores = {300, 80, 120, 400, 350};
  ScoreChart* chart = ScoreChart::create(eng::Size(400, 200), scores, {500, 500, 500, 500, 500});
  ASSERT_NE(chart, nullptr);
  for (eng::Node* bar : chart->getBars()) EXPECT_NE(bar->getColor(), (eng::Color3B{255, 214, 90}));
  chart = ScoreChart::create(eng::Size(400, 200), scores, {300, 300, 300, 400, 400});
  ASSERT_NE(chart, nullptr);
  EXPECT_NE(chart->getBars()[2]->getColor(), (eng::Color3B{255, 214, 90}));
  EXPECT_EQ(chart->getBars()[3]->getColor(), (eng::Color3B{255, 214, 90}));
}

// The page's tabs: the shown table's tab in the button colour, the others in another colour at full strength,
// so none looks disabled; a tap shows its table.
TEST_F(ScoreChartTest, TheStatisticsTabsReadAsShownOrNotAndNoneLooksDisabled) {
  registerPlaceholderFrames({"rate_btn_short.png", "stats_tab.png", "rate_bg_bottom.png", "rate_bg_top.png",
                             "rate_btn_close.png"},
                            eng::Size(270, 92));
  StatsLayer* page = StatsLayer::create();
  ASSERT_NE(page, nullptr);
  eng::RefPtr<StatsLayer> held(page);
  auto frameOf = [&](const char* table) {
    eng::Node* tab = nullptr;
    std::function<void(eng::Node*)> find = [&](eng::Node* node) {
      if (node->getName() == table && dynamic_cast<MySprite*>(node)) tab = node;
      for (eng::Node* child : node->getChildren()) find(child);
    };
    find(page);
    EXPECT_NE(tab, nullptr) << table;
    if (!tab) return std::string();
    EXPECT_EQ(tab->getOpacity(), 255) << table;
    return static_cast<MySprite*>(tab)->getSpriteFrameName();
  };
  EXPECT_EQ(frameOf("classic"), "rate_btn_short.png");
  for (const char* other : {"survival", "bomb", "daily"}) EXPECT_EQ(frameOf(other), "stats_tab.png") << other;
  page->showTable("bomb");
  EXPECT_EQ(frameOf("bomb"), "rate_btn_short.png");
  EXPECT_EQ(frameOf("classic"), "stats_tab.png");
}
