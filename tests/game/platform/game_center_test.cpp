// The game-service and share handles: initial values, what reaches the host, and the share dispatch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/platform/CSocialShareDelegate.h"
#include "game/platform/GameCenterPlatform.h"
#include "PlatformFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GameCenterTest : public PlatformFixture {};

TEST_F(GameCenterTest, StartsWithTheFixedTopScoreAndNoRank) {
  GameCenterPlatform& service = *GameCenterPlatform::getInstance();
  EXPECT_EQ(service.getTopScore(), 88245);
  EXPECT_EQ(service.getTmpRank(), -1);
  EXPECT_EQ(service.getHostClassPath(), "cn/orbwick/toolkit/GameServiceLibrary");
}

TEST_F(GameCenterTest, CallsReachTheGameServiceClassWithTheirArguments) {
  GameCenterPlatform& service = *GameCenterPlatform::getInstance();
  registerNoOp<void(Text)>(kGameService, "showLeaderboard");
  registerNoOp<void(Text, int)>(kGameService, "incrementAchievement");
  // Methods whose answer is checked get a real body; a no-op would return false or an empty string
  // and prove nothing.
  host().add<bool()>(kGameService, "isConnected", [] { return true; });
  host().add<std::string(Text)>(kGameService, "getLeaderboardRank", [](Text board) { return board + ":3"; });
  service.showLeaderboard("");
  service.incrementAchievement("ach", 2);
  EXPECT_TRUE(service.isConnected());
  EXPECT_EQ(service.getRank("classic"), "classic:3");
  EXPECT_THAT(argsOf("showLeaderboard"), ElementsAre(ElementsAre(""))) << "an empty identifier reaches the host";
  EXPECT_THAT(argsOf("incrementAchievement"), ElementsAre(ElementsAre("ach", "2")));
  EXPECT_EQ(host().calls().front().classPath, kGameService);
}

TEST_F(GameCenterTest, CallbacksRunOnlyWhenSet) {
  GameCenterPlatform& service = *GameCenterPlatform::getInstance();
  service.onFinish();  // nothing set: nothing happens
  int finished = 0, connected = 0;
  service.setFinishedCallback([&] { ++finished; });
  service.setConnectedCallback([&] { ++connected; });
  service.onFinish();
  service.onGameCenterConnected();
  // Runs neither callback, so both counts stay at 1.
  service.onUnFinshed();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(connected, 1);
  // The lambdas refer to this test's local counters and the service lives on, so leaving them set
  // would let a later report write to dead variables.
  service.setFinishedCallback(nullptr);
  service.setConnectedCallback(nullptr);
}

TEST_F(GameCenterTest, SocialShareDispatchesOnThePlatformCode) {
  eng::RefPtr<CSocialShareDelegate> share(CSocialShareDelegate::create());
  ASSERT_TRUE(share);
  registerNoOp<void(Text, Text, Text, Text)>(kShare, "facebookShare");
  registerNoOp<void(Text, Text, Text)>(kShare, "twitterShare");
  registerNoOp<void(Text, Text, Text)>(kShare, "systemShare");
  struct Case {
    int platform;
    const char* method;
    std::vector<std::string> args;
  };
  // The letters mark the share fields by position, which makes the reordering visible: code 1
  // sends the second, fourth, third and first field, code 2 drops the first, and code 3 drops the
  // fourth.
  const Case cases[] = {
      {1, "facebookShare", {"B", "D", "C", "A"}},
      {2, "twitterShare", {"B", "D", "C"}},
      {3, "systemShare", {"B", "C", "A"}},
  };
  for (const Case& c : cases) {
    // Empties the log only; the registered methods stay for the next case.
    host().clearCalls();
    share->socialShare({"A", "B", "C", "D", c.platform});
    ASSERT_EQ(host().calls().size(), 1u) << "platform " << c.platform;
    EXPECT_EQ(host().calls()[0].name, c.method);
    EXPECT_EQ(host().calls()[0].args, c.args);
  }
  host().clearCalls();
  // The codes just outside 1 to 3 reach no host method.
  share->socialShare({"A", "B", "C", "D", 0});
  share->socialShare({"A", "B", "C", "D", 4});
  EXPECT_THAT(host().calls(), IsEmpty());
}

TEST_F(GameCenterTest, ShareQueriesAndCallbacks) {
  eng::RefPtr<CSocialShareDelegate> share(CSocialShareDelegate::create());
  EXPECT_EQ(share->getSharePlatform(), 0) << "no host method";
  // Registered after the delegate was created and already asked once, so the method is looked up
  // at each query.
  host().add<int()>(kShare, "getSharePlatform", [] { return 3; });
  EXPECT_EQ(share->getSharePlatform(), 3);
  std::string error;
  // Copies the message into a string, so the check below doesn't depend on how long the pointer
  // stays valid.
  share->setShareErrorCallback([&](const char* message) { error = message; });
  share->onShareError("no network");
  share->onShareSuccess();  // not set: nothing
  EXPECT_EQ(error, "no network");
}

}  // namespace
