// Asynchronous HTTP GET and POST on one worker thread (libcurl). Replies come back on the main thread
// through Director::performOnMainThread, during a later step(). Only http and https are spoken;
// certificates are checked; every transfer has a time limit and a size cap, so a hostile or stuck server
// can neither hang nor flood the game. Destroying the client cancels what is in flight, joins the worker,
// and no reply is delivered after that.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

struct HttpResponse {
  int status = 0;  // the HTTP status, 0 when no reply arrived
  std::string body;
  std::string tag;  // the request's
  bool succeeded = false;  // a 2xx reply received whole
  std::string error;       // what went wrong when not succeeded
};

struct HttpRequest {
  enum class Method { GET, POST };
  Method method = Method::GET;
  std::string url;
  std::string body;                  // POST only
  std::vector<std::string> headers;  // "Name: value"
  std::string tag;
  std::function<void(const HttpResponse&)> callback;  // main thread; may be empty
};

class HttpClient {
 public:
  struct Options {
    long timeoutMs = 15000;         // whole transfer
    long connectTimeoutMs = 5000;
    size_t maxBodyBytes = 8u << 20;  // larger replies fail with "reply too large"
    long maxRedirects = 3;
  };

  HttpClient();
  explicit HttpClient(const Options& options);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The game's client; destroyShared() (at shutdown) cancels and joins it before the engine goes.
  static HttpClient& shared();
  static void destroyShared();

  // A request that cannot be sent (bad scheme, control characters in the URL or a header) still gets its
  // reply, with succeeded = false and the reason, through the same main-thread path.
  void send(HttpRequest request);
  void get(const std::string& url, const std::string& tag, std::function<void(const HttpResponse&)> callback);
  void post(const std::string& url, const std::string& body, const std::string& tag,
            std::function<void(const HttpResponse&)> callback,
            const std::string& contentType = "application/x-www-form-urlencoded");
  // Drops queued requests and aborts the running one; none of them replies.
  void cancelAll();
  size_t pendingCount() const;
  const Options& options() const { return options_; }

  // Why a URL would be refused before any traffic ("" when it is acceptable).
  static std::string checkUrl(const std::string& url);

 private:
  struct Job {
    HttpRequest request;
    unsigned long long generation = 0;
  };
  void run();
  HttpResponse perform(const HttpRequest& request, unsigned long long generation);
  void deliver(HttpRequest request, HttpResponse response);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::atomic<bool> stopping_{false};
  bool busy_ = false;
  std::atomic<unsigned long long> generation_{0};  // bumped by cancelAll: older jobs neither run nor reply
  std::shared_ptr<bool> alive_;        // read and cleared on the main thread only
  std::thread worker_;
};

}  // namespace eng
