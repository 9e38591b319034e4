// The promotion lists end to end against a loopback service: requests and their addresses, icons fetched
// one at a time, icons already on disk, refused replies, failed icons, replaced lists, the installed-games
// filter, event reports, names and the language search path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PromoFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Device.h"
#include "engine/core/FileLoader.h"
#include "game/promotion/CAdPopView.h"
#include "game/promotion/CHttpServer.h"
#include "game/promotion/CMyGamesManager.h"
#include "game/promotion/PromotionReply.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One game of a made-up service reply. The image text goes into the reply unchanged, so a test can
// give it with or without a leading slash; the serial also ends the store link.
struct Game {
  std::string name;
  std::string image;
  std::string sn;
};

// Joins the JSON by hand and escapes nothing, so names, images and serials must hold no quote or
// backslash. An empty vector gives {"Code":200,"Data":[]}, a valid reply with no games.
std::string listReply(const std::vector<Game>& games) {
  std::string text = R"({"Code":200,"Data":[)";
  for (size_t i = 0; i < games.size(); ++i) {
    const Game& g = games[i];
    text += (i ? "," : "") + std::string(R"({"Name":")") + g.name +
            R"(","StoreUrl":"https://store.example.test/)" + g.sn + R"(","ImgUrlSmall":")" + g.image +
            R"(","SN":")" + g.sn + "\"}";
  }
  return text + "]}";
}

// Each test works on a manager of its own instead of the shared instance, so lists, retired
// records and callbacks start afresh. The fixture owns it through a plain pointer: a test that
// replaces the manager must release the old one first.
class GamesManagerTest : public PromoFixture {
 protected:
  void SetUp() override {
    PromoFixture::SetUp();
    // The language is set before the manager exists, because making a manager is what adds the
    // language folder to the search paths.
    eng::Device::setLanguageOverride("en");
    manager_ = makeManager();
  }
  void TearDown() override {
    // The callback given in makeManager captures this fixture, so the manager is released while
    // the counter it raises is still there. The pointer is null when a test has already released
    // the manager itself.
    if (manager_) manager_->release();
    eng::Device::setLanguageOverride("");
    PromoFixture::TearDown();
  }

  // A manager of the test's own, speaking to the loopback service and counting its down-finished calls.
  CMyGamesManager* makeManager() {
    // The caller holds the reference that comes with new and must balance it with release().
    auto* manager = new CMyGamesManager();
    manager->setServiceBaseUrl(server_.base());
    CFileDown::Limits limits;
    limits.timeoutMs = 2000;
    manager->setDownloadLimits(limits);
    manager->setDownFinishedCall(eng::CallFunc::create([this] { ++downFinished_; }));
    return manager;
  }
  // Lists the names in the order the manager returns the records. Type 2 is the default because
  // onFullScreenFinished fills that type.
  std::vector<std::string> readyNames(int type = 2) const {
    std::vector<std::string> names;
    for (sGamesInfo* game : manager_->getGamesInfoByType(type)) names.push_back(game->name);
    return names;
  }
  static fs::path iconPath(const std::string& name) {
    return fs::path(CMyGamesManager::getIconDirectory()) / name;
  }
  // Only the presence of the file counts here, not its content. Call it before handing over the
  // list, since a list whose icons are already there is finished within that same call.
  void putIconsOnDisk(std::initializer_list<const char*> names) {
    for (const char* name : names) writeFile(iconPath(name), "icon");
  }

  CMyGamesManager* manager_ = nullptr;
  int downFinished_ = 0;
};

TEST_F(GamesManagerTest, AListRequestFetchesIconsOneAtATimeThenCallsBackOnce) {
  // Alpha's image starts with a slash and the other two do not; both forms must resolve to the
  // service's /img/ folder.
  server_.route("/api/Promotion", {200, listReply({{"Alpha", "/img/a.png", "A"}, {"Beta", "img/b.png", "B"},
                                                   {"Gamma", "img/c.png", "C"}})});
  for (const char* icon : {"a", "b", "c"}) server_.route(std::string("/img/") + icon + ".png", {200, icon});
  manager_->doReauestGamesInfoByType(2);
  size_t mostActive = 0;
  ASSERT_TRUE(stepUntil([&] {
    // Sampled once per poll, so a short overlap between two polls could slip by; the server's own
    // count of simultaneous requests covers that gap.
    mostActive = std::max(mostActive, manager_->getActiveDownloadCount());
    return downFinished_ > 0;
  }));
  EXPECT_EQ(mostActive, 1u);
  EXPECT_EQ(server_.mostAtOnce(), 1);
  EXPECT_THAT(server_.requests(), ElementsAre("GET /api/Promotion?type=2&sn=", "GET /img/a.png", "GET /img/b.png",
                                              "GET /img/c.png"));
  EXPECT_THAT(readyNames(), ElementsAre("Alpha", "Beta", "Gamma"));
  sGamesInfo* first = manager_->getGamesInfoByType(2).front();
  EXPECT_EQ(first->localPath, iconPath("a.png").string());
  EXPECT_EQ(first->imageUrl, server_.base() + "/img/a.png");
  EXPECT_EQ(readFile(first->localPath), "a");
  EXPECT_EQ(manager_->getActiveDownloadCount(), 0u);
  // Runs on after the first callback, so that a second one would show up in the count.
  step(3);
  EXPECT_EQ(downFinished_, 1);
}

TEST_F(GamesManagerTest, IconsAlreadyOnDiskAreNotFetchedAgain) {
  putIconsOnDisk({"a.png", "b.png"});
  // Hands the reply text straight to the manager without a list request, so a request on the
  // server could only be an icon fetch.
  manager_->onFullScreenFinished(listReply({{"Alpha", "img/a.png", "A"}, {"Beta", "img/b.png", "B"}}));
  EXPECT_EQ(downFinished_, 1);  // at once, without any transfer
  EXPECT_THAT(readyNames(), ElementsAre("Alpha", "Beta"));
  EXPECT_EQ(manager_->getActiveDownloadCount(), 0u);
  EXPECT_THAT(server_.requests(), IsEmpty());
}

// A valid list without games still counts as finished and calls back, unlike a refused reply,
// which empties the type silently.
TEST_F(GamesManagerTest, AnEmptyListCallsBackAtOnce) {
  manager_->onFullScreenFinished(R"({"Code":200,"Data":[]})");
  EXPECT_EQ(downFinished_, 1);
  EXPECT_THAT(manager_->getGamesInfoByType(2), IsEmpty());
}

TEST_F(GamesManagerTest, FailedRequestsChangeNothingAndRefusedRepliesEmptyTheType) {
  putIconsOnDisk({"a.png"});
  manager_->onFullScreenFinished(listReply({{"Alpha", "a.png", "A"}}));
  ASSERT_EQ(downFinished_, 1);

  // The body is a valid list whose icon is already on disk, so Beta would be ready at once if the
  // body of a 500 reply were read.
  server_.route("/api/Promotion", {500, listReply({{"Beta", "a.png", "B"}})});
  manager_->doReauestGamesInfoByType(2);
  ASSERT_TRUE(stepUntil([&] { return logged("HTTP status 500"); }));
  step(0.1);
  manager_->onFullScreenFinished("HttpError");
  manager_->onFullScreenFinished("");
  EXPECT_THAT(readyNames(), ElementsAre("Alpha"));

  // Three ways to be refused: text that is not JSON, a code other than 200, and a reply without
  // Data.
  for (const char* refused : {"not json", R"({"Code":500,"Data":[]})", R"({"Code":200})"}) {
    // Fills the type again before each refusal; otherwise the list emptied in the previous round
    // would make the check pass by itself.
    manager_->onFullScreenFinished(listReply({{"Alpha", "a.png", "A"}}));
    ASSERT_EQ(readyNames().size(), 1u);
    // The refill above has just called back, so the count returns to zero before the refused reply
    // is handed over.
    downFinished_ = 0;
    manager_->onFullScreenFinished(refused);
    EXPECT_THAT(manager_->getGamesInfoByType(2), IsEmpty()) << refused;
    EXPECT_EQ(downFinished_, 0) << refused;
  }
  EXPECT_THAT(readyNames(1), IsEmpty());  // other types are untouched
}

TEST_F(GamesManagerTest, AFailedIconStopsTheChainAndFreesItsWorker) {
  server_.route("/img/a.png", {200, "a"});
  server_.route("/img/c.png", {200, "c"});  // /img/b.png is not served
  manager_->onFullScreenFinished(listReply({{"Alpha", "img/a.png", "A"}, {"Beta", "img/b.png", "B"},
                                            {"Gamma", "img/c.png", "C"}}));
  ASSERT_TRUE(stepUntil([&] { return logged("the icon of 'Beta' could not be fetched"); }));
  // Leaves time for a wrongly continued chain to ask for Gamma's icon, which the server would
  // serve.
  step(2);
  EXPECT_THAT(readyNames(), ElementsAre("Alpha"));
  // Of the three records one is ready and one is still pending, so one is counted in neither.
  EXPECT_EQ(manager_->getPendingCount(2), 1u);
  EXPECT_EQ(manager_->getActiveDownloadCount(), 0u);
  EXPECT_EQ(downFinished_, 0);
  EXPECT_EQ(server_.countRequests("GET /img/c.png"), 0u);
  EXPECT_FALSE(fs::exists(iconPath("b.png")));  // an error page is never kept as an icon
}

TEST_F(GamesManagerTest, ANewListAbandonsTheIconStillBeingFetched) {
  server_.route("/img/slow.png", {200, "slow", 400});
  manager_->onFullScreenFinished(listReply({{"Slow", "img/slow.png", "S"}}));
  // The fetch starts inside onFullScreenFinished, before any step, so the next list is sure to
  // meet a running download.
  ASSERT_EQ(manager_->getActiveDownloadCount(), 1u);
  putIconsOnDisk({"fresh.png"});
  manager_->onFullScreenFinished(listReply({{"Fresh", "fresh.png", "F"}}));
  EXPECT_EQ(manager_->getActiveDownloadCount(), 0u);
  EXPECT_EQ(downFinished_, 1);
  // Waits until the server is done with the old request, so that the steps after it would bring in
  // a late result if the manager still listened for one.
  ASSERT_TRUE(server_.awaitAnswered("GET /img/slow.png", 0)) << "whatever of it reached the server is answered";
  step(2);
  EXPECT_THAT(readyNames(), ElementsAre("Fresh"));
  EXPECT_EQ(downFinished_, 1);
  EXPECT_FALSE(fs::exists(iconPath("slow.png")));
}

TEST_F(GamesManagerTest, RecordsOfAnEarlierListStayAlive) {
  putIconsOnDisk({"a.png", "b.png"});
  manager_->onFullScreenFinished(listReply({{"Alpha", "a.png", "A"}, {"Beta", "b.png", "B"}}));
  sGamesInfo* shown = manager_->getGamesInfoByType(2).front();
  manager_->onFullScreenFinished(listReply({{"Beta", "b.png", "B"}}));
  // Both records of the first list are retired, including Beta's, although Beta is in the new list
  // too: a new list makes new records rather than reusing old ones.
  EXPECT_EQ(manager_->getRetiredCount(), 2u);
  EXPECT_EQ(shown->name, "Alpha");  // still readable by a pop-up that shows it
  EXPECT_THAT(readyNames(), ElementsAre("Beta"));
}

TEST_F(GamesManagerTest, TheInstalledFilterComesFromTheHostAndIsEncoded) {
  EXPECT_EQ(manager_->getInstalledList(), "null");  // no host method: nothing installed
  host().add<std::string()>(kFunctions, "GetInstallApps", [] {
    return std::string("cn.orbwick.blocks1;1,com.other.app1;1,cn.orbwick.tiles2;2,");
  });
  // A new manager is made once the host method exists, so its installed list cannot be the "null"
  // seen above.
  manager_->release();
  manager_ = makeManager();
  std::string installed = facade().getInstalledGames("orbwick");
  ASSERT_EQ(manager_->getInstalledList(), installed);
  // With a comma in the text the encoding has something to change; otherwise the address check
  // below could pass without any encoding.
  ASSERT_NE(installed.find(','), std::string::npos);
  server_.route("/api/Promotion", {200, listReply({})});
  manager_->doReauestGamesWithFilterInstalled();
  ASSERT_TRUE(stepUntil([&] { return downFinished_ > 0; }));
  EXPECT_THAT(server_.requests(),
              ElementsAre("GET /api/Promotion?type=2&sn=&installed=" + promotion::urlEncode(installed)));
}

TEST_F(GamesManagerTest, RecommendationsAreListsAndEventRepliesNeverReachAList) {
  // The intruder's icon is on disk as well, so an event reply taken for a list would show at once
  // instead of waiting for a fetch.
  putIconsOnDisk({"a.png", "z.png"});
  server_.route("/api/MyAdRequestEvent", {200, listReply({{"Alpha", "a.png", "A"}})});
  server_.route("/api/MyAdShowEvent", {200, listReply({{"Intruder", "z.png", "Z"}})});
  server_.route("/api/MyAdClickEvent", {200, listReply({{"Intruder", "z.png", "Z"}})});
  server_.route("/api/Promotion", {200, listReply({})});
  // Switched off first, so the check below proves that asking for recommendations switches it on.
  CAdPopView::setEnableShowEvent(false);
  manager_->setFilterString("blocks");
  manager_->doReauestRecommendGames();
  EXPECT_TRUE(CAdPopView::getEnableShowEvent());
  ASSERT_TRUE(stepUntil([&] { return downFinished_ == 1; }));
  EXPECT_THAT(readyNames(), ElementsAre("Alpha"));

  // The serial "2" is also the full-screen list's tag: its event reply must still not replace the list.
  manager_->doRecommendGameShow("2");
  // The ampersand must arrive as %26; left as it is, it would end the sn value and begin another
  // parameter.
  manager_->doRecommendGameClisk("a&b");
  manager_->doReauestGamesInfoByType(4);  // replies come back in order: this one arrives last
  ASSERT_TRUE(stepUntil([&] { return downFinished_ == 2; }));
  EXPECT_THAT(readyNames(), ElementsAre("Alpha"));
  EXPECT_THAT(server_.requests(),
              ElementsAre("POST /api/MyAdRequestEvent?sn=Android_blocks&installed=null",
                          "POST /api/MyAdShowEvent?sn=2", "POST /api/MyAdClickEvent?sn=a%26b",
                          "GET /api/Promotion?type=4&sn="));
  // The switch is static and outlives this test's manager, so it is turned off again for the tests
  // that follow.
  CAdPopView::setEnableShowEvent(false);
}

TEST_F(GamesManagerTest, NamesFollowTheDeviceLanguage) {
  putIconsOnDisk({"a.png"});
  // A name may hold two forms split by a semicolon: the first is shown for zh, the second for en.
  // A name without one, such as Tiles, is used whole in both languages.
  const std::string reply = listReply({{"方块;Blocks", "a.png", "A"}, {"Tiles", "a.png", "T"}});
  manager_->onFullScreenFinished(reply);
  EXPECT_THAT(readyNames(), ElementsAre("Blocks", "Tiles"));
  eng::Device::setLanguageOverride("zh");
  // The reply is handed over again because the records made under the earlier language already
  // hold their chosen name.
  manager_->onFullScreenFinished(reply);
  EXPECT_THAT(readyNames(), ElementsAre("方块", "Tiles"));
}

TEST_F(GamesManagerTest, TheLanguageFolderIsAddedOnceAtTheEndOfTheSearchPaths) {
  eng::FileLoader& files = eng::FileLoader::shared();
  // The search paths belong to the shared loader, so they are saved here and put back at the end.
  // The loop uses EXPECT, which lets the test reach that last step even after a mismatch.
  std::vector<std::string> saved = files.searchPaths();
  files.setSearchPaths({"/assets"});
  struct Case {
    const char* device;
    const char* added;  // "" when no path is added
  };
  CMyGamesManager::addLanguage("es");
  CMyGamesManager::addLanguage("de");  // listed, but no folder is named for it
  // fr was not added as a language and falls back to the english folder; es was added and has its
  // own; de was added without a folder, so the paths stay as they were.
  for (const Case& c : {Case{"fr", "/assets/english"}, Case{"es", "/assets/spanish"}, Case{"de", ""}}) {
    files.setSearchPaths({"/assets"});
    eng::Device::setLanguageOverride(c.device);
    manager_->release();
    manager_ = makeManager();
    manager_->release();
    manager_ = makeManager();  // a second manager adds nothing twice
    std::vector<std::string> expected = {"/assets"};
    if (*c.added) expected.push_back(c.added);
    EXPECT_EQ(files.searchPaths(), expected) << c.device;
  }
  files.setSearchPaths(saved);
}

TEST_F(GamesManagerTest, ADestroyedManagerCancelsItsDownloadsAndGivesUpItsTags) {
  server_.route("/img/slow.png", {200, "slow", 300});
  manager_->onFullScreenFinished(listReply({{"Slow", "img/slow.png", "S"}}));
  ASSERT_EQ(manager_->getActiveDownloadCount(), 1u);
  // The manager is registered under the tag "2" with the shared HTTP server, which outlives it;
  // the entry must go when the manager does, or a later reply would be passed to a destroyed
  // object.
  ASSERT_TRUE(CHttpServer::getInstance()->hasHandler("2"));
  manager_->release();
  // Cleared so that TearDown does not release the manager a second time.
  manager_ = nullptr;
  EXPECT_FALSE(CHttpServer::getInstance()->hasHandler("2"));
  ASSERT_TRUE(server_.awaitAnswered("GET /img/slow.png", 0)) << "whatever of it reached the server is answered";
  step(2);
  // The fixture outlives the manager, so a callback from the abandoned download would still be
  // counted here.
  EXPECT_EQ(downFinished_, 0);
}

}  // namespace
