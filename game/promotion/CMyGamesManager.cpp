// The promotion lists: requests, reply handling, the one-at-a-time icon chain and the language path.
#include "game/promotion/CMyGamesManager.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Actions.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Device.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "game/guilib/Classes/gui/zubTextHelper.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/promotion/CAdPopView.h"
#include "game/promotion/CHttpServer.h"
#include "game/promotion/PromotionReply.h"

namespace {

// The reply tag of each placement type and the manager's handler for it.
struct TypeHandler {
  const char* tag;
  void (CMyGamesManager::*member)(const std::string&);
};
// Constructor and destructor both walk this table, so the same tags are registered and removed.
// Each tag is the decimal text of a type: a request for type 2 goes out tagged "2" and its reply
// comes back to onFullScreenFinished.
const TypeHandler kTypeHandlers[] = {
    {"1", &CMyGamesManager::onTypeLeftTopFinished},
    {"2", &CMyGamesManager::onFullScreenFinished},
    {"3", &CMyGamesManager::onExitFinished},
    {"4", &CMyGamesManager::onMoreFinished},
};

// The search-path folder of each language the manager may be told to use.
std::string languageFolder(const std::string& code) {
  if (code == "en") return "english";
  if (code == "zh") return "chinese";
  if (code == "es") return "spanish";
  if (code == "ru") return "russian";
  if (code == "ja") return "japanese";
  if (code == "pt") return "portuguess";
  // An unlisted code gives an empty name, and addLanguageSearchPath then adds no path.
  return {};
}

// Event reports are answered by the service, but the answers carry nothing: their tag never names a list.
std::string eventTag(const std::string& sn) { return "event:" + sn; }

// The argument refers to the manager's own member, which the action may clear or replace while it
// runs; the second reference keeps the action alive until execute returns.
void runRetained(const eng::RefPtr<eng::CallFunc>& callback) {
  if (!callback) return;
  eng::RefPtr<eng::CallFunc> keep(callback);
  keep->execute();
}

}  // namespace

// Languages count only if addLanguage was called before this runs, because the search path is
// chosen here, once. Registering takes each tag over from a manager built earlier.
CMyGamesManager::CMyGamesManager() {
  setServiceBaseUrl(BLOCKGRID_PROMOTION_URL);
  CHttpServer* server = CHttpServer::getInstance();
  for (const TypeHandler& handler : kTypeHandlers) server->regHandler(handler.tag, this, handler.member);
  installedList_ = CPlatformDelegate::getInstance()->getInstalledGames("orbwick");
  addLanguageSearchPath();
}

CMyGamesManager::~CMyGamesManager() {
  for (ActiveDownload& download : activeDownloads_) download.worker->cancel();  // no callback ever runs
  activeDownloads_.clear();
  // Peeking avoids creating a server during shutdown. Passing this leaves alone the tags that a
  // later manager has taken over.
  if (CHttpServer* server = CHttpServer::peekInstance())
    for (const TypeHandler& handler : kTypeHandlers) server->removeHandler(handler.tag, this);
  forgetInstance();
}

eng::CallFunc* CMyGamesManager::getDownFinishedCall() const { return downFinishedCall_.get(); }
void CMyGamesManager::setDownFinishedCall(eng::CallFunc* callback) { downFinishedCall_.reset(callback); }

// Derives every address that depends on the service, including the list prefix kept in
// CHttpServer, so they change together. The scheme also decides whether icons may use plain http.
void CMyGamesManager::setServiceBaseUrl(const std::string& url) {
  serviceBaseUrl_ = url;
  showEventUrl_ = promotion::joinUrl(url, "api/MyAdShowEvent?sn=");
  clickEventUrl_ = promotion::joinUrl(url, "api/MyAdClickEvent?sn=");
  CHttpServer::getInstance()->setListUrlPrefix(promotion::joinUrl(url, "api/Promotion?type="));
  downloadLimits_.allowPlainHttp = promotion::urlScheme(url) == "http";
}

void CMyGamesManager::setDownloadLimits(const CFileDown::Limits& limits) {
  downloadLimits_ = limits;
  // The caller's allowPlainHttp is overwritten here; only the service address decides it.
  downloadLimits_.allowPlainHttp = promotion::urlScheme(serviceBaseUrl_) == "http";
}

void CMyGamesManager::doReauestGamesInfoByType(int type) { CHttpServer::getInstance()->send(type, true, ""); }

void CMyGamesManager::doReauestGamesWithFilterInstalled() {
  CHttpServer::getInstance()->send(EGAMESINFO_FULLSCREEN, true, installedList_);
}

void CMyGamesManager::doReauestRecommendGames() {
  CAdPopView::setEnableShowEvent(true);
  std::string url = promotion::joinUrl(serviceBaseUrl_, "api/MyAdRequestEvent?sn=") +
                    promotion::urlEncode(filterString_) + "&installed=" + promotion::urlEncode(installedList_);
  // Tagged "2" like an ordinary full-screen request, so the reply goes through
  // onFullScreenFinished and replaces that type's lists.
  CHttpServer::getInstance()->send(url, std::to_string(EGAMESINFO_FULLSCREEN), false);
}

void CMyGamesManager::doRecommendGameShow(const std::string& sn) {
  CHttpServer::getInstance()->send(showEventUrl_ + promotion::urlEncode(sn), eventTag(sn), false);
}

void CMyGamesManager::doRecommendGameClisk(const std::string& sn) {
  CHttpServer::getInstance()->send(clickEventUrl_ + promotion::urlEncode(sn), eventTag(sn), false);
}

std::vector<sGamesInfo*> CMyGamesManager::getGamesInfoByType(int type) const {
  std::vector<sGamesInfo*> games;
  auto it = readyGames_.find(type);
  if (it == readyGames_.end()) return games;
  for (const auto& game : it->second) games.push_back(game.get());
  return games;
}

// Counts queued games only. With three new games and no icon on disk, the first is being fetched,
// so this gives 2 and getActiveDownloadCount rises by 1.
size_t CMyGamesManager::getPendingCount(int type) const {
  auto it = pendingGames_.find(type);
  return it == pendingGames_.end() ? 0 : it->second.size();
}

void CMyGamesManager::setFilterString(const std::string& filter) { filterString_ = "Android_" + filter; }

void CMyGamesManager::addLanguage(const std::string& language) { m_useLanguages.push_back(language); }

void CMyGamesManager::onTypeLeftTopFinished(const std::string& text) { parseGamesList(text, EGAMESINFO_LEFTTOP); }
void CMyGamesManager::onFullScreenFinished(const std::string& text) {
  parseGamesList(text, EGAMESINFO_FULLSCREEN);
}
void CMyGamesManager::onExitFinished(const std::string& text) { parseGamesList(text, EGAMESINFO_EXIT); }
void CMyGamesManager::onMoreFinished(const std::string& text) { parseGamesList(text, EGAMESINFO_MORE); }

std::string CMyGamesManager::getIconDirectory() { return (eng::cacheDirectory() / "promotion").string(); }

void CMyGamesManager::parseGamesList(const std::string& text, int type) {
  // A failed or empty reply leaves the current lists and any running download as they were.
  if (text.empty() || text == CHttpServer::kHttpError) return;
  retireLists(type);
  std::optional<std::vector<sGamesInfo>> games =
      promotion::parseGamesReply(text, serviceBaseUrl_, isChinese());
  if (!games) return;  // refused and logged: the type stays empty and nobody is called
  auto& pending = pendingGames_[type];
  // Each record gets its own heap allocation, so its address stays the same as it moves from list
  // to list.
  for (sGamesInfo& game : *games) pending.push_back(std::make_unique<sGamesInfo>(std::move(game)));
  _downGamesInfo(type);
}

// A new list replaces the type's lists whole. Icons still being fetched for the old one are abandoned, so
// only one chain ever runs per type.
void CMyGamesManager::retireLists(int type) {
  // Queued records were never given out by getGamesInfoByType and can be destroyed. Ready ones may
  // still be shown by a pop-up, so they move to retiredGames_ instead.
  pendingGames_[type].clear();
  auto& ready = readyGames_[type];
  for (auto& game : ready) retiredGames_.push_back(std::move(game));
  ready.clear();
  activeDownloads_.remove_if([type](const ActiveDownload& download) {
    if (download.type == type) download.worker->cancel();
    return download.type == type;
  });
}

// Moves games from pending to ready until one needs its icon fetched, then returns;
// onIconDownloaded calls it again for the rest. For A and C on disk and B missing: A becomes
// ready, B is fetched, then B and C become ready and the callback runs once, with the order kept.
void CMyGamesManager::_downGamesInfo(int type) {
  auto& pending = pendingGames_[type];
  while (!pending.empty()) {
    std::unique_ptr<sGamesInfo> game = std::move(pending.front());
    pending.pop_front();
    // The reply reader only lets through icon addresses that end in a plain file name.
    game->localPath = promotion::iconPathIn(getIconDirectory(), game->imageUrl);
    if (game->localPath.empty()) continue;
    std::error_code error;
    // The error_code form does not throw; a path that cannot be examined counts as missing and is
    // fetched.
    if (!std::filesystem::is_regular_file(game->localPath, error)) {
      startIconDownload(std::move(game), type);
      return;
    }
    readyGames_[type].push_back(std::move(game));
  }
  // Reached only with the queue empty, which includes a reply that listed no games.
  runRetained(downFinishedCall_);
}

void CMyGamesManager::startIconDownload(std::unique_ptr<sGamesInfo> game, int type) {
  CFileDown* worker = CFileDown::create();
  worker->setLimits(downloadLimits_);
  // The callbacks hold the worker as a plain pointer: a counted reference would make worker and
  // callback keep each other alive. The entry in activeDownloads_ owns it.
  worker->setFinishedCallback(eng::CallFunc::create([this, worker] { onIconDownloaded(worker); }));
  worker->setErrorCallback(eng::CallFunc::create([this, worker] { onIconFailed(worker); }));
  worker->infoType = type;
  // Stays valid after the move below, since moving the unique_ptr does not move the record.
  worker->gamesInfo = game.get();
  std::error_code error;
  std::filesystem::create_directories(getIconDirectory(), error);
  // Copied because the record is handed to activeDownloads_ before the download starts.
  std::string url = game->imageUrl, path = game->localPath;
  activeDownloads_.push_back({eng::RefPtr<CFileDown>(worker), std::move(game), type});
  worker->download(url, path, true);
}

std::list<CMyGamesManager::ActiveDownload>::iterator CMyGamesManager::findDownload(CFileDown* worker) {
  return std::find_if(activeDownloads_.begin(), activeDownloads_.end(),
                      [worker](const ActiveDownload& download) { return download.worker.get() == worker; });
}

void CMyGamesManager::onIconDownloaded(CFileDown* worker) {
  auto it = findDownload(worker);
  if (it == activeDownloads_.end()) return;
  // Type and record are taken out first, as erasing the entry invalidates the iterator and
  // destroys what it still owns.
  int type = it->type;
  readyGames_[type].push_back(std::move(it->record));
  activeDownloads_.erase(it);  // the worker lives on until its own callback returns
  _downGamesInfo(type);
}

// The chain of that type stops here: the rest of its list waits for the next reply.
void CMyGamesManager::onIconFailed(CFileDown* worker) {
  auto it = findDownload(worker);
  if (it == activeDownloads_.end()) return;
  eng::log("Promotion: the icon of '%s' could not be fetched; its list waits for the next reply",
           it->record->name.c_str());
  // Destroys the failed record too, so the name is logged before this. The game is not queued
  // again, and downFinishedCall_ does not run for this list.
  activeDownloads_.erase(it);
}

// Adds the language folder below the first search path. With "res" first and "es" registered, a
// Spanish device gets "res/spanish"; a language not registered gets "res/english". Without any
// search path the bare folder name is used.
void CMyGamesManager::addLanguageSearchPath() {
  std::string code = eng::Device::getLanguageCode();
  std::string folder = "english";
  if (std::find(m_useLanguages.begin(), m_useLanguages.end(), code) != m_useLanguages.end())
    folder = languageFolder(code);
  if (folder.empty()) return;
  eng::FileLoader& files = eng::FileLoader::shared();
  const std::vector<std::string>& paths = files.searchPaths();
  std::string root = paths.empty() ? std::string() : paths.front();
  std::string path = root.empty() ? folder : root + "/" + folder;
  // The check keeps a second manager from adding the same path twice.
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) files.addSearchPath(path);
}
