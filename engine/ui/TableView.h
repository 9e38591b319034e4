// A scrolling list of cells along one direction. Only the cells in view exist as nodes; a cell that
// scrolls out goes to a free queue and the data source takes it back with dequeueCell(), so a list of
// thousands keeps a handful of nodes. Scrolled by dragging; the view clips what lies outside it.
#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/core/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class TableView;

class TableViewCell : public Node {
 public:
  static TableViewCell* create();
  ssize_t getIdx() const { return idx_; }
  void setIdx(ssize_t idx) { idx_ = idx; }
  // Called when the cell goes to the free queue.
  virtual void reset() { idx_ = -1; }

 private:
  ssize_t idx_ = -1;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // Per-cell sizes; the default asks cellSizeForTable.
  virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
  virtual Size cellSizeForTable(TableView* table) { return Size(); }
  // A filled cell for idx: a dequeued one refilled, or a new one. Returning null leaves a gap.
  virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
  virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  // A touch that began and ended on the cell without dragging the list.
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
  virtual void scrollViewDidScroll(TableView* table) {}
};

class TableView : public Node {
 public:
  enum class Direction { HORIZONTAL, VERTICAL };
  enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

  // The data source is not owned and must outlive the table (or be cleared first).
  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
  bool init(TableViewDataSource* dataSource, const Size& viewSize);
  TableView();
  ~TableView() override;

  void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
  TableViewDataSource* getDataSource() const { return dataSource_; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
  TableViewDelegate* getDelegate() const { return delegate_; }
  void setDirection(Direction direction);
  Direction getDirection() const { return direction_; }
  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  bool isBounceable() const { return bounceable_; }
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setViewSize(const Size& size);
  const Size& getViewSize() const { return viewSize_; }

  // Asks the data source again for the count, sizes and visible cells; scrolls back to the start.
  void reloadData();
  // A cell from the free queue (null when it is empty), for the data source to refill.
  TableViewCell* dequeueCell();
  // The live cell showing idx, or null when that cell is not in view.
  TableViewCell* cellAtIndex(ssize_t idx) const;
  // Recreates the cell at idx (if it is in view) through the data source.
  void updateCellAtIndex(ssize_t idx);
  // The count changed by one at idx: cells after it move, the view keeps its offset.
  void insertCellAtIndex(ssize_t idx);
  void removeCellAtIndex(ssize_t idx);
  ssize_t getNumberOfCells() const { return ssize_t(cellStarts_.size()) - 1; }
  size_t getLiveCellCount() const { return liveCells_.size(); }
  size_t getFreeCellCount() const { return freeCells_.size(); }

  // The container's position in the view: 0 is the start of a horizontal list; for vertical lists the
  // top of a top-down list shows at minContainerOffset().
  void setContentOffset(const Vec2& offset);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  Node* getContainer() const { return container_; }
  bool isDragging() const { return dragging_; }

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 private:
  float cellLength(ssize_t idx);
  Vec2 cellPosition(ssize_t idx) const;
  void layoutContainer();
  void refreshVisibleCells();
  void recycle(TableViewCell* cell);
  void placeCell(ssize_t idx);
  ssize_t indexAtContainerDistance(float distance) const;
  TableViewCell* cellAtViewPoint(const Vec2& point) const;
  void scrollBy(float delta);
  float axisOffset() const;
  float axisLimit(bool low) const;
  bool onTouchBegan(const Vec2& location);
  void onTouchMoved(const Vec2& location, const Vec2& previous, const Vec2& start);
  void onTouchEnded(const Vec2& location);
  void listenForTouches();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  Node* container_ = nullptr;  // a child
  Size viewSize_;
  Direction direction_ = Direction::VERTICAL;
  VerticalFillOrder fillOrder_ = VerticalFillOrder::TOP_DOWN;
  bool bounceable_ = true, touchEnabled_ = true;
  std::vector<float> cellStarts_{0};  // distance of each cell from the list's start, plus the total
  std::vector<TableViewCell*> liveCells_;  // children of the container, sorted by index
  std::vector<RefPtr<TableViewCell>> freeCells_;
  EventListenerTouchOneByOne* listener_ = nullptr;  // held by the dispatcher
  TableViewCell* touchedCell_ = nullptr;
  bool tracking_ = false, dragging_ = false;
  float velocity_ = 0;  // along the axis, units per second, after a drag is let go
  float dragSinceUpdate_ = 0;
};

}  // namespace eng
