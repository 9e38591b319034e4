// A list widget over the engine's table view: this node is its data source and delegate, cells fill from
// the top, and the caller fills cells through a call-back (asking addCell() for a new one when none can
// be reused) and hears which cell was touched.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/TableView.h"

class zubNodeFrame;

class zubUITableView : public eng::Node, public eng::TableViewDataSource, public eng::TableViewDelegate {
 public:
  // Fills the cell for idx: `reused` is a recycled cell to refill, or null (then call addCell()).
  using CellProcess = std::function<void(zubUITableView* table, eng::TableViewCell* reused, ssize_t idx)>;
  using CellTouched = std::function<void(zubUITableView* table, eng::TableViewCell* cell)>;
  using CellSizeAt = std::function<eng::Size(ssize_t idx)>;

  static zubUITableView* create(const eng::Size& viewSize, const eng::Size& cellSize);
  bool init(const eng::Size& viewSize, const eng::Size& cellSize);
  ~zubUITableView() override;

  void setCellCount(ssize_t count) { cellCount = count < 0 ? 0 : count; }
  ssize_t getCellCount() const { return cellCount; }
  void setCellSize(const eng::Size& size) { cellSize = size; }
  const eng::Size& getCellSize() const { return cellSize; }
  // Per-index sizes instead of the fixed one; empty goes back to the fixed size.
  void setCellSizeCallback(CellSizeAt callback) { cellSizeAt = std::move(callback); }
  void setCellProcessCallback(CellProcess callback) { cellProcess = std::move(callback); }
  void setCellTouchedCallback(CellTouched callback) { cellTouched = std::move(callback); }

  // During the process call-back: a new cell of the right size, which becomes the cell for that index.
  eng::TableViewCell* addCell();

  // A frame 15 % larger than the view, behind it; false removes it.
  void setEnableFrame(bool enable, const std::string& image);
  void updateCellAtIndex(ssize_t idx);
  void reloadData();
  // Reloads and keeps the scroll position (as far as the new content allows).
  void refreshTable();
  // One cell fewer: the cell at idx goes and those after it move up.
  void removeCellAtIndex(ssize_t idx);
  void setBounceable(bool bounceable);
  void setDirection(eng::TableView::Direction direction);
  eng::TableView* getTableView() const { return table; }
  zubNodeFrame* getFrame() const { return frame; }

  // Data source and delegate of the table view.
  eng::Size tableCellSizeForIndex(eng::TableView* view, ssize_t idx) override;
  eng::TableViewCell* tableCellAtIndex(eng::TableView* view, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(eng::TableView* view) override;
  void tableCellTouched(eng::TableView* view, eng::TableViewCell* cell) override;

 private:
  eng::TableView* table = nullptr;  // a child
  zubNodeFrame* frame = nullptr;    // a child, or null
  eng::Size viewSize, cellSize;
  ssize_t cellCount = 0;
  CellSizeAt cellSizeAt;
  CellProcess cellProcess;
  CellTouched cellTouched;
  eng::TableViewCell* currentCell = nullptr;  // the cell being filled
  ssize_t currentIdx = -1;
};
