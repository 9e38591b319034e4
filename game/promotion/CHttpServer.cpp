// The promotion service's request sender and reply router.
#include "game/promotion/CHttpServer.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/promotion/PromotionReply.h"

// Builds request addresses, hands them to the engine's HTTP client and passes each answer to the
// handler stored under the request's tag. Both send overloads end in the second one, whose
// callback leads to onHttpCompleted; the tag is looked up only when the answer arrives, so a
// handler removed meanwhile is not called. The constructor sets alive_ and current_, and the
// destructor undoes both, which is why late answers are dropped.
CHttpServer::CHttpServer()
    : listUrlPrefix_(promotion::joinUrl(BLOCKGRID_PROMOTION_URL, "api/Promotion?type=")),
      alive_(std::make_shared<bool>(true)) {
  current_ = this;
}

CHttpServer::~CHttpServer() {
  *alive_ = false;
  // A server built later may have taken current_ over; destroying the older one must not clear it.
  if (current_ == this) current_ = nullptr;
  forgetInstance();
}

void CHttpServer::removeHandler(const std::string& tag, const void* target) {
  auto it = handlers_.find(tag);
  if (it != handlers_.end() && it->second->getTarget() == target) handlers_.erase(it);
}

void CHttpServer::send(int type, bool get, const std::string& installed) {
  std::string url = listUrlPrefix_ + std::to_string(type) + "&sn=" + promotion::urlEncode(filterId_);
  if (!installed.empty()) url += "&installed=" + promotion::urlEncode(installed);
  send(url, std::to_string(type), get);
}

void CHttpServer::send(const std::string& url, const std::string& tag, bool get) {
  eng::HttpRequest request;
  request.method = get ? eng::HttpRequest::Method::GET : eng::HttpRequest::Method::POST;
  request.url = url;
  request.tag = tag;
  std::weak_ptr<bool> alive = alive_;
  request.callback = [this, alive](const eng::HttpResponse& response) {
    std::shared_ptr<bool> server = alive.lock();
    if (server && *server) onHttpCompleted(&eng::HttpClient::shared(), &response);
  };
  eng::HttpClient::shared().send(std::move(request));
}

void CHttpServer::setFilterIdAutoPlatform(const std::string& id) { filterId_ = "Android_" + id; }

void CHttpServer::onHttpCompleted(eng::HttpClient*, const eng::HttpResponse* response) {
  if (!response) return;
  auto it = handlers_.find(response->tag);
  // Answers to event reports end here, as no handler has their tag.
  if (it == handlers_.end()) return;
  it->second->dealWith(response->succeeded ? response->body : std::string(kHttpError));
}
