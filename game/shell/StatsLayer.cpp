// Layout of the statistics page.
#include "game/shell/StatsLayer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>

#include "engine/core/SpriteFrame.h"
#include "engine/text/Label.h"
#include "game/journal/ReplayPlayer.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MySprite.h"
#include "game/shell/NumberFormat.h"
#include "game/stats/ModeStats.h"
#include "game/stats/ScoreChart.h"

namespace {

constexpr float kHeight = 1060;
constexpr float kChartWidth = 540;
constexpr float kChartHeight = 260;
constexpr float kTabScale = 0.8f;
constexpr float kWatchScale = 0.9f;
constexpr float kWatchCaptionRoom = 0.84f;  // of the button's width

// One tab button: `table` is the name handed to showTable and on to stats::load, `key` the
// caption's text key, and x, y the position counted from the panel's centre.
struct Tab {
  const char* table;
  const char* key;
  float x;
  float y;
};
// Two rows of two, so the longest mode names fit their buttons in every language.
constexpr Tab kTabs[] = {{"classic", "mode_classic", -112, 365},
                         {"survival", "mode_survival", 112, 365},
                         {"bomb", "mode_bomb", -112, 292},
                         {"daily", "daily_short", 112, 292}};
constexpr const char* kShownTabFrame = "rate_btn_short.png";
constexpr const char* kOtherTabFrame = "stats_tab.png";

}  // namespace

StatsLayer* StatsLayer::create() { return eng::createAutoreleased<StatsLayer>(); }

// The tabs are made before the first showTable, which repaints them to mark the current one.
bool StatsLayer::init() {
  if (!BasicLayer::init() || !initPanel("stats", kHeight)) return false;
  addText(text("stats_title"), 44, eng::Vec2(0, kHeight / 2 - 65), panel_colour::kTitle);
  addCloseButton("stats.close", [this] { removeFromParent(); });
  addTabs();
  showTable("classic");
  return true;
}

void StatsLayer::addTabs() {
  for (const Tab& tab : kTabs) {
    // A copy for the click handler, which outlives this loop.
    const std::string name = tab.table;
    MySprite* button = addButton(kShownTabFrame, text(tab.key), eng::Vec2(tab.x, tab.y), "stats." + name,
                                 [this, name] { showTable(name); }, kTabScale);
    // A button that could not be made is left out, so showTable can use each entry of `tabs`
    // without a null test.
    if (!button) continue;
    // showTable compares this name with the chosen table to pick the tab's picture.
    button->setName(name);
    tabs.push_back(button);
  }
}

// Switches tables by throwing the old page away and building a new one. `table` is set first
// because addNumbers and addWatchButton read it.
void StatsLayer::showTable(const std::string& name) {
  table = name;
  for (MySprite* tab : tabs) {
    const char* frame = tab->getName() == name ? kShownTabFrame : kOtherTabFrame;
    // A tab keeps its present picture when the frame is not registered.
    if (eng::SpriteFrame* art = eng::SpriteFrameCache::shared().getSpriteFrameByName(frame)) tab->setSpriteFrame(art);
  }
  if (page) page->removeFromParent();
  // The button belongs to the table it was made for.
  if (watchButton) watchButton->removeFromParent();
  // Cleared because the new table may get no button; the next switch would otherwise use a pointer
  // to a removed node. `page` needs no such reset, as it is replaced at once.
  watchButton = nullptr;
  page = eng::Node::create();
  getContainer()->addChild(page);
  addNumbers();
}

// The mode's best game, when one is kept and this game can play it back.
void StatsLayer::addWatchButton() {
  // Stays empty when the table matches none of the three mode names, and then no button is made.
  std::optional<GAMEMODE> mode;
  for (GAMEMODE m : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    if (table == modeName(m)) mode = m;
  }
  if (!mode) return;
  std::optional<Journal> best = readJournalFile(bestJournalPath(*mode), nullptr);
  if (!best) return;
  // Shared, so that copies of the click handler refer to one journal, which lives as long as they
  // do.
  auto journal = std::make_shared<Journal>(std::move(*best));
  MySprite* watch = addButton("rate_btn_short.png", text("stats_watch"), eng::Vec2(0, -kHeight / 2 + 58), "stats.watch",
                              [journal] {
                                // Queued first, since startQueued takes no journal and plays what
                                // is waiting.
                                ReplayPlayer::queue(*journal);
                                ReplayPlayer::startQueued();
                              },
                              kWatchScale);
  if (!watch) return;
  // Keeping the holder rather than the button lets showTable remove both at once. It hangs on the
  // panel, not on `page`, so removing the page would not take it away.
  watchButton = watch->getParent();  // the panel's holder of the button
  watch->fitTitle(kWatchCaptionRoom);  // the caption keeps inside the button in every language
}

// Fills the new page from the stored statistics: rows of numbers, the replay button, then the
// chart with its scale and caption. The page must already be attached, as showTable does.
void StatsLayer::addNumbers() {
  const ModeStats stats = stats::load(table);
  const std::pair<const char*, std::string> rows[] = {
      {"stats_played", NumberFormat::integer(stats.played)},
      {"stats_best", NumberFormat::integer(stats.best())},
      {"stats_average", NumberFormat::decimal(stats.average(), 1)},
      {"stats_median", NumberFormat::decimal(stats.median(), 1)},
      {"stats_lines", NumberFormat::integer(stats.lines)},
      {"stats_best_move", NumberFormat::integer(stats.bestMove)},
      {"stats_longest", NumberFormat::integer(stats.longest)},
  };
  // Seven rows, 46 apart, run from 215 down to 215 - 6 * 46 = -61, which leaves room for the
  // chart's caption at -125.
  float y = 215;
  for (const auto& [key, value] : rows) {
    for (auto [words, x, width, align] : {std::tuple{text(key), -250.0f, 400.0f, eng::TextHAlignment::LEFT},
                                          std::tuple{value, 250.0f, 120.0f, eng::TextHAlignment::RIGHT}}) {
      eng::Label* label = eng::Label::createWithTTF(words, GameConfig::getFontName(), 28, eng::Size(width, 0), align,
                                                    eng::TextVAlignment::CENTER);
      if (!label) continue;
      // The sign of x tells the two labels apart: the negative one is the row's name, anchored at
      // its left edge and dimmed, the positive one its value, anchored at its right edge.
      label->setName(std::string(key) + (x < 0 ? ".name" : ".value"));
      label->setAnchorPoint(eng::Vec2(x < 0 ? 0 : 1, 0.5f));
      label->setPosition(x, y);
      label->setTextColor(x < 0 ? panel_colour::kDim : panel_colour::kText);
      page->addChild(label);
    }
    y -= 46;
  }
  // Called before the chart is made, so the early return below does not cost the table its replay
  // button.
  addWatchButton();
  chart = ScoreChart::create(eng::Size(kChartWidth, kChartHeight), stats.chartScores(), stats.chartRunningBest());
  // Without a chart, its scale and caption are left out too, while the rows above stay.
  if (!chart) return;
  // With the constants above this is (-270, -420). The scale label and the caption repeat the same
  // -kHeight / 2 + 110 base, so all three must move together.
  chart->setPosition(-kChartWidth / 2, -kHeight / 2 + 110);
  page->addChild(chart);
  // The top of the scale, at the chart's upper right corner inside the plate.
  if (eng::Label* top = eng::Label::createWithTTF(NumberFormat::integer(chart->getScaleTop()), GameConfig::getFontName(), 22,
                                                  eng::Size(), eng::TextHAlignment::RIGHT, eng::TextVAlignment::TOP)) {
    top->setName("chartTop");
    top->setAnchorPoint(eng::Vec2(1, 1));
    top->setTextColor(eng::Color4B{255, 214, 120, 255});
    top->setPosition(kChartWidth / 2 - 4, -kHeight / 2 + 110 + kChartHeight - 4);
    // The higher z order draws the number over the chart.
    page->addChild(top, 3);
  }
  // An empty score list changes only the wording here; the chart has still been created and added.
  eng::Label* caption = eng::Label::createWithTTF(text(stats.scores.empty() ? "stats_none" : "stats_chart"),
                                                  GameConfig::getFontName(), 24, eng::Size(kChartWidth, 0),
                                                  eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
  if (caption) {
    caption->setTextColor(panel_colour::kDim);
    caption->setPosition(0, -kHeight / 2 + 110 + kChartHeight + 35);
    page->addChild(caption);
  }
}
