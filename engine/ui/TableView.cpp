// Table view: cell placement along the scroll axis, reuse of the cells that leave the view, dragging with
// inertia and a bounce back to the ends.
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"

namespace eng {

namespace {
// Keeps a scrolling list as one table of running cell distances plus the position of a container
// node, and derives everything else from the two. Touch handlers and the per-frame update change
// only that position, through setContentOffset(), which then works out the index range in view,
// recycles cells outside it and asks the data source for the newcomers. reloadData() rebuilds the
// distances and must run after any change of count, lengths, direction or view size. Finger speed
// gathered during a drag is what update() turns into the glide and the pull back to the ends.
constexpr float kDragThreshold = 8;      // design units a touch moves before it drags instead of taps
// Applied to a finger's movement once the list is past an end and is being pushed further out.
constexpr float kOverscrollResistance = 0.5f;
constexpr float kInertiaStop = 5;        // units per second below which a flung list stops
constexpr float kSpringRate = 12;        // how fast an overscrolled list returns (per second)
}  // namespace

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
  return createAutoreleased<TableView>(dataSource, viewSize);
}

TableView::TableView() = default;

TableView::~TableView() = default;

// The container must exist before reloadData(), which sizes and moves it. The data source is
// therefore already asked for its count, lengths and first cells before create() returns, while no
// delegate is set yet to hear of that first scroll.
bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
  if (!Node::init()) return false;
  dataSource_ = dataSource;
  viewSize_ = viewSize;
  setContentSize(viewSize);
  container_ = Node::create();
  addChild(container_);
  listenForTouches();
  reloadData();
  return true;
}

// Registered once, from init(). A touch that onTouchBegan() accepts is swallowed, so listeners
// behind the table do not get it too.
void TableView::listenForTouches() {
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch->getLocation()); };
  listener_->onTouchMoved = [this](Touch* touch, Event*) {
    onTouchMoved(touch->getLocation(), touch->getPreviousLocation(), touch->getStartLocation());
  };
  listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch->getLocation()); };
  // A cancelled touch takes the highlight back but never counts as a tap.
  listener_->onTouchCancelled = [this](Touch*, Event*) {
    if (touchedCell_ && delegate_) delegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
    tracking_ = dragging_ = false;
  };
  Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

// Cell distances are measured along the scroll axis, so a change of axis makes them all stale and
// needs a full reload.
void TableView::setDirection(Direction direction) {
  direction_ = direction;
  reloadData();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  fillOrder_ = order;
  reloadData();
}

void TableView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (listener_) listener_->setEnabled(enabled);
  // Dropping the touch lets update() leave its tracking branch, so a list held past its end still
  // springs back.
  if (!enabled) tracking_ = dragging_ = false;
}

void TableView::setViewSize(const Size& size) {
  viewSize_ = size;
  setContentSize(size);
  reloadData();
}

// Negative, infinite and NaN lengths become 0. That keeps cellStarts_ from ever decreasing, which
// the binary search in indexAtContainerDistance() relies on.
float TableView::cellLength(ssize_t idx) {
  Size size = dataSource_->tableCellSizeForIndex(this, idx);
  float length = direction_ == Direction::HORIZONTAL ? size.width : size.height;
  return std::isfinite(length) && length > 0 ? length : 0;
}

// Live cells go to the free queue first, so the data source can dequeue them again while the new
// layout is filled. The final setContentOffset() creates the visible cells.
void TableView::reloadData() {
  while (!liveCells_.empty()) recycle(liveCells_.back());
  // Holds one entry more than there are cells: lengths 50 and 30 give {0, 50, 80}. The leading 0
  // stays even for an empty list, so back() is valid and is the total length.
  cellStarts_.assign(1, 0);
  ssize_t count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
  if (count < 0) count = 0;
  cellStarts_.reserve(size_t(count) + 1);
  for (ssize_t i = 0; i < count; ++i) cellStarts_.push_back(cellStarts_.back() + cellLength(i));
  layoutContainer();
  bool topDown = direction_ == Direction::VERTICAL && fillOrder_ == VerticalFillOrder::TOP_DOWN;
  setContentOffset(topDown ? minContainerOffset() : maxContainerOffset());
}

void TableView::layoutContainer() {
  float total = cellStarts_.back();
  container_->setContentSize(direction_ == Direction::HORIZONTAL ? Size(total, viewSize_.height)
                                                                 : Size(viewSize_.width, total));
}

// Gives the cell's lower left corner in the container, where y grows upwards. With lengths 50 and
// 30, a top-down list puts cell 0 at 80 - 50 = 30 and cell 1 at 80 - 80 = 0; bottom-up they sit at
// 0 and 50.
Vec2 TableView::cellPosition(ssize_t idx) const {
  auto i = size_t(idx);
  if (direction_ == Direction::HORIZONTAL) return Vec2(cellStarts_[i], 0);
  if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return Vec2(0, cellStarts_[i]);
  return Vec2(0, cellStarts_.back() - cellStarts_[i + 1]);
}

// For a view 200 high and a total of 500 this is -300, which shows the first cell of a top-down
// list and the last of a bottom-up one. A top-down list of only 120 gets +80 instead, because it
// has to hang from the top edge; the other layouts stop at 0.
Vec2 TableView::minContainerOffset() const {
  float total = cellStarts_.back();
  if (direction_ == Direction::HORIZONTAL) return Vec2(std::min(0.0f, viewSize_.width - total), 0);
  if (fillOrder_ == VerticalFillOrder::TOP_DOWN) return Vec2(0, viewSize_.height - total);
  return Vec2(0, std::min(0.0f, viewSize_.height - total));
}

// A short top-down list has the same minimum and maximum, so it rests at the top. The result is
// never below the minimum, as the clamps on the offset require.
Vec2 TableView::maxContainerOffset() const {
  if (direction_ == Direction::VERTICAL && fillOrder_ == VerticalFillOrder::TOP_DOWN)
    return Vec2(0, std::max(0.0f, minContainerOffset().y));
  return Vec2();
}

float TableView::axisOffset() const {
  return direction_ == Direction::HORIZONTAL ? container_->getPositionX() : container_->getPositionY();
}

float TableView::axisLimit(bool low) const {
  Vec2 limit = low ? minContainerOffset() : maxContainerOffset();
  return direction_ == Direction::HORIZONTAL ? limit.x : limit.y;
}

Vec2 TableView::getContentOffset() const { return container_->getPosition(); }

// Every change of scroll position passes through here, so the cells always match the offset by the
// time the delegate hears of it. The component across the scroll axis is dropped.
void TableView::setContentOffset(const Vec2& offset) {
  container_->setPosition(direction_ == Direction::HORIZONTAL ? Vec2(offset.x, 0) : Vec2(0, offset.y));
  refreshVisibleCells();
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

// Finds the last cell that starts at or before the distance; the clamp maps a distance before the
// list to cell 0 and one past its end to the last cell. There must be at least one cell, or the
// clamp's bounds would be reversed; refreshVisibleCells() checks this first.
ssize_t TableView::indexAtContainerDistance(float distance) const {
  auto it = std::upper_bound(cellStarts_.begin(), cellStarts_.end(), distance);
  auto idx = ssize_t(it - cellStarts_.begin()) - 1;
  return std::clamp<ssize_t>(idx, 0, getNumberOfCells() - 1);
}

// Example for a top-down list of ten cells of 50 in a view of 200 at offset -300: start is -300 +
// 500 - 200 = 0 and end is 200. The search for 200 finds cell 4, which merely touches the edge, so
// cells 0 to 3 remain.
void TableView::refreshVisibleCells() {
  ssize_t count = getNumberOfCells();
  float viewLength = direction_ == Direction::HORIZONTAL ? viewSize_.width : viewSize_.height;
  float offset = axisOffset();
  // The view's near edge as a distance from the list's first cell.
  float start = -offset;
  if (direction_ == Direction::VERTICAL && fillOrder_ == VerticalFillOrder::TOP_DOWN)
    start = offset + cellStarts_.back() - viewSize_.height;
  float end = start + viewLength;
  // With nothing in view the range becomes 0 to -1, which recycles every live cell and places
  // none.
  bool any = count > 0 && end > 0 && start < cellStarts_.back();
  ssize_t first = any ? indexAtContainerDistance(start) : 0;
  ssize_t last = any ? indexAtContainerDistance(end) : -1;
  if (last > first && cellStarts_[size_t(last)] >= end) --last;  // only touching the far edge
  // Collected first because recycle() erases from liveCells_, which would break a loop running
  // over it. Recycling before placing also lets the data source reuse these cells at once.
  std::vector<TableViewCell*> leaving;
  for (TableViewCell* cell : liveCells_)
    if (cell->getIdx() < first || cell->getIdx() > last) leaving.push_back(cell);
  for (TableViewCell* cell : leaving) recycle(cell);
  for (ssize_t idx = first; idx <= last; ++idx)
    if (!cellAtIndex(idx)) placeCell(idx);
}

// The delegate is told while the cell still has its index and parent. The free queue takes its
// reference before the cell leaves the container, so the cell outlives the removal. Forgetting
// touchedCell_ keeps a later touch end from reporting a cell that has left.
void TableView::recycle(TableViewCell* cell) {
  if (cell == touchedCell_) touchedCell_ = nullptr;
  if (delegate_) delegate_->tableCellWillRecycle(this, cell);
  liveCells_.erase(std::remove(liveCells_.begin(), liveCells_.end(), cell), liveCells_.end());
  freeCells_.emplace_back(cell);
  cell->removeFromParentAndCleanup(true);
  cell->reset();
}

TableViewCell* TableView::dequeueCell() {
  if (freeCells_.empty()) return nullptr;
  // The retain and autorelease come before pop_back(), which would otherwise drop what may be the
  // last reference. The caller must add the cell to a parent, or retain it, before the autorelease
  // takes effect.
  TableViewCell* cell = freeCells_.back().get();
  cell->retain();
  cell->autorelease();  // the queue's reference goes; the caller's tree takes over
  freeCells_.pop_back();
  return cell;
}

// Fills one index through the data source. A null cell leaves a gap that each later refresh asks
// for again while the index is in view.
void TableView::placeCell(ssize_t idx) {
  if (!dataSource_) return;
  TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
  if (!cell) return;
  // A source that hands back a cell still in the free queue must not leave it there twice.
  std::erase_if(freeCells_, [cell](const RefPtr<TableViewCell>& free) { return free.get() == cell; });
  // A cell can stand at only one index, so a live one keeps its old place and idx stays empty.
  if (std::find(liveCells_.begin(), liveCells_.end(), cell) != liveCells_.end()) {
    log("TableView: the data source returned the live cell %zd again for %zd", cell->getIdx(), idx);
    return;
  }
  cell->setIdx(idx);
  cell->setAnchorPoint(Vec2());
  cell->setPosition(cellPosition(idx));
  if (cell->getParent() != container_) {
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    container_->addChild(cell);
  }
  // Inserting by index keeps liveCells_ sorted when scrolling back brings in cells ahead of those
  // already live.
  auto at = std::upper_bound(liveCells_.begin(), liveCells_.end(), idx,
                             [](ssize_t i, const TableViewCell* c) { return i < c->getIdx(); });
  liveCells_.insert(at, cell);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
  auto it = std::find_if(liveCells_.begin(), liveCells_.end(), [idx](const TableViewCell* c) { return c->getIdx() == idx; });
  return it == liveCells_.end() ? nullptr : *it;
}

// The recycled cell ends up at the back of the free queue, so a data source that dequeues gets
// this very cell to refill. Its length is not asked for again; a changed length needs
// reloadData().
void TableView::updateCellAtIndex(ssize_t idx) {
  if (idx < 0 || idx >= getNumberOfCells()) return;
  if (TableViewCell* cell = cellAtIndex(idx)) {
    recycle(cell);
    placeCell(idx);
  }
}

// Keeps the view's near edge at the same distance from the list's start, so what shows stays put.
void TableView::insertCellAtIndex(ssize_t idx) {
  bool topDown = direction_ == Direction::VERTICAL && fillOrder_ == VerticalFillOrder::TOP_DOWN;
  float oldTotal = cellStarts_.back();
  // Read before the reload, which scrolls back to the start. The data source must already report
  // the new count.
  float offset = axisOffset();
  reloadData();
  // Top-down offsets depend on the total. Growing from 500 to 550 turns -200 into -250, and with a
  // view of 200 the near edge stays at 100 from the first cell.
  if (topDown) offset += oldTotal - cellStarts_.back();
  // After a removal the old offset can lie past the new end.
  offset = std::clamp(offset, axisLimit(true), axisLimit(false));
  setContentOffset(direction_ == Direction::HORIZONTAL ? Vec2(offset, 0) : Vec2(0, offset));
}

// The same steps serve a removal: the count is read afresh and the total shrinks instead of
// growing.
void TableView::removeCellAtIndex(ssize_t idx) { insertCellAtIndex(idx); }

// Takes a point in the table's own space and tests it against each live cell's slot, which spans
// the whole view across the axis. A cell with small content is therefore hit anywhere in its row
// or column.
TableViewCell* TableView::cellAtViewPoint(const Vec2& point) const {
  Vec2 inContainer = point - container_->getPosition();
  for (TableViewCell* cell : liveCells_) {
    Size size = cell->getContentSize();
    Size slot = direction_ == Direction::HORIZONTAL
                    ? Size(cellStarts_[size_t(cell->getIdx()) + 1] - cellStarts_[size_t(cell->getIdx())], viewSize_.height)
                    : Size(viewSize_.width, cellStarts_[size_t(cell->getIdx()) + 1] - cellStarts_[size_t(cell->getIdx())]);
    if (size.width <= 0 || size.height <= 0) size = slot;
    if (Rect(cell->getPosition(), slot).containsPoint(inContainer)) return cell;
  }
  return nullptr;
}

// Returning true claims the touch; a second finger is refused while one is tracked. Hidden
// ancestors are checked separately because visible_ covers only this node. Zeroing the velocity
// makes a touch stop a gliding list.
bool TableView::onTouchBegan(const Vec2& location) {
  if (!touchEnabled_ || !visible_ || tracking_) return false;
  for (const Node* n = parent_; n; n = n->getParent())
    if (!n->isVisible()) return false;
  Vec2 local = convertToNodeSpace(location);
  if (!Rect(Vec2(), viewSize_).containsPoint(local)) return false;
  tracking_ = true;
  dragging_ = false;
  velocity_ = dragSinceUpdate_ = 0;
  touchedCell_ = cellAtViewPoint(local);
  if (touchedCell_ && delegate_) delegate_->tableCellHighlight(this, touchedCell_);
  return true;
}

void TableView::onTouchMoved(const Vec2& location, const Vec2& previous, const Vec2& start) {
  if (!tracking_) return;
  Vec2 now = convertToNodeSpace(location), before = convertToNodeSpace(previous);
  float delta = direction_ == Direction::HORIZONTAL ? now.x - before.x : now.y - before.y;
  if (!dragging_) {
    // Measured from where the touch began, so a slow drag still turns into one; the list then jumps to
    // the finger.
    Vec2 began = convertToNodeSpace(start);
    float moved = direction_ == Direction::HORIZONTAL ? now.x - began.x : now.y - began.y;
    if (std::fabs(moved) < kDragThreshold) return;
    dragging_ = true;
    // Moves below the threshold were not applied, so the first step makes up for them: moves of 5
    // and then 4 scroll by 9 at once.
    delta = moved;
    if (touchedCell_ && delegate_) delegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
  }
  scrollBy(delta);
  // Counts the finger's own movement, not the damped one, until update() turns it into a speed.
  dragSinceUpdate_ += delta;
}

void TableView::scrollBy(float delta) {
  float offset = axisOffset();
  float low = axisLimit(true), high = axisLimit(false);
  // Only a push further out is damped: at 10 past the end, another 6 adds 3, while pulling back
  // counts in full.
  if ((offset < low && delta < 0) || (offset > high && delta > 0)) delta *= kOverscrollResistance;
  offset += delta;
  if (!bounceable_) offset = std::clamp(offset, low, high);
  setContentOffset(direction_ == Direction::HORIZONTAL ? Vec2(offset, 0) : Vec2(0, offset));
}

// After a drag the velocity is kept, and update() glides on with it from the next frame.
void TableView::onTouchEnded(const Vec2& location) {
  if (!tracking_) return;
  tracking_ = false;
  if (!dragging_) {
    velocity_ = 0;
    TableViewCell* cell = touchedCell_;
    touchedCell_ = nullptr;
    if (cell && delegate_) {
      delegate_->tableCellUnhighlight(this, cell);
      // The drag threshold looks only along the scroll axis, so a finger can slide sideways off
      // the cell without dragging; the tap counts only if it lifts over the same cell.
      if (cellAtViewPoint(convertToNodeSpace(location)) == cell) delegate_->tableCellTouched(this, cell);
    }
  }
  dragging_ = false;
}

void TableView::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void TableView::onExit() {
  unscheduleUpdate();
  tracking_ = dragging_ = false;
  Node::onExit();
}

// While dragging: measures the finger's speed. Afterwards: lets the list glide, slowing down, and pulls an
// overscrolled list back to its end.
void TableView::update(float dt) {
  // Written this way round to reject NaN as well as zero and negative steps; dt is a divisor
  // below.
  if (!(dt > 0)) return;
  if (tracking_) {
    // A movement of 12 in 0.016 s gives 750 units per second. A frame without movement gives 0, so
    // a finger that pauses before lifting does not fling the list.
    if (dragging_) velocity_ = dragSinceUpdate_ / dt;
    dragSinceUpdate_ = 0;
    return;
  }
  float offset = axisOffset();
  float low = axisLimit(true), high = axisLimit(false);
  bool outside = offset < low || offset > high;
  // At rest nothing is moved, so the delegate gets no scroll calls from an idle list.
  if (std::fabs(velocity_) < kInertiaStop && !outside) {
    velocity_ = 0;
    return;
  }
  offset += velocity_ * dt;
  // Raising to the power dt makes the slowdown independent of the frame rate: 1000 falls to about
  // 224 after half a second, however many frames that took.
  velocity_ *= std::pow(0.05f, dt);  // loses 95 % of its speed per second
  if (offset < low || offset > high) {
    if (!bounceable_) {
      offset = std::clamp(offset, low, high);
      velocity_ = 0;
    } else {
      velocity_ *= std::pow(0.001f, dt);
      float target = offset < low ? low : high;
      // At 60 frames per second each step closes a fifth of the gap, so 50 becomes 40. The cap at
      // 1 keeps a long frame from overshooting the end.
      offset += (target - offset) * std::min(1.0f, dt * kSpringRate);
      // The gap shrinks by a fraction each time and would hardly ever reach zero; the snap ends
      // the motion.
      if (std::fabs(target - offset) < 0.5f) offset = target;
    }
  }
  setContentOffset(direction_ == Direction::HORIZONTAL ? Vec2(offset, 0) : Vec2(0, offset));
}

// The rectangle drawn between beginClip() and beginClipContent() is the clip shape, not visible
// content. It needs the world transform worked out here, whereas Node::visit() is given the
// parent's. The early returns come before beginClip(), so each begin has its endClip().
void TableView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!visible_) return;
  if (viewSize_.width <= 0 || viewSize_.height <= 0) return;
  AffineTransform world = parentTransform.after(getNodeToParentTransform());
  renderer.beginClip(1, false);
  renderer.drawColorRect(*this, viewSize_, Color4B{255, 255, 255, 255}, world);
  renderer.beginClipContent();
  Node::visit(renderer, parentTransform);
  renderer.endClip();
}

}  // namespace eng
