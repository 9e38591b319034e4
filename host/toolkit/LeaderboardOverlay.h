// The local leaderboards on screen: one tab per board, the best scores of the chosen one with their dates, and
// a close button. It reads the scores it is given and must not outlive them. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/toolkit/HostOverlay.h"

namespace host::toolkit {

class LocalLeaderboard;

struct LeaderboardTab {
  std::string title;
  std::string leaderboard;
};

class LeaderboardOverlay : public HostOverlay {
 public:
  // Tabs are named "tab:<leaderboard>", rows "row1", "row2", ... under "rows" (or one "empty" text there),
  // each row holding the texts "rank", "score" and "date".
  static LeaderboardOverlay* create(std::vector<LeaderboardTab> tabs, const LocalLeaderboard& scores,
                                    std::function<void()> onClose);
  bool init(std::vector<LeaderboardTab> tabs, const LocalLeaderboard& scores, std::function<void()> onClose);

  void selectTab(size_t index);
  size_t getSelectedTab() const { return selected_; }
  const std::vector<LeaderboardTab>& getTabs() const { return tabs_; }
  // What the close button and the back key do: tells the owner once.
  void close();

 private:
  void buildTabs();
  void showRows();
  void onTap(const eng::Vec2& point);

  std::vector<LeaderboardTab> tabs_;
  const LocalLeaderboard* scores_ = nullptr;
  std::function<void()> onClose_;
  size_t selected_ = 0;
};

}  // namespace host::toolkit
