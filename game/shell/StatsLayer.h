// The statistics page: a tab per counted kind of game (classic, survival, bomb, the day's puzzle), its
// numbers and the chart of its last 100 scores with the running best. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/shell/ExtrasPanel.h"

class MySprite;
class ScoreChart;

class StatsLayer : public ExtrasPanel {
 public:
  static constexpr const char* kName = "stats_page";

  static StatsLayer* create();
  bool init() override;

  // Shows the table ("classic", "survival", "bomb", "daily").
  void showTable(const std::string& table);
  const std::string& getTable() const { return table; }
  ScoreChart* getChart() const { return chart; }

 private:
  void addTabs();
  void addNumbers();
  void addWatchButton();
  std::vector<MySprite*> tabs;  // children of the panel, not owned
  eng::Node* page = nullptr;  // the current table's texts and chart; rebuilt per table
  ScoreChart* chart = nullptr;
  eng::Node* watchButton = nullptr;  // the best game's button of the current table, if it has one
  std::string table;
};
