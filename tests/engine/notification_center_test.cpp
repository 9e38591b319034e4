// NotificationCenter: delivery order and payload, and observers changing while a post is in progress.
#include "engine/core/NotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using eng::NotificationCenter;
using testing::ElementsAre;

namespace {
// Registers lambdas that append to a list of calls, posts notifications and compares the list, so
// both who was called and in what order are checked. An observer is identified by its owner's
// address together with a name; the integers' values are never read. Except in the last test, each
// test has its own center, so no observers carry over. Several handlers change the center from
// within a post.
int ownerA, ownerB, ownerC;  // distinct addresses to key observers by
}

TEST(NotificationCenter, DeliversPayloadToObserversOfThatNameInOrder) {
  NotificationCenter center;
  std::vector<std::string> calls;
  int payload = 5;
  center.addObserver(&ownerA, "saved",
                     [&](void* p) { calls.push_back("A" + std::to_string(*static_cast<int*>(p))); });
  center.addObserver(&ownerB, "saved", [&](void*) { calls.push_back("B"); });
  center.addObserver(&ownerC, "other", [&](void*) { calls.push_back("C"); });
  // The pointer is handed on untyped. The handler casts it back to int*, so poster and observer
  // must agree on the type.
  center.postNotification("saved", &payload);
  center.postNotification("nobody listens");
  EXPECT_THAT(calls, ElementsAre("A5", "B"));
}

TEST(NotificationCenter, AddingAgainReplacesTheHandler) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver(&ownerA, "n", [&](void*) { calls.push_back("old"); });
  // Same owner and same name, so this takes the first handler's place and does not add a second
  // call.
  center.addObserver(&ownerA, "n", [&](void*) { calls.push_back("new"); });
  center.postNotification("n");
  EXPECT_THAT(calls, ElementsAre("new"));
}

TEST(NotificationCenter, RemovalByNameAndByOwner) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver(&ownerA, "x", [&](void*) { calls.push_back("Ax"); });
  center.addObserver(&ownerA, "y", [&](void*) { calls.push_back("Ay"); });
  center.addObserver(&ownerB, "x", [&](void*) { calls.push_back("Bx"); });
  // Takes away just the "x" entry: ownerA still has "y" until removeAllObservers, and ownerB keeps
  // its own "x".
  center.removeObserver(&ownerA, "x");
  center.postNotification("x");
  center.removeAllObservers(&ownerA);
  center.postNotification("y");
  EXPECT_THAT(calls, ElementsAre("Bx"));
  EXPECT_FALSE(center.hasObserver(&ownerA, "y"));
  EXPECT_TRUE(center.hasObserver(&ownerB, "x"));
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalledAfterwards) {
  NotificationCenter center;
  std::vector<std::string> calls;
  // Added first, so it runs first and removes B and C before their turn in the same post.
  center.addObserver(&ownerA, "n", [&](void*) {
    calls.push_back("A");
    center.removeObserver(&ownerB, "n");
    center.removeAllObservers(&ownerC);
  });
  center.addObserver(&ownerB, "n", [&](void*) { calls.push_back("B"); });
  center.addObserver(&ownerC, "n", [&](void*) { calls.push_back("C"); });
  center.postNotification("n");
  center.postNotification("n");
  EXPECT_THAT(calls, ElementsAre("A", "A"));
}

TEST(NotificationCenter, AHandlerMayRemoveItselfWhileItsCapturesAreStillInUse) {
  NotificationCenter center;
  auto label = std::make_shared<std::string>("still alive");
  std::vector<std::string> calls;
  center.addObserver(&ownerA, "n", [&center, &calls, label](void*) {
    center.removeAllObservers(&ownerA);  // destroys the stored handler unless the post keeps it alive
    calls.push_back(*label);
  });
  // The handler's copy is now the last owner of the string. If the handler were destroyed during
  // the call, reading label afterwards would touch freed memory.
  label.reset();
  center.postNotification("n");
  // Finds nobody, since the first post removed the observer; hence a single entry in calls.
  center.postNotification("n");
  EXPECT_THAT(calls, ElementsAre("still alive"));
}

TEST(NotificationCenter, ObserversAddedDuringAPostWaitForTheNextOne) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver(&ownerA, "n", [&](void*) {
    calls.push_back("A");
    // Adds B just once; without the test, the second post would replace B's handler while
    // delivering.
    if (!center.hasObserver(&ownerB, "n")) {
      center.addObserver(&ownerB, "n", [&](void*) { calls.push_back("B"); });
    }
  });
  center.postNotification("n");
  EXPECT_THAT(calls, ElementsAre("A"));
  center.postNotification("n");
  // The first post gives A and the second gives A, then B.
  EXPECT_THAT(calls, ElementsAre("A", "A", "B"));
}

TEST(NotificationCenter, AHandlerMayPostAgain) {
  NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver(&ownerA, "outer", [&](void*) {
    calls.push_back("outer");
    // A post inside a post: "inner" must be delivered by the time the outer call returns.
    center.postNotification("inner");
  });
  center.addObserver(&ownerB, "inner", [&](void*) { calls.push_back("inner"); });
  center.postNotification("outer");
  EXPECT_THAT(calls, ElementsAre("outer", "inner"));
}

TEST(NotificationCenter, SharedIsOneInstance) {
  // Compares addresses, so a copy with equal contents would not pass.
  EXPECT_EQ(&NotificationCenter::shared(), &NotificationCenter::shared());
}
