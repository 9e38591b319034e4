// The toolkit's services and its lifetime in the registry; the methods themselves are in ToolkitMethods.cpp.
#include "host/toolkit/DesktopToolkit.h"

#include "engine/core/DataPaths.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "game/platform/GameCenterPlatform.h"
#include "host/toolkit/AnalyticsLog.h"
#include "host/toolkit/DisplayAdService.h"
#include "host/toolkit/LeaderboardOverlay.h"
#include "host/toolkit/LocalLeaderboard.h"
#include "host/toolkit/Notices.h"
#include "host/toolkit/OverlayKit.h"
#include "host/toolkit/RewardedVideoService.h"
#include "host/toolkit/Rumble.h"

#ifndef BLOCKGRID_STORE_URL
#define BLOCKGRID_STORE_URL "https://store.example.org/blockgrid"
#endif

namespace host::toolkit {

namespace {

const char* const kModeTitles[] = {"Classic", "Survival", "Bomb"};

}  // namespace

std::string defaultStoreUrl() { return BLOCKGRID_STORE_URL; }

DesktopToolkit::DesktopToolkit(ToolkitOptions options) : options_(std::move(options)) {
  if (options_.storeUrl.empty()) options_.storeUrl = defaultStoreUrl();
  const std::filesystem::path data = options_.dataDir.empty() ? eng::dataDirectory() : options_.dataDir;
  rewardedVideo_ = std::make_unique<RewardedVideoService>(options_.adsEnabled, options_.videoSeconds);
  displayAds_ = std::make_unique<DisplayAdService>(options_.adsEnabled);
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
    eng::Director::shared().performOnMainThread([text, title] { showMessageBox(text, title); });
  });
  eng::log("host: desktop toolkit ready (ads %s, data in %s)", options_.adsEnabled ? "on" : "off", data.c_str());
}

DesktopToolkit::~DesktopToolkit() {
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
    if (leaderboard.empty() || leaderboard == id) tabs.push_back({kModeTitles[mode], id});
  }
  if (tabs.empty()) tabs.push_back({leaderboard, leaderboard});
  closeLeaderboard();
  LeaderboardOverlay* overlay = LeaderboardOverlay::create(std::move(tabs), *leaderboard_, [this] {
    // Called from the overlay's touch handler: it goes at the start of the next frame.
    if (LeaderboardOverlay* shown = leaderboardOverlay_) {
      leaderboardOverlay_ = nullptr;
      shown->setOnLeave(nullptr);
      eng::Director::shared().performOnMainThread(
          [keep = eng::RefPtr<LeaderboardOverlay>(shown)] { keep->removeFromParent(); });
    }
  });
  if (!overlay) return;
  leaderboardOverlay_ = overlay;
  overlay->setOnLeave([this] { leaderboardOverlay_ = nullptr; });
  overlayRoot().addChild(overlay, kLeaderboardZ);
}

void DesktopToolkit::closeLeaderboard() {
  if (LeaderboardOverlay* overlay = leaderboardOverlay_) {
    leaderboardOverlay_ = nullptr;
    overlay->setOnLeave(nullptr);
    overlay->removeFromParent();
  }
}

void DesktopToolkit::vibrate(int milliseconds) {
  if (options_.rumble) options_.rumble->rumble(milliseconds);
}

}  // namespace host::toolkit
