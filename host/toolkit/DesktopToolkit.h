// The desktop host toolkit: real desktop behaviour for the four host classes the game calls (functions, rewarded
// video, game service, sharing), registered into the game's host registry for as long as this object lives.
// One at a time. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/platform/HostRegistry.h"
#include "host/toolkit/UrlOpener.h"

namespace host::toolkit {

class AnalyticsLog;
class DisplayAdService;
class LeaderboardOverlay;
class LocalLeaderboard;
class RewardedVideoService;
class Rumble;

// What the desktop answers when the game asks for ads. There is no ad network on the desktop, so by default the
// banner and full-screen ads are never filled; the rewarded video is the player's own choice and stays on.
enum class AdSetting {
  kNoFill,    // no banner, no full-screen ad: the game flows on as when none is available; rewarded video on
  kStandIns,  // --ads: stand-in banner and full-screen ads as well, for trying those flows
  kOff,       // --no-ads: no banner, no full-screen ad, no rewarded video
};

struct ToolkitOptions {
  AdSetting ads = AdSetting::kNoFill;
  std::string storeUrl;          // empty: the build's store page
  std::filesystem::path dataDir;  // leaderboards and analytics; empty: the data and state folders
  std::shared_ptr<Rumble> rumble;  // null: vibration does nothing
  UrlOpener::Spawner spawner;      // empty: xdg-open is started for real
  float videoSeconds = 5.0f;
};

// The build's store page (a build setting); a placeholder unless a real one was given at build time.
std::string defaultStoreUrl();

class DesktopToolkit {
 public:
  explicit DesktopToolkit(ToolkitOptions options);
  ~DesktopToolkit();
  DesktopToolkit(const DesktopToolkit&) = delete;
  DesktopToolkit& operator=(const DesktopToolkit&) = delete;

  RewardedVideoService& rewardedVideo() { return *rewardedVideo_; }
  DisplayAdService& displayAds() { return *displayAds_; }
  LocalLeaderboard& leaderboard() { return *leaderboard_; }
  AnalyticsLog& analytics() { return *analytics_; }
  UrlOpener& urls() { return *urls_; }

  // One tab per game mode for an empty identifier, else the one board asked for.
  void showLeaderboard(const std::string& leaderboard);
  LeaderboardOverlay* getLeaderboardOverlay() const { return leaderboardOverlay_; }

 private:
  template <class F>
  void add(const char* classPath, const char* name, std::function<F> method) {
    HostRegistry::shared().add<F>(classPath, name, std::move(method));
    registered_.emplace_back(classPath, name, HostRegistry::signatureOf<F>());
  }
  void registerFunctionLibrary();
  void registerAdsAndVibration();
  void registerRewardedAds();
  void registerGameService();
  void registerSocialShare();
  void closeLeaderboard();
  void vibrate(int milliseconds);
  void rate();

  ToolkitOptions options_;
  std::unique_ptr<RewardedVideoService> rewardedVideo_;
  std::unique_ptr<DisplayAdService> displayAds_;
  std::unique_ptr<LocalLeaderboard> leaderboard_;
  std::unique_ptr<AnalyticsLog> analytics_;
  std::unique_ptr<UrlOpener> urls_;
  LeaderboardOverlay* leaderboardOverlay_ = nullptr;  // owned by the overlay root
  std::vector<std::tuple<std::string, std::string, std::string>> registered_;
};

}  // namespace host::toolkit
