// Table view: only visible cells exist, scrolled-out cells are reused, taps reach the delegate and drags
// scroll without tapping.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/TableView.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Checks a scrolling table against a list source that counts the cells it creates and records the
// touched indices. The fixture hands one such object to the table as both data source and
// delegate, so a test changes the list through its count and then reads back what the table did.
// Touches go through the director's event dispatcher in world coordinates, while scrolling is also
// set directly through the container offset.
class Source : public TableViewDataSource, public TableViewDelegate {
 public:
  Size cellSizeForTable(TableView*) override { return Size(200, 100); }
  TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      ++created;
    }
    // Set on reused cells too, since a dequeued cell may still carry the name of its earlier
    // index.
    cell->setName("cell " + std::to_string(idx));
    return cell;
  }
  ssize_t numberOfCellsInTableView(TableView*) override { return count; }
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

  ssize_t count = 100;
  int created = 0;
  std::vector<ssize_t> touched;
};

class TableViewTest : public test::EngineFixture {
 protected:
  TableView* makeTable() {
    TableView* table = TableView::create(&source_, Size(200, 300));
    table->setDelegate(&source_);
    table->setPosition(100, 100);
    scene()->addChild(table);
    return table;
  }
  std::set<ssize_t> liveIndices(TableView* table) {
    std::set<ssize_t> out;
    // The cast relies on the container holding nothing but cells. A set hides duplicates, so two
    // cells with one index would show only in getLiveCellCount.
    for (Node* child : table->getContainer()->getChildren()) out.insert(static_cast<TableViewCell*>(child)->getIdx());
    return out;
  }
  void drag(Vec2 from, Vec2 to, int moves) {
    auto& events = director().getEventDispatcher();
    events.touchBegan(0, from);
    // Counting from 1 makes the last move land exactly on the end point, so the release adds no
    // further distance.
    for (int i = 1; i <= moves; ++i) {
      events.touchMoved(0, from + (to - from) * (float(i) / float(moves)));
      step(kFrame);
    }
    events.touchEnded(0, to);
  }
  Source source_;
};

TEST_F(TableViewTest, ShowsTheTopCellsFirstAndReusesCellsWhileScrolling) {
  TableView* table = makeTable();
  EXPECT_EQ(liveIndices(table), (std::set<ssize_t>{0, 1, 2}));
  TableViewCell* top = table->cellAtIndex(0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getPosition(), Vec2(0, 9900));  // top-down: cell 0 at the container's top
  for (int i = 1; i <= 500; ++i) {
    // The minimum offset shows the top of the list: 300 - 100 × 100 = -9700. Adding to y moves the
    // content up and brings in later cells.
    table->setContentOffset(table->minContainerOffset() + Vec2(0, float(i) * 17.5f));
    EXPECT_LE(table->getLiveCellCount(), 4u);
  }
  // 500 × 17.5 = 8750 down: cells 87.5 .. 90.5 are in view.
  EXPECT_EQ(liveIndices(table), (std::set<ssize_t>{87, 88, 89, 90}));
  // At most four cells are live at once, which leaves room for one spare over all 500 steps.
  EXPECT_LE(source_.created, 5);
  EXPECT_EQ(table->cellAtIndex(88)->getName(), "cell 88");
}

TEST_F(TableViewTest, TapTouchesTheCellUnderTheFingerButADragDoesNot) {
  TableView* table = makeTable();
  auto& events = director().getEventDispatcher();
  events.touchBegan(0, Vec2(150, 350));  // world y 350 = view y 250: the top cell
  events.touchEnded(0, Vec2(152, 352));
  EXPECT_EQ(source_.touched, std::vector<ssize_t>{0});
  drag(Vec2(150, 150), Vec2(150, 350), 10);
  EXPECT_EQ(source_.touched, std::vector<ssize_t>{0});
  // The finger rose 200, two cell heights, so cells 0 and 1 have left the view and cell 2 is at
  // its top.
  EXPECT_NEAR(table->getContentOffset().y - table->minContainerOffset().y, 200, 1e-3);
  EXPECT_NE(table->cellAtIndex(2), nullptr);
  EXPECT_EQ(table->cellAtIndex(0), nullptr);
  events.touchBegan(0, Vec2(50, 350));  // outside the view: not claimed
  events.touchEnded(0, Vec2(50, 350));
  EXPECT_EQ(source_.touched.size(), 1u);
}

TEST_F(TableViewTest, OverscrollSpringsBackToTheEnd) {
  TableView* table = makeTable();
  drag(Vec2(150, 350), Vec2(150, 150), 10);  // pulling down past the top
  EXPECT_LT(table->getContentOffset().y, table->minContainerOffset().y);
  // Two seconds of engine time let the spring finish before the exact comparison.
  step(2);
  EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);
  table->setBounceable(false);
  drag(Vec2(150, 350), Vec2(150, 150), 10);
  EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);
}

TEST_F(TableViewTest, ReloadFollowsTheDataSourceAndHorizontalListsRunLeftToRight) {
  TableView* table = makeTable();
  source_.count = 2;
  // Two cells are 200 tall in a 300 view, so the container sits at 300 - 200 = 100.
  table->reloadData();
  EXPECT_EQ(liveIndices(table), (std::set<ssize_t>{0, 1}));
  EXPECT_EQ(table->getContainer()->getPositionY(), 100);  // short list: still shown from the top
  source_.count = 0;
  table->reloadData();
  EXPECT_EQ(table->getLiveCellCount(), 0u);
  source_.count = 10;
  table->setDirection(TableView::Direction::HORIZONTAL);  // cells 200 wide in a 200-wide view
  EXPECT_EQ(liveIndices(table), (std::set<ssize_t>{0}));
  // The view now spans x 300 to 500, cutting through cell 1 (200 to 400) and cell 2 (400 to 600).
  table->setContentOffset(Vec2(-300, 0));
  EXPECT_EQ(liveIndices(table), (std::set<ssize_t>{1, 2}));
  EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(400, 0));
}

}  // namespace
}  // namespace eng
