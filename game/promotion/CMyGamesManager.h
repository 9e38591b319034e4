// The cross-promotion lists: asks the promotion service for the games of a placement type, fetches their
// icons into the cache folder one at a time and calls back when the icons of a list are on disk. Optionally
// reports to the service that a game was shown or clicked. Main thread only.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/platform/CSingleton.h"
#include "game/promotion/CFileDown.h"
#include "game/promotion/GamesInfo.h"

namespace eng {
class CallFunc;
}

class CMyGamesManager : public CSingleton<CMyGamesManager>, public eng::Ref {
 public:
  enum EGamesInfoType {
    EGAMESINFO_LEFTTOP = 1,
    EGAMESINFO_FULLSCREEN = 2,  // the only one the game asks for
    EGAMESINFO_EXIT = 3,
    EGAMESINFO_MORE = 4,
  };

  // The process uses getInstance(); a separately built manager takes the reply tags over from the
  // instance until it is destroyed.
  CMyGamesManager();
  ~CMyGamesManager() override;
  CMyGamesManager(const CMyGamesManager&) = delete;
  CMyGamesManager& operator=(const CMyGamesManager&) = delete;

  // Run whenever a list's icons are all on disk (retained; it stays until its owner clears it).
  virtual eng::CallFunc* getDownFinishedCall() const;
  virtual void setDownFinishedCall(eng::CallFunc* callback);

  void doReauestGamesInfoByType(int type);
  void doReauestGamesWithFilterInstalled();
  // Turns the pop-up's show reports on and asks for a full-screen list chosen by the service.
  void doReauestRecommendGames();
  void doRecommendGameShow(const std::string& sn);
  void doRecommendGameClisk(const std::string& sn);

  // The games of that type whose icons are on disk, in arrival order. The records stay valid for the life
  // of the manager, also after a newer list replaced them.
  std::vector<sGamesInfo*> getGamesInfoByType(int type) const;

  void setFilterString(const std::string& filter);
  const std::string& getFilterString() const { return filterString_; }
  static void addLanguage(const std::string& language);

  // The list replies, by type: "HttpError" is ignored; anything else replaces the type's lists.
  void onTypeLeftTopFinished(const std::string& text);
  void onFullScreenFinished(const std::string& text);
  void onExitFinished(const std::string& text);
  void onMoreFinished(const std::string& text);

  // The service's address (a build setting). Plain http is fetched only when the service itself is http.
  const std::string& getServiceBaseUrl() const { return serviceBaseUrl_; }
  void setServiceBaseUrl(const std::string& url);
  // The maker's installed games as the host reported them at construction ("null" when none).
  const std::string& getInstalledList() const { return installedList_; }
  void setInstalledList(const std::string& installed) { installedList_ = installed; }
  // Where icons are kept: a folder of its own in the cache folder.
  static std::string getIconDirectory();
  // What each icon transfer may cost (the scheme rule follows the service's address).
  void setDownloadLimits(const CFileDown::Limits& limits);
  const CFileDown::Limits& getDownloadLimits() const { return downloadLimits_; }

  size_t getPendingCount(int type) const;
  size_t getActiveDownloadCount() const { return activeDownloads_.size(); }
  size_t getRetiredCount() const { return retiredGames_.size(); }

 private:
  struct ActiveDownload {
    eng::RefPtr<CFileDown> worker;
    std::unique_ptr<sGamesInfo> record;
    int type = 0;
  };

  void parseGamesList(const std::string& text, int type);
  void retireLists(int type);
  void _downGamesInfo(int type);
  void startIconDownload(std::unique_ptr<sGamesInfo> record, int type);
  void onIconDownloaded(CFileDown* worker);
  void onIconFailed(CFileDown* worker);
  std::list<ActiveDownload>::iterator findDownload(CFileDown* worker);
  void addLanguageSearchPath();

  std::string serviceBaseUrl_;
  eng::RefPtr<eng::CallFunc> downFinishedCall_;
  std::string showEventUrl_;   // the service's show report, up to the serial
  std::string clickEventUrl_;  // the click report, likewise
  std::map<int, std::list<std::unique_ptr<sGamesInfo>>> pendingGames_;  // icons still to fetch
  std::map<int, std::vector<std::unique_ptr<sGamesInfo>>> readyGames_;  // icons on disk
  std::vector<std::unique_ptr<sGamesInfo>> retiredGames_;  // earlier lists, kept for pop-ups showing them
  std::list<ActiveDownload> activeDownloads_;               // at most one per type
  std::string filterString_;
  std::string installedList_;
  CFileDown::Limits downloadLimits_;

  static inline std::vector<std::string> m_useLanguages;
};
