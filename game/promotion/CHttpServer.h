// Sends the promotion service's requests through the engine's HTTP client and routes each reply, by the
// tag it was sent with, to the handler registered under that tag. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/platform/CSingleton.h"

namespace eng {
class HttpClient;
struct HttpResponse;
}  // namespace eng

class IMsgHandler {
 public:
  virtual ~IMsgHandler() = default;
  virtual void dealWith(const std::string& text) = 0;
  // The object the handler calls, so its owner can take it back out.
  virtual const void* getTarget() const = 0;
};

// Calls one member function of one object with the reply text.
template <class T>
class CMsgHandler : public IMsgHandler {
 public:
  using Member = void (T::*)(const std::string& text);
  CMsgHandler(T* object, Member member) : object_(object), member_(member) {}
  void dealWith(const std::string& text) override { (object_->*member_)(text); }
  const void* getTarget() const override { return object_; }

 private:
  T* object_;
  Member member_;
};

class CHttpServer : public eng::Ref, public CSingleton<CHttpServer> {
 public:
  // The text a handler receives for a failed request instead of a reply body.
  static constexpr const char* kHttpError = "HttpError";

  CHttpServer();
  ~CHttpServer() override;
  CHttpServer(const CHttpServer&) = delete;
  CHttpServer& operator=(const CHttpServer&) = delete;
  // The instance when one exists, else null; never creates one (for owners that unregister at exit).
  static CHttpServer* peekInstance() { return current_; }

  // Replaces any handler already under `tag`.
  template <class T>
  void regHandler(const std::string& tag, T* object, typename CMsgHandler<T>::Member member) {
    handlers_[tag] = std::make_unique<CMsgHandler<T>>(object, member);
  }
  // Drops the handler under `tag` only when it calls `target`: an object never removes another's handler.
  void removeHandler(const std::string& tag, const void* target);
  bool hasHandler(const std::string& tag) const { return handlers_.count(tag) != 0; }

  // Asks for the list of a placement type, tagged with the type, filtered by the platform id and, when
  // given, the installed games.
  void send(int type, bool get, const std::string& installed);
  // GET or POST (with an empty body) of `url`, its reply routed by `tag`.
  void send(const std::string& url, const std::string& tag, bool get);

  void setFilterIdAutoPlatform(const std::string& id);
  const std::string& getFilterId() const { return filterId_; }
  // The service's list address up to the type: its base URL followed by "/api/Promotion?type=".
  const std::string& getListUrlPrefix() const { return listUrlPrefix_; }
  void setListUrlPrefix(const std::string& prefix) { listUrlPrefix_ = prefix; }

  // The HTTP client's completion (main thread): the body, or kHttpError, to the handler of the tag.
  void onHttpCompleted(eng::HttpClient* client, const eng::HttpResponse* response);

 private:
  std::map<std::string, std::unique_ptr<IMsgHandler>> handlers_;
  std::string listUrlPrefix_;
  std::string filterId_;
  std::shared_ptr<bool> alive_;
  static inline CHttpServer* current_ = nullptr;  // replies that arrive after this server is gone are dropped
};
