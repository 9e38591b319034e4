// The list widget's data source and delegate.
#include "game/guilib/Classes/gui/zubUITableView.h"

#include <algorithm>

#include "game/guilib/Classes/gui/zubNodeFrame.h"

namespace {
// Feeds an engine table view from a few stored values and call-backs. The table asks this node for
// the count, sizes and cells; for a cell, tableCellAtIndex() puts the index and any recycled cell
// in currentIdx and currentCell, runs the caller's call-back, then returns whatever currentCell
// holds. addCell() writes to that same state, so it belongs inside the call-back.
constexpr float kFrameGrowth = 1.15f;
constexpr int kFrameZOrder = -1;
}  // namespace

zubUITableView* zubUITableView::create(const eng::Size& viewSize, const eng::Size& cellSize) {
  return eng::createAutoreleased<zubUITableView>(viewSize, cellSize);
}

bool zubUITableView::init(const eng::Size& view, const eng::Size& cell) {
  if (!Node::init()) return false;
  // Stored before the table is made, since the table gets this node as its data source and may ask
  // for sizes.
  viewSize = view;
  cellSize = cell;
  setContentSize(view);
  table = eng::TableView::create(this, view);
  if (!table) return false;
  table->setDelegate(this);
  table->setDirection(eng::TableView::Direction::VERTICAL);
  table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
  addChild(table);
  return true;
}

// The table is a child and outlives this body; it must not call back into a half-destroyed source.
zubUITableView::~zubUITableView() {
  if (table) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

eng::TableViewCell* zubUITableView::addCell() {
  eng::TableViewCell* cell = eng::TableViewCell::create();
  if (!cell) return nullptr;
  // Outside tableCellAtIndex() currentIdx is -1, and a per-index size call-back would receive
  // that.
  cell->setContentSize(tableCellSizeForIndex(table, currentIdx));
  currentCell = cell;
  return cell;
}

void zubUITableView::setEnableFrame(bool enable, const std::string& image) {
  // The old frame goes first even when enabling, so repeated calls never stack two.
  if (frame) {
    frame->removeFromParentAndCleanup(true);
    frame = nullptr;
  }
  if (!enable) return;
  frame = zubNodeFrame::create(viewSize * kFrameGrowth, image);
  if (!frame) return;
  frame->setPosition(viewSize.width / 2, viewSize.height / 2);
  addChild(frame, kFrameZOrder);
}

void zubUITableView::updateCellAtIndex(ssize_t idx) { table->updateCellAtIndex(idx); }
void zubUITableView::reloadData() { table->reloadData(); }

void zubUITableView::refreshTable() {
  // Read before the reload, which can move it. If y was -900 and the new low limit is -600, the
  // list lands at -600.
  const eng::Vec2 offset = table->getContentOffset();
  table->reloadData();
  const eng::Vec2 low = table->minContainerOffset(), high = table->maxContainerOffset();
  table->setContentOffset(eng::Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)));
}

void zubUITableView::removeCellAtIndex(ssize_t idx) {
  if (idx < 0 || idx >= cellCount) return;
  // Lowered before the table is told, so a count it asks for during the removal is already the new
  // one.
  --cellCount;
  table->removeCellAtIndex(idx);
}

void zubUITableView::setBounceable(bool bounceable) { table->setBounceable(bounceable); }
void zubUITableView::setDirection(eng::TableView::Direction direction) { table->setDirection(direction); }

eng::Size zubUITableView::tableCellSizeForIndex(eng::TableView*, ssize_t idx) {
  return cellSizeAt ? cellSizeAt(idx) : cellSize;
}

eng::TableViewCell* zubUITableView::tableCellAtIndex(eng::TableView* view, ssize_t idx) {
  currentIdx = idx;
  currentCell = view->dequeueCell();
  // A recycled cell may come from a row of another size.
  if (currentCell) currentCell->setContentSize(tableCellSizeForIndex(view, idx));
  if (cellProcess) {
    cellProcess(this, currentCell, idx);
  } else if (!currentCell) {
    addCell();
  }
  // Read only after the call-back, because addCell() may have replaced the null.
  eng::TableViewCell* cell = currentCell;
  currentCell = nullptr;
  currentIdx = -1;
  return cell;
}

ssize_t zubUITableView::numberOfCellsInTableView(eng::TableView*) { return cellCount; }

void zubUITableView::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
  if (cellTouched) cellTouched(this, cell);
}
