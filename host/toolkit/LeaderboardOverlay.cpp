// Leaderboard overlay: tabs, rows and the close button.
#include "host/toolkit/LeaderboardOverlay.h"

#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "game/shell/NumberFormat.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/LocalLeaderboard.h"
#include "host/toolkit/OverlayKit.h"

namespace host::toolkit {

namespace {

constexpr eng::Color4B kCurtain{14, 18, 34, 245};
constexpr eng::Color4B kTabIdle{60, 68, 96, 255};
constexpr eng::Color4B kTabChosen{236, 160, 60, 255};
constexpr float kRowHeight = 42;
constexpr float kCloseSize = 72;

// Rank and score right-aligned, the date after them, so the columns line up in a proportional font.
void addRow(eng::Node* rows, size_t rank, const LeaderboardEntry& entry, float centreX, float y) {
  eng::Node* row = eng::Node::create();
  row->setName("row" + std::to_string(rank));
  rows->addChild(row);
  // An anchor of 1 puts a text's right edge at x, 0 its left edge: ranks end 200 left of the
  // centre, scores end 20 right of it and dates start at 70, which leaves a gap of 50.
  const struct {
    std::string text;
    const char* name;
    float x;
    float anchorX;
  } cells[] = {{std::to_string(rank) + ".", "rank", centreX - 200, 1.0f},
               {NumberFormat::integer(entry.score), "score", centreX + 20, 1.0f},
               {entry.date, "date", centreX + 70, 0.0f}};
  for (const auto& cell : cells) {
    if (eng::Label* label = addText(row, cell.text, 30, eng::Vec2(cell.x, y), cell.name)) {
      label->setAnchorPoint(eng::Vec2(cell.anchorX, 0.5f));
    }
  }
}

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::create(std::vector<LeaderboardTab> tabs, const LocalLeaderboard& scores,
                                               std::function<void()> onClose) {
  return eng::createAutoreleased<LeaderboardOverlay>(std::move(tabs), scores, std::move(onClose));
}

bool LeaderboardOverlay::init(std::vector<LeaderboardTab> tabs, const LocalLeaderboard& scores,
                              std::function<void()> onClose) {
  // At least one tab is required: buildTabs divides by their number and showRows reads the
  // selected one, which starts at 0.
  if (tabs.empty() || !eng::LayerColor::init(kCurtain)) return false;
  setName("leaderboards");
  tabs_ = std::move(tabs);
  scores_ = &scores;
  onClose_ = std::move(onClose);
  const eng::Size win = getContentSize();
  addText(this, hostText("host_leaderboards"), 48, eng::Vec2(win.width / 2, win.height - 80), "title");
  addButton(this, "X", eng::Rect(win.width - kCloseSize - 24, win.height - kCloseSize - 24, kCloseSize, kCloseSize),
            "closeButton");
  // The tabs must exist before showRows, which finds them by name to colour them.
  buildTabs();
  showRows();
  captureTouches(this, [this](const eng::Vec2& point) { onTap(point); }, true);
  captureKeys(this, [this] { close(); });
  return true;
}

void LeaderboardOverlay::buildTabs() {
  const eng::Size win = getContentSize();
  // The tabs share the width less a margin of 20 on each side, and each button gives up 4 at both
  // ends. On a window 640 wide, three tabs get 200 each, so the buttons are 192 wide and start at
  // 24, 224 and 424.
  const float width = (win.width - 40) / static_cast<float>(tabs_.size());
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const eng::Rect rect(20 + width * static_cast<float>(i) + 4, win.height - 200, width - 8, 70);
    addButton(this, tabs_[i].title, rect, "tab:" + tabs_[i].leaderboard);
  }
}

void LeaderboardOverlay::selectTab(size_t index) {
  // An index out of range is ignored, so selected_ can be used as an index into tabs_ without
  // another check.
  if (index >= tabs_.size()) return;
  selected_ = index;
  showRows();
}

void LeaderboardOverlay::showRows() {
  // Every tab is recoloured on each call, so the one chosen before goes back to idle.
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (eng::Node* tab = getChildByName("tab:" + tabs_[i].leaderboard)) {
      const eng::Color4B& colour = i == selected_ ? kTabChosen : kTabIdle;
      tab->setColor(eng::Color3B{colour.r, colour.g, colour.b});
    }
  }
  // All rows, or the "empty" text, hang under this one node, so removing it clears the old board
  // before the new one is built.
  if (getChildByName("rows")) removeChildByName("rows");
  eng::Node* rows = eng::Node::create();
  rows->setName("rows");
  addChild(rows);
  const eng::Size win = getContentSize();
  const std::vector<LeaderboardEntry>& entries = scores_->top(tabs_[selected_].leaderboard);
  if (entries.empty()) {
    addText(rows, hostText("host_no_scores"), 34, eng::Vec2(win.width / 2, win.height / 2), "empty");
    return;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // The first row sits 260 below the top and each next one 42 lower, so the third is at 344. The
    // entries come best first, so the position gives the rank, and equal scores still get
    // different ranks.
    const float y = win.height - 260 - kRowHeight * static_cast<float>(i);
    addRow(rows, i + 1, entries[i], win.width / 2, y);
  }
}

void LeaderboardOverlay::close() {
  // The callback is taken out before it is called, so a second tap or key press before the overlay
  // is removed does nothing.
  std::function<void()> onClose = std::move(onClose_);
  onClose_ = nullptr;
  if (onClose) onClose();
}

void LeaderboardOverlay::onTap(const eng::Vec2& point) {
  if (eng::Node* button = getChildByName("closeButton"); button && hits(button, point)) {
    close();
    return;
  }
  // Tapping the tab already chosen also rebuilds its rows, which reads the scores again.
  for (size_t i = 0; i < tabs_.size(); ++i) {
    eng::Node* tab = getChildByName("tab:" + tabs_[i].leaderboard);
    if (tab && hits(tab, point)) {
      selectTab(i);
      return;
    }
  }
}

}  // namespace host::toolkit
