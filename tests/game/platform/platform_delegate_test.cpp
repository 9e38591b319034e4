// The platform facade: installed-games filtering, shake switch, retained call-backs, banner report, full-ad
// callback, and the game state's forwarding members.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/NotificationCenter.h"
#include "game/platform/CAndroidIosDelegate.h"
#include "game/platform/GameCenterPlatform.h"
#include "PlatformFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The tests call the facade and check its effects on three sides: the calls the host registry
// recorded, the callbacks and notifications that ran, and the flags or settings that remain. Some
// reports travel the other way, entering through CAndroidIosDelegate and ending in the facade's
// handlers. Delayed work happens only when a test advances time with step, so order and timing can
// be checked exactly. The last two tests start from GameData and follow its calls through to the
// host.
class PlatformDelegateTest : public PlatformFixture {};

// One facade method: how the test calls it, and the one host method it must reach, with that signature and
// those arguments.
struct Mapping {
  // Used only in the failure trace, to tell which entry of the table went wrong.
  const char* facadeMethod;
  std::function<void(CPlatformDelegate&)> invoke;
  const char* hostMethod;
  std::string signature;
  // Expected arguments in the text form the registry records, such as "true" for a bool and "7"
  // for an int.
  std::vector<std::string> args;
  // A plain function pointer: the callable type is fixed when the entry is made, so entries with
  // different signatures can share one array.
  void (*registerHost)(const char* name);
};

template <class F>
Mapping mapping(const char* facadeMethod, std::function<void(CPlatformDelegate&)> invoke, const char* hostMethod,
                std::vector<std::string> args = {}) {
  // The lambda captures nothing, which is what lets it convert to the function pointer in Mapping;
  // the host name therefore has to come in as its parameter.
  return {facadeMethod, std::move(invoke), hostMethod, HostRegistry::signatureOf<F>(), std::move(args),
          [](const char* name) {
            HostRegistry::shared().add<F>(hostclass::kFunctionLibrary, name,
                                          [](auto&&...) -> typename hostdetail::MethodTraits<F>::Return {
                                            // Non-void methods return an empty value: false, 0 or
                                            // "". For void the branch is discarded at compile
                                            // time, because returning {} from a void lambda would
                                            // not compile.
                                            if constexpr (!std::is_void_v<typename hostdetail::MethodTraits<F>::Return>)
                                              return {};
                                          });
          }};
}

// Every facade method that reaches the host, against the host method, signature and arguments it calls: with
// all of them registered at once, a facade method wired to the wrong one is caught.
TEST_F(PlatformDelegateTest, EveryFacadeMethodCallsItsOwnHostMethod) {
  using Text = const std::string&;
  // Several host names differ from the facade's, such as startLoadAds for startLoadBannerAd and
  // canShowVedioAd for getCanPlayVedio. Both installed-apps getters read GetInstallApps without
  // arguments, so the filter "x" stays on the game's side. Similar methods get different
  // arguments, such as "p1" and "p2" for page start and end, so that a mix-up shows.
  const Mapping mappings[] = {
      mapping<void()>("doRate", [](CPlatformDelegate& f) { f.doRate(); }, "doRate"),
      mapping<void()>("startLoadBannerAd", [](CPlatformDelegate& f) { f.startLoadBannerAd(); }, "startLoadAds"),
      mapping<void(bool)>("doShowInterstitialAd", [](CPlatformDelegate& f) { f.doShowInterstitialAd(); },
                          "doShowFullAd", {"true"}),
      mapping<void()>("doRequestFullAd", [](CPlatformDelegate& f) { f.doRequestFullAd(); }, "doRequestFullAd"),
      mapping<bool()>("isFullAdFinished", [](CPlatformDelegate& f) { f.isFullAdFinished(); }, "isFullAdFinished"),
      mapping<bool()>("getCanPlayVedio", [](CPlatformDelegate& f) { f.getCanPlayVedio(); }, "canShowVedioAd"),
      mapping<void()>("doShowVedioAd", [](CPlatformDelegate& f) { f.doShowVedioAd(); }, "doShowVedioAd"),
      mapping<void(bool)>("setBannerVisible", [](CPlatformDelegate& f) { f.setBannerVisible(false); },
                          "setBannerVisible", {"false"}),
      mapping<void(bool)>("setBannerIsAtTop", [](CPlatformDelegate& f) { f.setBannerIsAtTop(true); }, "setBannerIsTop",
                          {"true"}),
      mapping<void(bool)>("setHalfBannerAdVisiable", [](CPlatformDelegate& f) { f.setHalfBannerAdVisiable(true); },
                          "setHalfBannerAdVisiable", {"true"}),
      mapping<float()>("getBannerHeight", [](CPlatformDelegate& f) { f.getBannerHeight(); }, "getBannerHeight"),
      mapping<void(Text)>("doEventByName", [](CPlatformDelegate& f) { f.doEventByName("e1"); }, "doEventByName",
                          {"e1"}),
      mapping<void(Text, int)>("doEventVaule", [](CPlatformDelegate& f) { f.doEventVaule("e2", 7); }, "doEventVaule",
                               {"e2", "7"}),
      mapping<void(Text)>("doEventPageStart", [](CPlatformDelegate& f) { f.doEventPageStart("p1"); },
                          "doEventPageStart", {"p1"}),
      mapping<void(Text)>("doEventPageEnd", [](CPlatformDelegate& f) { f.doEventPageEnd("p2"); }, "doEventPageEnd",
                          {"p2"}),
      mapping<void(Text)>("doOpenStoreUrl", [](CPlatformDelegate& f) { f.doOpenStoreUrl("https://s/1"); },
                          "doOpenStoreUrl", {"https://s/1"}),
      mapping<void(Text)>("doOpenStoreUrlForLarkspin",
                          [](CPlatformDelegate& f) { f.doOpenStoreUrlForLarkspin("https://s/2"); },
                          "doOpenStoreUrlForLarkspin", {"https://s/2"}),
      mapping<void(Text)>("doListDeveloperApps", [](CPlatformDelegate& f) { f.doListDeveloperApps("dev"); },
                          "doListDeveloperApps", {"dev"}),
      mapping<void(Text)>("openWebUrl", [](CPlatformDelegate& f) { f.openWebUrl("https://w/3"); }, "openWebUrl",
                          {"https://w/3"}),
      mapping<void()>("doSendEmail", [](CPlatformDelegate& f) { f.doSendEmail(); }, "doSendEmail"),
      mapping<void()>("showAppWall", [](CPlatformDelegate& f) { f.showAppWall(); }, "showAppWall"),
      mapping<void(Text)>("doAlert", [](CPlatformDelegate& f) { f.doAlert("hello"); }, "alert", {"hello"}),
      mapping<bool(Text, Text)>("doCopyPictureToPhoto",
                                [](CPlatformDelegate& f) { f.doCopyPictureToPhoto("/tmp/p.png", "shot"); },
                                "copyToPhoto", {"/tmp/p.png", "shot"}),
      mapping<void(int)>("doSetHorizontalAlignment",
                         [](CPlatformDelegate& f) { f.doSetHorizontalAlignment(EHALIGMENT_RIGHT); },
                         "setHorizontalAlignment", {"2"}),
      mapping<void(int)>("doShake",
                         [](CPlatformDelegate& f) {
                           // The host sees a shake only while the switch is on, so the entry turns
                           // it on itself and does not depend on other entries.
                           f.setEnableShake(true);
                           f.doShake(30);
                         },
                         "doShake", {"30"}),
      mapping<void(Text, Text, Text)>("doShareImage", [](CPlatformDelegate& f) { f.doShareImage("a", "b", "c"); },
                                      "doShareImage", {"a", "b", "c"}),
      mapping<std::string()>("getInstallAppPackages", [](CPlatformDelegate& f) { f.getInstallAppPackages(); },
                             "GetInstallApps"),
      mapping<std::string()>("getInstalledGames", [](CPlatformDelegate& f) { f.getInstalledGames("x"); },
                             "GetInstallApps"),
      mapping<std::string(Text)>("getOnlineParam", [](CPlatformDelegate& f) { f.getOnlineParam("k"); },
                                 "GetOnlineParam", {"k"}),
      mapping<std::string()>("getDeviceIdentify", [](CPlatformDelegate& f) { f.getDeviceIdentify(); },
                             "GetDeviceIdentify"),
      mapping<void(int)>("onVibrate", [](CPlatformDelegate& f) { f.onVibrate(40); }, "vibrate", {"40"}),
      mapping<void()>("onCancelVibrate", [](CPlatformDelegate& f) { f.onCancelVibrate(); }, "cancelVibrate"),
  };
  // Everything is registered before the first call. Otherwise a wrongly wired method could miss
  // the lookup and be skipped, instead of being recorded under the wrong name.
  for (const Mapping& m : mappings) m.registerHost(m.hostMethod);
  for (const Mapping& m : mappings) {
    SCOPED_TRACE(m.facadeMethod);
    host().clearCalls();
    m.invoke(facade());
    const std::vector<HostRegistry::Call> calls = host().calls();
    // Exactly one call is allowed, so extra host calls fail too. The check must stop the test
    // here, because calls[0] below would read past the end of an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, kFunctions);
    EXPECT_EQ(calls[0].name, m.hostMethod);
    EXPECT_EQ(calls[0].signature, m.signature);
    EXPECT_EQ(calls[0].args, m.args);
  }
}

// In the first case "a.orbwick.x1;v" contains the filter and is cut to "a.orbwick.x", losing the
// semicolon, what follows it and the one character before it. "b.other.y1;v" is dropped,
// "c.orbwick.z9;v" becomes "c.orbwick.z", and the results are joined with a comma. If nothing is
// kept, the answer is the word "null", not an empty string.
TEST_F(PlatformDelegateTest, InstalledGamesKeepMatchingEntriesUpToTheCharacterBeforeTheSemicolon) {
  struct Case {
    const char* hostList;
    const char* filter;
    const char* expected;
  };
  // An entry counts only once its comma is reached, so in the second case the last game is lost
  // although it matches.
  const Case cases[] = {
      {"a.orbwick.x1;v,b.other.y1;v,c.orbwick.z9;v,", "orbwick", "a.orbwick.x,c.orbwick.z"},
      {"a.orbwick.x1;v,b.other.y1;v,c.orbwick.z9;v", "orbwick", "a.orbwick.x"},  // no closing comma
      {"", "orbwick", "null"},
      {"a.orbwick.x1,c.orbwick.z9,", "orbwick", "null"},  // no ";" anywhere
      {";orbwick,", "orbwick", ";orbwick"},                // a leading ";" keeps the whole entry
      {"a.Orbwick.x1;v,", "orbwick", "null"},              // case-sensitive
      {"p1;v,q2;v,", "", "p,q"},                           // an empty filter matches all
  };
  for (const Case& c : cases) {
    const std::string list = c.hostList;
    // The closure owns a copy of the list, since it stays in the registry after this pass of the
    // loop. Each pass replaces the previous host method.
    host().add<std::string()>(kFunctions, "GetInstallApps", [list] { return list; });
    EXPECT_EQ(facade().getInstalledGames(c.filter), c.expected) << "host list '" << c.hostList << "'";
    // The unfiltered getter must hand back the host's text exactly, including empty lists and
    // missing commas.
    EXPECT_EQ(facade().getInstallAppPackages(), c.hostList);
  }
}

TEST_F(PlatformDelegateTest, DoShakeReachesTheHostOnlyWhileEnabledAndTheSwitchPersists) {
  registerNoOp<void(int)>(kFunctions, "doShake");
  // The host method is already registered, so an empty call list can only come from the switch
  // being off.
  facade().doShake(13);
  EXPECT_THAT(host().calls(), IsEmpty());
  EXPECT_FALSE(facade().getEnableShake());

  facade().setEnableShake(true);
  // The fallback passed here is false, so reading true proves that the value was really written to
  // the settings store.
  EXPECT_TRUE(eng::SettingsStore::shared().getBool("EnableShake", false));
  EXPECT_TRUE(facade().getEnableShake());
  facade().doShake(13);
  EXPECT_THAT(argsOf("doShake"), ElementsAre(ElementsAre("13")));
  // The first 13 is the request made while the switch was off: it is kept although the host never
  // saw it.
  EXPECT_THAT(facade().getShakeRequests(), ElementsAre(13, 13)) << "every request is kept for the board's tests";
}

TEST_F(PlatformDelegateTest, RetainedSettersHoldOneReferenceAndIgnoreTheObjectAlreadyHeld) {
  // The test's own references keep both actions alive, so their counts can still be read after the
  // facade has released them.
  eng::RefPtr<eng::CallFunc> first(eng::CallFunc::create([] {}));
  eng::RefPtr<eng::CallFunc> second(eng::CallFunc::create([] {}));
  // The count is measured, not assumed, because a new action may also be held by the autorelease
  // pool. No frame is stepped in this test, so the pool does not drain and shift the counts. The
  // second action is created the same way and shares this base.
  const unsigned base = first->getReferenceCount();

  facade().setBannerShowCall(first.get());
  EXPECT_EQ(first->getReferenceCount(), base + 1);
  facade().setBannerShowCall(first.get());
  EXPECT_EQ(first->getReferenceCount(), base + 1) << "the same object again changes nothing";
  // Replacing the held action must release the old one as well as retain the new one; passing null
  // below only releases.
  facade().setBannerShowCall(second.get());
  EXPECT_EQ(first->getReferenceCount(), base);
  EXPECT_EQ(facade().getBannerShowCall(), second.get());
  facade().setBannerShowCall(nullptr);
  EXPECT_EQ(second->getReferenceCount(), base);

  facade().setRateTouchCallBack(first.get());
  EXPECT_EQ(facade().getRateTouchCallBack(), first.get());
  EXPECT_EQ(first->getReferenceCount(), base + 1);
}

// Both closures append to one list, so the order itself is compared and not just the fact that
// each ran.
TEST_F(PlatformDelegateTest, DoRateRunsTheRateTouchCallbackBeforeAskingTheHost) {
  std::vector<std::string> order;
  host().add<void()>(kFunctions, "doRate", [&] { order.push_back("host"); });
  facade().setRateTouchCallBack(eng::CallFunc::create([&] { order.push_back("callback"); }));
  facade().doRate();
  EXPECT_THAT(order, ElementsAre("callback", "host"));
}

TEST_F(PlatformDelegateTest, ACallbackMayReplaceItselfWhileItRuns) {
  int runs = 0;
  // The callback drops the facade's reference to the action that is being executed. The action has
  // to stay alive until it returns, or the closure would be destroyed while its code is still
  // running.
  facade().setRateTouchCallBack(eng::CallFunc::create([&] {
    ++runs;
    facade().setRateTouchCallBack(nullptr);  // releases the running action's last holder
  }));
  step(kFrame);  // the autorelease pool lets go, so the facade holds the only reference
  facade().doRate();
  // The slot is now empty, so the second call runs no callback and the count stays at 1.
  facade().doRate();
  EXPECT_EQ(runs, 1);
}

TEST_F(PlatformDelegateTest, BannerFlagsHoldWhatTheGameLastAsked) {
  host().add<void(bool)>(kFunctions, "setBannerIsTop", [](bool) {});
  host().add<void(bool)>(kFunctions, "setBannerVisible", [](bool) {});
  // Both values are set in turn, so the getters are seen to follow each request whatever the flags
  // were at the start.
  facade().setBannerIsAtTop(false);
  facade().setBannerVisible(false);
  EXPECT_FALSE(facade().getBannerIsAtTop());
  EXPECT_FALSE(facade().getBannerIsVisible());
  facade().setBannerIsAtTop(true);
  facade().setBannerVisible(true);
  EXPECT_TRUE(facade().getBannerIsAtTop());
  EXPECT_TRUE(facade().getBannerIsVisible());
  // The host is told about each request as well, in the order they were made.
  EXPECT_THAT(argsOf("setBannerVisible"), ElementsAre(ElementsAre("false"), ElementsAre("true")));
}

TEST_F(PlatformDelegateTest, ABannerShownWhileHiddenIsHiddenAgainAfterTheNotifications) {
  std::vector<std::string> order;
  host().add<void(bool)>(kFunctions, "setBannerVisible",
                         [&](bool visible) { order.push_back(visible ? "show" : "hide"); });
  auto& notifications = eng::NotificationCenter::shared();
  notifications.addObserver(this, "BannerShow", [&](void*) { order.push_back("BannerShow"); });
  notifications.addObserver(this, "BannerShow2", [&](void*) { order.push_back("BannerShow2"); });
  facade().setBannerShowCall(eng::CallFunc::create([&] { order.push_back("callback"); }));
  // Marks the banner as hidden for the report below. This already sends a "hide" to the host, so
  // the list is cleared before the part under test.
  facade().setBannerVisible(false);
  order.clear();

  CAndroidIosDelegate::getInstance()->onBannerShow();  // the host's report reaches the facade
  EXPECT_TRUE(facade().getIsBannerShow());
  // The report is delayed by about a tenth of a second: nothing has happened at 0.09 s, and the
  // next step, reaching 0.11 s, crosses the limit.
  step(0.09);
  EXPECT_THAT(order, IsEmpty());
  step(0.02);
  // Observers hear of the banner first, then the host is told to hide it again because the game
  // last asked for it hidden, and the banner-show callback comes last.
  EXPECT_THAT(order, ElementsAre("BannerShow", "BannerShow2", "hide", "callback"));
  step(1.0);
  EXPECT_EQ(order.size(), 4u) << "the report fires once";

  order.clear();
  // Asking for the banner sends a "show" to the host, which is cleared so that only the second
  // report's effects are compared.
  facade().setBannerVisible(true);
  order.clear();
  facade().onBannerShow();
  step(0.2);
  EXPECT_THAT(order, ElementsAre("BannerShow", "BannerShow2", "callback")) << "a visible banner is left alone";
  // The observers capture the local list by reference, so they must be removed before it goes out
  // of scope.
  notifications.removeAllObservers(this);
}

// Two closings raise the count only to 1, because the closed callback is used up by its first run.
// The video-end callback is kept and can be reached by two routes, the host's report and the
// facade's own method, which gives 2.
TEST_F(PlatformDelegateTest, TheFullAdClosedCallbackFiresOnceTheVideoEndCallbackStays) {
  int closed = 0, ended = 0;
  facade().setFullAdClosedCallback([&] { ++closed; });
  facade().onFullAdClose();
  facade().onFullAdClose();
  EXPECT_EQ(closed, 1);

  facade().setVedioPlayEnd_callBack([&] { ++ended; });
  CAndroidIosDelegate::getInstance()->onVedioAdEnd();
  facade().doVedioPlayCallBack();
  EXPECT_EQ(ended, 2);
}

// The first close adds 1 and installs the inner callback; the second runs that one and adds 10,
// giving 11. If the facade emptied its slot after running the callback instead of before, the new
// one would be lost and the count would stay at 1.
TEST_F(PlatformDelegateTest, AFullAdCallbackMayInstallTheNextOne) {
  int closed = 0;
  facade().setFullAdClosedCallback([&] {
    ++closed;
    facade().setFullAdClosedCallback([&] { closed += 10; });
  });
  facade().onFullAdClose();
  facade().onFullAdClose();
  EXPECT_EQ(closed, 11);
}

// showFullAd must reach the host with the argument "true", the same as an interstitial requested
// from the facade directly.
TEST_F(PlatformDelegateTest, GameDataForwardsFullAdsToTheFacade) {
  registerNoOp<void()>(kFunctions, "doRequestFullAd");
  registerNoOp<void(bool)>(kFunctions, "doShowFullAd");
  GameData::getInstance()->preReqFullAd();
  GameData::getInstance()->showFullAd();
  EXPECT_THAT(callNames(), ElementsAre("doRequestFullAd", "doShowFullAd"));
  EXPECT_THAT(argsOf("doShowFullAd"), ElementsAre(ElementsAre("true")));
}

TEST_F(PlatformDelegateTest, SubmitScoreSendsTheModesBestUnderItsLeaderboard) {
  registerNoOp<void(Text, int)>(kGameService, "submitScore");
  GameData& data = *GameData::getInstance();
  // The three bests differ from each other and from the 7 passed later, so a score taken from the
  // wrong place cannot match by chance.
  data.setBestScoreClassicNum(120);
  data.setBestScoreSurvivalNum(340);
  data.setBestScoreBombNum(560);
  const std::pair<GAMEMODE, std::string> modes[] = {
      {GAMEMODE_CLASSIC, "120"}, {GAMEMODE_SURVIVAL, "340"}, {GAMEMODE_BOMB, "560"}};
  for (const auto& [mode, best] : modes) {
    host().clearCalls();
    data.setGameMode(mode);
    data.submitScore(7);  // the argument is ignored
    // The expected board comes from the same lookup the game uses, so no identifier is written out
    // here; the checks after the loop show that neighbouring modes do not share one.
    const std::string board = GameCenterPlatform::getLeaderboardIdentifier(mode);
    EXPECT_THAT(argsOf("submitScore"), ElementsAre(ElementsAre(board, best)));
  }
  EXPECT_NE(GameCenterPlatform::getLeaderboardIdentifier(0), GameCenterPlatform::getLeaderboardIdentifier(1));
  EXPECT_NE(GameCenterPlatform::getLeaderboardIdentifier(1), GameCenterPlatform::getLeaderboardIdentifier(2));

  host().clearCalls();
  // A mode outside the three has no leaderboard. submitScore is still registered on the host, so
  // the empty call list shows that the game did not send anything.
  data.setGameMode(static_cast<GAMEMODE>(3));
  data.submitScore(7);
  EXPECT_THAT(host().calls(), IsEmpty());
  EXPECT_EQ(GameCenterPlatform::getLeaderboardIdentifier(-1), "");
}

}  // namespace
