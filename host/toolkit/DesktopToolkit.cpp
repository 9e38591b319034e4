// The toolkit's services and its lifetime in the registry; the methods themselves are in ToolkitMethods.cpp.
#include "host/toolkit/DesktopToolkit.h"

#include "engine/core/DataPaths.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/SettingsStore.h"
#include "game/platform/GameCenterPlatform.h"
#include "game/shell/GameConfig.h"
#include "host/toolkit/AnalyticsLog.h"
#include "host/toolkit/DisplayAdService.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/LeaderboardOverlay.h"
#include "host/toolkit/LocalLeaderboard.h"
#include "host/toolkit/Notices.h"
#include "host/toolkit/OverlayKit.h"
#include "host/toolkit/RewardedVideoService.h"
#include "host/toolkit/Rumble.h"

#ifndef BLOCKGRID_STORE_URL
// Ties the services, the game's host registry and the leaderboard overlay to the lifetime of one
// object. The constructor settles the options, builds the services from them, then registers the
// methods and the message box hook; the destructor takes the hook and the registrations back. The
// overlay is held by a bare pointer, so each way it can leave the screen also clears that pointer.
#define BLOCKGRID_STORE_URL "https://store.example.org/blockgrid"
#endif

namespace host::toolkit {

namespace {

const char* const kModeTitleKeys[] = {"host_mode_classic", "host_mode_survival", "host_mode_bomb"};

const char* adSettingName(AdSetting ads) {
  switch (ads) {
    case AdSetting::kNoFill: return "rewarded video only, no banner or full-screen ad";
    case AdSetting::kStandIns: return "stand-ins for every kind";
    case AdSetting::kOff: return "off";
  }
  return "?";
}

}  // namespace

std::string defaultStoreUrl() { return BLOCKGRID_STORE_URL; }

DesktopToolkit::DesktopToolkit(ToolkitOptions options) : options_(std::move(options)) {
  if (options_.storeUrl.empty()) options_.storeUrl = defaultStoreUrl();
  const std::filesystem::path data = options_.dataDir.empty() ? eng::dataDirectory() : options_.dataDir;
  rewardedVideo_ = std::make_unique<RewardedVideoService>(options_.ads != AdSetting::kOff, options_.videoSeconds);
  displayAds_ = std::make_unique<DisplayAdService>(options_.ads == AdSetting::kStandIns);
  leaderboard_ = std::make_unique<LocalLeaderboard>(data / LocalLeaderboard::kFileName);
  const std::filesystem::path state = options_.dataDir.empty() ? eng::stateDirectory() : options_.dataDir;
  analytics_ = std::make_unique<AnalyticsLog>(state / AnalyticsLog::kFileName);
  urls_ = std::make_unique<UrlOpener>(options_.spawner);
  registerFunctionLibrary();
  registerAdsAndVibration();
  registerRewardedAds();
  registerGameService();
  registerSocialShare();
  // A box may be asked for from any thread; it is built on the main thread.
  eng::setMessageBoxHook([](const std::string& text, const std::string& title) {
    // Translated on the frame, once the string table is loaded.
    eng::Director::shared().performOnMainThread(
        [text, title] { showMessageBox(localisedEngineText(text), localisedEngineText(title)); });
  });
  // Texts are looked up when the box is built, on a frame: the string table is loaded by then.
  eng::SettingsStore::setSalvageTeller([](const eng::SettingsStore::Salvage& salvage) {
    eng::Director::shared().performOnMainThread([salvage] {
      eng::messageBox(storeRepairedText(salvage.kept, salvage.complete), hostText("host_store_repaired"));
    });
  });
  eng::log("host: desktop toolkit ready (ads: %s; data in %s)", adSettingName(options_.ads), data.c_str());
}

DesktopToolkit::~DesktopToolkit() {
  eng::SettingsStore::setSalvageTeller({});
  eng::setMessageBoxHook({});
  for (const auto& [classPath, name, signature] : registered_) {
    HostRegistry::shared().remove(classPath, name, signature);
  }
  closeLeaderboard();
}

void DesktopToolkit::showLeaderboard(const std::string& leaderboard) {
  std::vector<LeaderboardTab> tabs;
  for (int mode = 0; mode < 3; ++mode) {
    const std::string id = GameCenterPlatform::getLeaderboardIdentifier(mode);
    if (leaderboard.empty() || leaderboard == id) tabs.push_back({hostText(kModeTitleKeys[mode]), id});
  }
  // An identifier that matches no mode still gets one tab, titled with the identifier itself, so
  // the overlay is never given an empty list.
  if (tabs.empty()) tabs.push_back({leaderboard, leaderboard});
  // The old overlay goes first: leaving later, its callback would clear the pointer to the new
  // one.
  closeLeaderboard();
  LeaderboardOverlay* overlay = LeaderboardOverlay::create(std::move(tabs), *leaderboard_, [this] {
    // Called from the overlay's touch handler: it goes at the start of the next frame.
    if (LeaderboardOverlay* shown = leaderboardOverlay_) {
      leaderboardOverlay_ = nullptr;
      // Without this, an overlay opened before the delayed removal would be forgotten when this
      // one exits.
      shown->setOnLeave(nullptr);
      // The RefPtr keeps the node alive until the queued removal has run.
      eng::Director::shared().performOnMainThread(
          [keep = eng::RefPtr<LeaderboardOverlay>(shown)] { keep->removeFromParent(); });
    }
  });
  if (!overlay) return;
  leaderboardOverlay_ = overlay;
  // Covers removal by someone else, such as a scene reset.
  overlay->setOnLeave([this] { leaderboardOverlay_ = nullptr; });
  overlayRoot().addChild(overlay, kLeaderboardZ);
}

// Removes the overlay at once, unlike the close callback above, so it does not suit a call from
// the overlay's own touch handler.
void DesktopToolkit::closeLeaderboard() {
  if (LeaderboardOverlay* overlay = leaderboardOverlay_) {
    leaderboardOverlay_ = nullptr;
    overlay->setOnLeave(nullptr);
    overlay->removeFromParent();
  }
}

// With the store page left at its placeholder there is no page to send the player to, so the rating is
// acknowledged here instead of opening a browser on a page that does not exist.
void DesktopToolkit::rate() {
  if (!UrlOpener::isPlaceholderUrl(options_.storeUrl)) {
    urls_->open(options_.storeUrl);
    return;
  }
  eng::log("host: rating received; the store page is a placeholder (%s), so no browser is opened",
           options_.storeUrl.c_str());
  showToast(hostText("host_rating_thanks"));
}

void DesktopToolkit::vibrate(int milliseconds) {
  if (options_.rumble) options_.rumble->rumble(milliseconds);
}

}  // namespace host::toolkit
