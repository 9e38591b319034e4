// Reference counting, the autorelease pool and the create() convention.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace eng {
namespace {

// Raised by every Probe constructor and lowered by every destructor, so tests can tell that an
// object died without touching its dangling pointer.
int liveProbes = 0;

class Probe : public Ref {
 public:
  Probe() { ++liveProbes; }
  ~Probe() override { --liveProbes; }
  bool init(bool succeed) { return succeed; }
  static Probe* create(bool succeed = true) { return createAutoreleased<Probe>(succeed); }
};

// Autoreleases another object from its destructor, as a node holding a queued callback might.
class ChainProbe : public Probe {
 public:
  // Runs before ~Probe, so the replacement is counted before this object is subtracted: liveProbes
  // goes 1, 2, 1.
  ~ChainProbe() override { Probe::create(); }
  bool init() { return true; }
};

class RefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One drain is not enough: a ChainProbe destroyed by the first leaves a new Probe in the pool
    // for the second. The counter is reset last, after those destructors have lowered it.
    AutoreleasePool::shared().drain();
    AutoreleasePool::shared().drain();
    liveProbes = 0;
  }
};

TEST_F(RefTest, DrainReleasesEachAutoreleaseExactlyOnce) {
  Probe* kept = Probe::create();
  kept->retain();
  Probe::create();
  Probe* twice = Probe::create();
  twice->retain();
  twice->autorelease();
  // Four entries for three objects, since `twice` is pooled twice. Its two references match its
  // two entries, so the drain destroys it, while `kept` goes from 2 to 1.
  EXPECT_EQ(AutoreleasePool::shared().size(), 4u);
  EXPECT_EQ(liveProbes, 3);

  AutoreleasePool::shared().drain();
  EXPECT_EQ(liveProbes, 1);  // only `kept` survives, with one reference
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_EQ(AutoreleasePool::shared().size(), 0u);

  AutoreleasePool::shared().drain();  // an empty drain releases nothing more
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(liveProbes, 0);
}

TEST_F(RefTest, CreateReturnsNullWhenInitFailsAndLeaksNothing) {
  EXPECT_EQ(Probe::create(false), nullptr);
  EXPECT_EQ(liveProbes, 0);
  EXPECT_EQ(AutoreleasePool::shared().size(), 0u);

  Probe* made = Probe::create(true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(AutoreleasePool::shared().contains(made));
  EXPECT_EQ(made->getReferenceCount(), 1u);
  AutoreleasePool::shared().drain();
  EXPECT_EQ(liveProbes, 0);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
  createAutoreleased<ChainProbe>();
  AutoreleasePool::shared().drain();
  EXPECT_EQ(liveProbes, 1);  // the one made by the destructor
  EXPECT_EQ(AutoreleasePool::shared().size(), 1u);
  AutoreleasePool::shared().drain();
  EXPECT_EQ(liveProbes, 0);
}

TEST_F(RefTest, RefPtrHoldsOneReference) {
  Probe* probe = Probe::create();
  {
    RefPtr<Probe> holder(probe);
    RefPtr<Probe> copy = holder;
    // The pool's reference plus `holder` and `copy`. The move hands over the reference of `copy`,
    // so the count stays 3; the drain leaves 2, and the end of the block drops both, after which
    // `probe` dangles.
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    RefPtr<Probe> moved = std::move(copy);
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(liveProbes, 1);
  }
  EXPECT_EQ(liveProbes, 0);
}

}  // namespace
}  // namespace eng
