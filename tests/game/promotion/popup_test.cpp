// The promotion pop-up and its menu button on the running scene: what the pop-up shows and where, its store
// link (https only, through the platform facade), its reports, and when the button opens it and asks for lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PromoFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubUIButton.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"
#include "game/guilib/Classes/gui/zubUiGlobalData.h"
#include "game/promotion/CAdMenuButton.h"
#include "game/promotion/CAdPopView.h"
#include "game/promotion/CMyGamesManager.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Input for one entry of a faked reply. An empty serial leaves the SN field out altogether, which
// is how the tests get a game that cannot be reported.
struct Game {
  std::string name;
  std::string icon;  // file name on the service, under /img/
  std::string sn;
  std::string storeUrl;
};

// Writes no Code field, and the manager accepts the list without one. The store link goes in as
// given, so a test can pass any scheme. Values are not escaped.
std::string listReply(const std::vector<Game>& games) {
  std::string text = R"({"Data":[)";
  for (size_t i = 0; i < games.size(); ++i) {
    const Game& g = games[i];
    text += (i ? "," : "") + std::string(R"({"Name":")") + g.name + R"(","StoreUrl":")" + g.storeUrl +
            R"(","ImgUrlSmall":"img/)" + g.icon + "\"" + (g.sn.empty() ? "" : R"(,"SN":")" + g.sn + "\"") + "}";
  }
  return text + "]}";
}

// These tests work on the shared manager, because the pop-up and the button use that one. Its
// list, its callback, the show-event switch and the toolkit style therefore outlive a test and are
// reset on both sides of it or before the next one.
class PopupTest : public PromoFixture {
 protected:
  void SetUp() override {
    PromoFixture::SetUp();
    // The layout depends on the sizes of these frames: the 720 wide background, for example, leads
    // to a panel scale of exactly 0.85.
    registerPlaceholderFrames({CAdPopView::m_bgImage}, eng::Size(720, 760));
    registerPlaceholderFrames({CAdPopView::m_titleImage}, eng::Size(400, 80));
    registerPlaceholderFrames({CAdPopView::m_installImage}, eng::Size(300, 100));
    registerPlaceholderFrames({CAdPopView::m_closeImage}, eng::Size(60, 60));
    registerPlaceholderFrames({"promo_btn.png", "promo_btn_down.png"}, eng::Size(120, 90));
    // The host methods do nothing but are recorded, so argsOf can tell what reached the platform.
    registerNoOp<void(Text)>(kFunctions, "doOpenStoreUrl");
    registerNoOp<void(Text)>(kFunctions, "doEventByName");
    manager().setServiceBaseUrl(server_.base());
    // Dropped before the empty list goes in, because an empty list runs the callback at once and
    // could reach one set by an earlier test.
    manager().setDownFinishedCall(nullptr);
    manager().onFullScreenFinished(R"({"Data":[]})");
    CAdPopView::setEnableShowEvent(false);
    zubUiGlobalData::getInstance()->restoreDefaults();
  }
  void TearDown() override {
    CAdPopView::setEnableShowEvent(false);
    // Cleared before the base fixture goes, so a list finishing late finds no callback that
    // belongs to this test.
    manager().setDownFinishedCall(nullptr);
    zubUiGlobalData::getInstance()->restoreDefaults();
    PromoFixture::TearDown();
  }

  static CMyGamesManager& manager() { return *CMyGamesManager::getInstance(); }
  static std::string iconPath(const std::string& icon) { return CMyGamesManager::getIconDirectory() + "/" + icon; }
  // Makes the games ready at once: their icons are on disk (and known to the frame cache as pictures).
  void makeReady(const std::vector<Game>& games) {
    for (const Game& g : games) {
      // The file must exist before the reply is handed over. Otherwise the manager would start a
      // transfer and the game would not be ready on return.
      writeFile(iconPath(g.icon), "icon");
      // The frame is registered under the full path, the name the pop-up asks for. Without it the
      // text in the file would be read as a picture and the icon would stay empty.
      registerPlaceholderFrames({iconPath(g.icon)}, eng::Size(150, 150));
    }
    manager().onFullScreenFinished(listReply(games));
  }
  // Finds the pop-up by its tag under the given parent, or under the running scene when there is
  // none. Gives null when no pop-up is attached. The cast relies on no other child using that tag.
  CAdPopView* shownPop(eng::Node* parent = nullptr) {
    return static_cast<CAdPopView*>((parent ? parent : scene())->getChildByTag(CAdMenuButton::kPopViewTag));
  }

  // Touches the middle of a node. The point is taken in the node's own space and converted to
  // world space, so the position and scale of its parents count. For a 300 by 100 button the local
  // point is (150, 50). Began and ended follow without a frame between them.
  static void tap(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    eng::Vec2 point = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    eng::EventDispatcher& events = eng::Director::shared().getEventDispatcher();
    events.touchBegan(0, point);
    events.touchEnded(0, point);
  }

  // The two-part name lets a test see that the label shows one language's part and not the raw
  // text.
  const Game alpha{"方块;Alpha", "a.png", "SN-A", "https://store.example.test/alpha"};
  const Game beta{"Beta", "b.png", "SN-B", "https://store.example.test/beta"};
};

TEST_F(PopupTest, ShowsTheFirstReadyGameInItsLayout) {
  makeReady({alpha, beta});
  CAdPopView* pop = CAdPopView::create();
  ASSERT_NE(pop, nullptr);
  pop->show(nullptr);
  step(0.3);
  ASSERT_EQ(pop->getParent(), scene());
  eng::Scale9Sprite* panel = pop->getBackground();
  // The factor 720 / 720 is 1 because the placeholder background is 720 wide. With another width
  // the expected scale would differ from 0.85.
  EXPECT_FLOAT_EQ(pop->getBackgroundScale(), 0.85f * 720 / 720);
  EXPECT_FLOAT_EQ(panel->getScale(), 0.85f);
  EXPECT_EQ(pop->getShownGame()->sn, "SN-A");

  EXPECT_EQ(pop->getIcon()->getSpriteFrameName(), iconPath("a.png"));
  EXPECT_TRUE(pop->getIcon()->isVisible());
  EXPECT_EQ(pop->getIcon()->getPosition(), CAdPopView::m_iconPos);
  EXPECT_EQ(pop->getTitle()->getSpriteFrameName(), "ad_title.png");
  EXPECT_EQ(pop->getTitle()->getPosition(), CAdPopView::m_titlePos);
  EXPECT_EQ(pop->getCloseBtn()->getPosition(), CAdPopView::m_closeBtnPos);
  EXPECT_FLOAT_EQ(pop->getCloseBtn()->getScale(), 1.3f);
  EXPECT_EQ(pop->getInstalBtn()->getPosition(), CAdPopView::m_installBtnPos);

  eng::Label* name = pop->getNameLabel();
  ASSERT_NE(name, nullptr);
  // The name is a child of the panel, so its position is in panel coordinates and it scales along
  // with the panel.
  EXPECT_EQ(name->getParent(), panel);
  EXPECT_EQ(name->getString(), "Alpha");
  EXPECT_EQ(name->getPosition(), CAdPopView::m_namePos);
  EXPECT_FLOAT_EQ(name->getDimensions().width, 360);
  EXPECT_EQ(name->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
  EXPECT_EQ(name->getVerticalAlignment(), eng::TextVAlignment::CENTER);
  EXPECT_EQ(name->getTextColor(), (eng::Color4B{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(name->getFontSize(), 50);

  // The shared font name is given back; the size stays for the toolkit labels made after it.
  zubUiGlobalData* style = zubUiGlobalData::getInstance();
  EXPECT_EQ(style->fontName, zubUiGlobalData::kSystemFont);
  EXPECT_FLOAT_EQ(style->fontSize, 50);
  EXPECT_THAT(server_.requests(), IsEmpty());  // the show report is off
}

TEST_F(PopupTest, ShowingAgainReplacesTheNameAndABrokenIconShowsNothing) {
  makeReady({alpha});
  CAdPopView* pop = CAdPopView::create();
  pop->show(scene());
  // The file exists, which is enough for the manager to call the game ready, but it holds no
  // picture and no frame is registered for it. The pop-up has to cope with that when it loads the
  // icon.
  writeFile(iconPath("broken.png"), "not a picture");
  manager().onFullScreenFinished(listReply({{"Gamma", "broken.png", "", "https://store.example.test/g"}}));
  pop->show(scene());
  EXPECT_EQ(pop->getNameLabel()->getString(), "Gamma");
  size_t labels = 0;
  // Counts the labels on the panel, since a second show that added a label without removing the
  // old one would leave two names on top of each other.
  for (eng::Node* child : pop->getBackground()->getChildren()) labels += dynamic_cast<eng::Label*>(child) ? 1 : 0;
  EXPECT_EQ(labels, 1u);
  // A width of zero proves that the icon of the first game is gone and not left beside the new
  // name.
  EXPECT_FLOAT_EQ(pop->getIcon()->getContentSize().width, 0);
}

TEST_F(PopupTest, WithoutAReadyGameNothingIsShown) {
  CAdPopView* pop = CAdPopView::create();
  // The list was emptied in SetUp, so show finds no game and must return without attaching itself
  // to the scene.
  pop->show(scene());
  EXPECT_EQ(pop->getParent(), nullptr);
  EXPECT_EQ(pop->getShownGame(), nullptr);
}

TEST_F(PopupTest, InstallOpensTheHttpsStoreLinkThroughTheFacadeAndHides) {
  makeReady({alpha});
  CAdPopView* pop = CAdPopView::create();
  int installCalls = 0;
  // The lambda refers to a local counter, so the pop-up must be gone before the test ends. The
  // empty scene checked below confirms it.
  pop->setInstallCall(eng::CallFunc::create([&] { ++installCalls; }));
  pop->show(scene());
  step(0.3);
  tap(pop->getInstalBtn());
  EXPECT_THAT(argsOf("doOpenStoreUrl"), ElementsAre(ElementsAre(alpha.storeUrl)));
  EXPECT_THAT(argsOf("doEventByName"), ElementsAre(ElementsAre("RecommentInstall")));
  EXPECT_EQ(installCalls, 1);
  // The callback and the reports are expected within the tap itself, while the pop-up has these
  // 0.3 s to leave the scene.
  step(0.3);
  EXPECT_EQ(shownPop(), nullptr);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  EXPECT_THAT(server_.requests(), IsEmpty());  // the click report is off
}

// A refused link closes the pop-up as an accepted one would and tells the player why nothing opened.
TEST_F(PopupTest, StoreLinksThatAreNotHttpsAreNeverOpened) {
  registerNoOp<void(Text)>(kFunctions, "alert");
  // Four links fail by their scheme. The last one is https but contains a space, so the scheme
  // alone does not make a link acceptable.
  const char* const links[] = {"http://store.example.test/x", "file:///etc/passwd", "javascript:alert(1)",
                               "market://details?id=x", "https://store.example.test/a b"};
  for (const char* link : links) {
    // Each pass replaces the whole list, which makes the odd link the first ready game and
    // therefore the one shown.
    makeReady({{"Odd", "odd.png", "SN-O", link}});
    CAdPopView* pop = CAdPopView::create();
    int installCalls = 0;
    pop->setInstallCall(eng::CallFunc::create([&] { ++installCalls; }));
    pop->show(scene());
    step(0.3);
    tap(pop->getInstalBtn());
    step(0.3);
    EXPECT_EQ(installCalls, 1) << link;
    EXPECT_EQ(shownPop(), nullptr) << link;
  }
  EXPECT_EQ(argsOf("alert").size(), std::size(links)) << "the player hears why, once per tap";
  EXPECT_THAT(argsOf("doOpenStoreUrl"), IsEmpty());
  // The install event belongs to a link that was opened, so a refused one must not report it,
  // although the install callback still ran.
  EXPECT_THAT(argsOf("doEventByName"), IsEmpty());
}

TEST_F(PopupTest, CloseRunsItsCallbackReportsTheCancelAndHides) {
  makeReady({alpha});
  CAdPopView* pop = CAdPopView::create();
  int closeCalls = 0;
  pop->setCloseCall(eng::CallFunc::create([&] { ++closeCalls; }));
  pop->show(scene());
  step(0.3);
  tap(pop->getCloseBtn());
  EXPECT_EQ(closeCalls, 1);
  // Closing reports a different event from installing, and exactly one per tap.
  EXPECT_THAT(argsOf("doEventByName"), ElementsAre(ElementsAre("RecommentCancel")));
  EXPECT_THAT(argsOf("doOpenStoreUrl"), IsEmpty());
  step(0.3);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(PopupTest, WithTheShowEventSwitchOnShowsAndClicksAreReported) {
  server_.route("/api/MyAdShowEvent", {200, "{}"});
  server_.route("/api/MyAdClickEvent", {200, "{}"});
  CAdPopView::setEnableShowEvent(true);
  makeReady({{"NoSerial", "n.png", "", "https://store.example.test/n"}});
  CAdPopView::create()->show(scene());  // an empty serial is never reported
  step(0.3);
  // Takes the first pop-up away, so the later tap can meet just the one that shows Alpha.
  scene()->removeAllChildren();
  makeReady({alpha});
  CAdPopView* pop = CAdPopView::create();
  pop->show(scene());
  step(0.3);
  tap(pop->getInstalBtn());
  // Reports travel over the loopback service and need polling. A report for the game without a
  // serial would have been sent first and would break the exact list below.
  ASSERT_TRUE(stepUntil([&] { return server_.requests().size() == 2; }));
  EXPECT_THAT(server_.requests(),
              ElementsAre("POST /api/MyAdShowEvent?sn=SN-A", "POST /api/MyAdClickEvent?sn=SN-A"));
}

// --- the menu button ------------------------------------------------------------------------------------

class MenuButtonTest : public PopupTest {
 protected:
  // The scene keeps the button alive after addChild, so the returned pointer is good for as long
  // as the button stays in the scene. The default has a pressed image; passing an empty name gives
  // a button without one.
  CAdMenuButton* addButton(const std::string& pressed = "promo_btn_down.png") {
    CAdMenuButton* button = CAdMenuButton::create("promo_btn.png", pressed);
    button->setPosition(300, 200);
    scene()->addChild(button);
    return button;
  }
};

TEST_F(MenuButtonTest, OpensThePopUpOnceByItselfAndThenOnEachTap) {
  server_.route("/api/Promotion", {200, listReply({alpha})});
  server_.route("/img/a.png", {200, "icon"});
  CAdMenuButton* button = addButton();
  button->showAd(nullptr);
  EXPECT_EQ(shownPop(), nullptr);  // no list yet: nothing opens, one request goes out
  // The parent is settled by showAd even though nothing opened, because the pop-up that comes
  // later by itself needs it.
  EXPECT_EQ(button->getPopParent(), scene());

  ASSERT_TRUE(stepUntil([&] { return shownPop() != nullptr; }));  // the icons are ready: it opens by itself
  const size_t retired = manager().getRetiredCount();  // the next list cannot have arrived within this frame
  EXPECT_EQ(shownPop()->getShownGame()->name, "Alpha");
  // The button gives up its callback once it has opened by itself. Otherwise the list requested at
  // that moment would open a second pop-up on arrival.
  EXPECT_EQ(manager().getDownFinishedCall(), nullptr);
  step(0.3);
  tap(shownPop()->getCloseBtn());
  step(0.3);
  ASSERT_EQ(shownPop(), nullptr);

  // The list asked for as it opened arrives (its icon already on disk) and opens nothing.
  ASSERT_TRUE(stepUntil([&] { return manager().getRetiredCount() > retired; }));
  step(1.5);
  EXPECT_EQ(shownPop(), nullptr);

  tap(button->getBtnImage());
  ASSERT_NE(shownPop(), nullptr);
  // The three requests are the one from showAd, the one sent as the pop-up opened by itself, and
  // the one from this tap. The count goes by the start of the address, since a query follows it.
  EXPECT_TRUE(stepUntil([&] { return server_.countRequests("GET /api/Promotion") == 3; }));
  // One fetch serves all three lists, because the icon is on disk from then on.
  EXPECT_EQ(server_.countRequests("GET /img/a.png"), 1u);
}

// A service with nothing ready to show is asked again only after a growing delay, and a tap asks once.
TEST_F(MenuButtonTest, AListWithoutAReadyGameIsAskedForAgainAfterAGrowingDelay) {
  for (const char* reply : {R"({"Data":[]})", R"({"Data":[{"Name":"No store link"}]})"}) {
    SCOPED_TRACE(reply);
    const size_t start = server_.countRequests("GET /api/Promotion");
    server_.route("/api/Promotion", {200, reply});
    CAdMenuButton* button = addButton();
    button->showAd(nullptr);
    // 15 s of play in 50 ms frames. Nothing is ever ready, so the button always has either a request out or
    // its next retry scheduled; each frame waits for a reply to come back before the game clock moves on, so
    // the schedule does not depend on how fast the loopback answers on a busy machine.
    std::vector<size_t> asked;
    for (int frame = 1; frame <= 300; ++frame) {
      director().step(0.05f);
      ASSERT_TRUE(stepUntil([&] { return button->isScheduled(CAdMenuButton::kRetryKey); }, 10, 0)) << frame;
      const size_t sent = server_.countRequests("GET /api/Promotion") - start;
      if (frame % 20 == 0) asked.push_back(sent);
    }
    // Asked at 0 s, then about 2, 6 and 14 s: 1 at 1 s, 2 at 2-5 s, 3 at 6-13 s, 4 at 14-15 s.
    EXPECT_EQ(asked.front(), 1u);
    EXPECT_LE(asked.back(), 4u);
    EXPECT_GE(asked.back(), 3u);
    EXPECT_GE(button->getRetryDelay(), 16) << "each retry waits twice as long";

    const size_t before = server_.countRequests("GET /api/Promotion");
    const float delay = button->getRetryDelay();
    tap(button->getBtnImage());
    ASSERT_TRUE(stepUntil([&] { return server_.countRequests("GET /api/Promotion") == before + 1; }));
    // Its reply handled (the wait doubles), so it cannot land on the next round's button.
    ASSERT_TRUE(stepUntil([&] { return button->getRetryDelay() > delay; }, 10, 0));
    step(0.5);
    EXPECT_EQ(server_.countRequests("GET /api/Promotion"), before + 1) << "one request per press";
    EXPECT_EQ(shownPop(), nullptr);
    button->removeFromParent();
  }
}

TEST_F(MenuButtonTest, ThePopUpGoesToTheRememberedParent) {
  makeReady({alpha});
  eng::Node* holder = eng::Node::create();
  scene()->addChild(holder);
  CAdMenuButton* button = addButton();
  button->showAd(holder);
  EXPECT_NE(shownPop(holder), nullptr);
  shownPop(holder)->removeFromParent();
  // Called directly, as a finished list would do it. It takes no parent, so the pop-up can reach
  // the holder solely through what showAd remembered.
  button->_onAdDownFinished();
  EXPECT_NE(shownPop(holder), nullptr);
  EXPECT_EQ(shownPop(), nullptr);
}

TEST_F(MenuButtonTest, WithTheShowEventSwitchOnItAsksForRecommendations) {
  server_.route("/api/MyAdRequestEvent", {200, listReply({})});
  CAdPopView::setEnableShowEvent(true);
  addButton()->showAd(nullptr);
  ASSERT_TRUE(stepUntil([&] { return !server_.requests().empty(); }));
  // With the switch on, the request goes to the recommendation address instead of the list
  // address. The serial is empty because no filter was set, and installed is "null" because the
  // host offers no method for it.
  EXPECT_THAT(server_.requests(), ElementsAre("POST /api/MyAdRequestEvent?sn=&installed=null"));
}

TEST_F(MenuButtonTest, TheImageSetsTheSizeAndHowItReactsToTouch) {
  CAdMenuButton* button = addButton();
  zubUISpriteEx* image = button->getBtnImage();
  EXPECT_EQ(button->getContentSize(), eng::Size(120, 90));
  // The image sits in the middle of a button that takes the image's size: 120 by 90 gives (60,
  // 45).
  EXPECT_EQ(image->getPosition(), eng::Vec2(60, 45));
  EXPECT_EQ(image->getSpriteFrameName(), "promo_btn.png");
  EXPECT_EQ(image->getDownFrameName(), "promo_btn_down.png");
  EXPECT_FALSE(image->getZoomOnTouch());
  registerPlaceholderFrames({"promo_wide.png"}, eng::Size(200, 50));
  // An empty pressed name means there is no second picture to show, so the button answers a touch
  // by zooming. The new size must reach the button as well, or its touch area and the centre (100,
  // 25) would not fit the picture.
  button->updateBtnImage("promo_wide.png", "");
  EXPECT_TRUE(image->getZoomOnTouch());
  EXPECT_EQ(button->getContentSize(), eng::Size(200, 50));
  EXPECT_EQ(image->getPosition(), eng::Vec2(100, 25));
}

TEST_F(MenuButtonTest, ADestroyedButtonTakesBackOnlyItsOwnCallback) {
  // Creating a button is enough to register its callback with the manager. The RefPtr keeps the
  // button alive once the pool has let go, so the reset below is what destroys it.
  eng::RefPtr<CAdMenuButton> first(CAdMenuButton::create("promo_btn.png", ""));
  eng::CallFunc* firstCall = manager().getDownFinishedCall();
  ASSERT_NE(firstCall, nullptr);
  eng::RefPtr<CAdMenuButton> second(CAdMenuButton::create("promo_btn.png", ""));
  eng::CallFunc* secondCall = manager().getDownFinishedCall();
  ASSERT_NE(secondCall, firstCall);
  step(0.1);  // the autorelease pool lets go
  first.reset();
  // The first button finds another button's callback in place and must leave it. Clearing it
  // regardless would cut off the second button, which is still alive.
  EXPECT_EQ(manager().getDownFinishedCall(), secondCall);
  second.reset();
  EXPECT_EQ(manager().getDownFinishedCall(), nullptr);
  // Runs a list to its end with both buttons destroyed; a callback left behind would call into one
  // of them.
  manager().onFullScreenFinished(R"({"Data":[]})");  // no button left to call
}

}  // namespace
