// The download worker: the transfer thread, its safety limits, and the hand-back to the main thread.
#include "game/promotion/CFileDown.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "game/promotion/PromotionReply.h"

namespace {

constexpr float kReportDelay = 1.0f;
constexpr const char* kFinishedKey = "CFileDown::finished";
constexpr const char* kErrorKey = "CFileDown::error";

std::once_flag curlReady;

// Held for the call, so a call-back that lets go of the worker (or of itself) finishes first.
void runRetained(const eng::RefPtr<eng::CallFunc>& callback) {
  if (!callback) return;
  eng::RefPtr<eng::CallFunc> keep(callback);
  keep->execute();
}

}  // namespace

// Everything the thread needs, owned jointly by the worker and its thread.
struct CFileDown::Transfer {
  std::string url;
  std::string path;
  CFileDown::Limits limits;
  std::atomic<bool> cancelled{false};
  std::atomic<long long> written{0};
  std::unique_ptr<eng::AtomicFile> file;  // the thread's own
};

namespace {

int abortWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<CFileDown::Transfer*>(user)->cancelled.load() ? 1 : 0;
}

// The library's result, and in *status the HTTP status of the answer (0 when none came).
CURLcode performTransfer(CFileDown::Transfer& transfer, long* status) {
  *status = 0;
  CURL* curl = curl_easy_init();
  if (!curl) return CURLE_FAILED_INIT;
  const char* protocols = transfer.limits.allowPlainHttp ? "http,https" : "https";
  curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // An error page is not the file that was asked for.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, transfer.limits.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, transfer.limits.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CFileDown::fileDataProcess);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "blockgrid");
  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
  curl_easy_cleanup(curl);
  return code;
}

// The thread's whole life: transfer into a temporary file, put it in place whole, report. Only a 2xx answer
// is the file asked for: a redirect or an error page is a failure that leaves no file (nor touches one).
void downloadThread(std::shared_ptr<CFileDown::Transfer> transfer, std::weak_ptr<CFileDown*> owner) {
  auto report = [&owner](CFileDown::EDownMsgType type) {
    eng::Director::shared().performOnMainThread([owner, type] {
      if (std::shared_ptr<CFileDown*> alive = owner.lock()) (*alive)->handleDownMessage(type);
    });
  };
  transfer->file = std::make_unique<eng::AtomicFile>(transfer->path);
  if (!transfer->file->isOpen()) {
    eng::log("CFileDown: cannot write '%s' for download url:%s", transfer->path.c_str(), transfer->url.c_str());
    report(CFileDown::EDOWNMSG_ERROR);
    return;
  }
  long status = 0;
  CURLcode code = performTransfer(*transfer, &status);
  const bool answered = code == CURLE_OK && status >= 200 && status <= 299;
  // A cancelled worker's file is dropped even when its last bytes made it: its owner has moved on.
  const bool cancelled = transfer->cancelled;
  const bool placed = answered && !cancelled && transfer->file->commit();
  const std::string problem = transfer->file->problem();
  transfer->file.reset();  // an uncommitted temporary goes with it
  if (cancelled) return;  // the worker is gone: nobody to tell
  if (placed) {
    report(CFileDown::EDOWNMSG_FINISHED);
    return;
  }
  if (code != CURLE_OK) {
    eng::log("error code:%d for download url:%s", int(code), transfer->url.c_str());
  } else if (!answered) {
    eng::log("CFileDown: status %ld (not 2xx) for download url:%s", status, transfer->url.c_str());
  } else {
    eng::log("CFileDown: cannot store '%s' (%s) for download url:%s", transfer->path.c_str(), problem.c_str(),
             transfer->url.c_str());
  }
  report(CFileDown::EDOWNMSG_ERROR);
}

}  // namespace

CFileDown* CFileDown::create() { return eng::createAutoreleased<CFileDown>(); }

CFileDown::CFileDown() : alive_(std::make_shared<CFileDown*>(this)) {}

CFileDown::~CFileDown() { cancel(); }

void CFileDown::cancel() {
  if (transfer_) transfer_->cancelled = true;
  alive_.reset();
  finishedCallback_.reset();
  errorCallback_.reset();
  downloading_ = false;
  eng::Director::shared().getScheduler().unscheduleAllForTarget(this);
}

eng::CallFunc* CFileDown::getFinishedCallback() const { return finishedCallback_.get(); }
void CFileDown::setFinishedCallback(eng::CallFunc* callback) { finishedCallback_.reset(callback); }
eng::CallFunc* CFileDown::getErrorCallback() const { return errorCallback_.get(); }
void CFileDown::setErrorCallback(eng::CallFunc* callback) { errorCallback_.reset(callback); }

void CFileDown::download(const std::string& url, const std::string& path, bool startNow) {
  url_ = url;
  localPath_ = path;
  if (startNow) startDownload();
}

int CFileDown::getCurDownSize() const { return transfer_ ? int(transfer_->written.load()) : 0; }

void CFileDown::startDownload() {
  if (downloading_ || !alive_) {
    eng::log("CFileDown: '%s' not started: %s", url_.c_str(), alive_ ? "already being fetched" : "cancelled");
    return;
  }
  std::string problem = eng::HttpClient::checkUrl(url_);
  std::string scheme = promotion::urlScheme(url_);
  if (problem.empty() && scheme != "https" && !(scheme == "http" && limits_.allowPlainHttp))
    problem = "only https is fetched";
  if (problem.empty() && localPath_.empty()) problem = "no local path";
  downloading_ = true;
  if (!problem.empty()) {
    eng::log("CFileDown: refused download url:%s (%s)", url_.c_str(), problem.c_str());
    handleDownMessage(EDOWNMSG_ERROR);
    return;
  }
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (transfer_) transfer_->cancelled = true;  // a finished earlier transfer: nothing is left to stop
  transfer_ = std::make_shared<Transfer>();
  transfer_->url = url_;
  transfer_->path = localPath_;
  transfer_->limits = limits_;
  std::thread(downloadThread, transfer_, std::weak_ptr<CFileDown*>(alive_)).detach();
}

size_t CFileDown::fileDataProcess(void* data, size_t size, size_t count, void* transfer) {
  auto* t = static_cast<Transfer*>(transfer);
  if (size == 0 || count == 0 || t->cancelled) return 0;
  if (size_t(t->written.load()) + size * count > t->limits.maxBytes) return 0;
  if (!t->file->write(data, size * count)) return 0;
  t->written += static_cast<long long>(size * count);
  return count;
}

void CFileDown::handleDownMessage(EDownMsgType type) {
  bool finished = type == EDOWNMSG_FINISHED;
  const char* key = finished ? kFinishedKey : kErrorKey;
  auto run = [this, finished](float dt) { finished ? _onDownFinished(dt) : _onDownErr(dt); };
  eng::Director::shared().getScheduler().schedule(run, this, 0, 0, kReportDelay, false, key);
}

void CFileDown::_onDownFinished(float) {
  eng::RefPtr<CFileDown> keep(this);  // the callback may be the owner letting go of this worker
  eng::Director::shared().getScheduler().unschedule(kFinishedKey, this);
  downloading_ = false;
  runRetained(finishedCallback_);
}

void CFileDown::_onDownErr(float) {
  eng::RefPtr<CFileDown> keep(this);
  eng::Director::shared().getScheduler().unschedule(kErrorKey, this);
  downloading_ = false;
  runRetained(errorCallback_);
}
