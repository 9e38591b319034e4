// The HTTP worker: a queue of requests, one libcurl easy handle per transfer, and the hand-back of replies
// to the main thread.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Shared state for one transfer. perform() fills it on its stack and hands its address to
// writeBody and checkAbort, so it only has to outlive curl_easy_perform. The two atomics are read
// through pointers so that a change made by another thread is seen mid-transfer.
struct Transfer {
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
  const std::atomic<unsigned long long>* generation = nullptr;
  unsigned long long myGeneration = 0;
};

// libcurl calls this once per received chunk. Any return value other than the chunk's byte count
// ends the transfer. A body of exactly cap bytes still passes: with cap 100 and 90 held, a chunk
// of 10 is appended and one of 11 is refused.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  if (t->body.size() + bytes > t->cap) {
    t->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  t->body.append(data, bytes);
  return bytes;
}

// Called often during a transfer, also while it waits: aborts on shutdown and on cancelAll.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero result makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK. A job stamped 4
  // stops here once cancelAll has raised the counter to 5.
  return t->stopping->load() || t->generation->load() != t->myGeneration ? 1 : 0;
}

// The bytes are compared as unsigned, otherwise UTF-8 bytes from 0x80 up could count as negative
// and be refused. Carriage return and line feed are caught, so a header string cannot break into
// two.
bool hasControlCharacters(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

std::string lowerScheme(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

std::once_flag curlInit;

}  // namespace

HttpClient::HttpClient() : HttpClient(Options()) {}

HttpClient::HttpClient(const Options& options) : options_(options), alive_(std::make_shared<bool>(true)) {
  // The global setup runs once for the process however many clients are made, and before this
  // client's worker can touch libcurl.
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // Started last, because run() uses the mutex, queue and options at once.
  worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
  *alive_ = false;  // replies already queued on the main thread are dropped
  {
    // The flag changes under the mutex so the worker cannot miss the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // A running transfer ends through checkAbort, so the join need not wait for the full time limit.
  // The members must stay alive until then, as the worker still uses them.
  if (worker_.joinable()) worker_.join();
}

namespace {
// The one slot behind shared() and destroyShared(). After a destroy it is empty, and the next
// shared() call starts a new client.
std::unique_ptr<HttpClient>& sharedClient() {
  static std::unique_ptr<HttpClient> client;
  return client;
}
}  // namespace

HttpClient& HttpClient::shared() {
  auto& client = sharedClient();
  if (!client) client = std::make_unique<HttpClient>();
  return *client;
}

void HttpClient::destroyShared() { sharedClient().reset(); }

std::string HttpClient::checkUrl(const std::string& url) {
  if (url.empty()) return "empty URL";
  if (hasControlCharacters(url) || url.find(' ') != std::string::npos) return "URL holds spaces or control characters";
  std::string scheme = lowerScheme(url);
  if (scheme != "http" && scheme != "https") return "only http and https URLs are fetched";
  return {};
}

void HttpClient::send(HttpRequest request) {
  std::string problem = checkUrl(request.url);
  for (const std::string& header : request.headers)
    if (problem.empty() && (hasControlCharacters(header) || header.find(':') == std::string::npos))
      problem = "malformed request header";
  if (!problem.empty()) {
    log("HttpClient: refused '%s' (%s)", request.url.c_str(), problem.c_str());
    HttpResponse response;
    response.tag = request.tag;
    response.error = problem;
    deliver(std::move(request), std::move(response));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Once shutdown has begun the request is dropped without a reply.
    if (stopping_) return;
    // The stamp is taken under the lock cancelAll holds, so a request is either cleared with the
    // old queue or carries the new generation.
    queue_.push_back({std::move(request), generation_.load()});
  }
  wake_.notify_one();
}

void HttpClient::get(const std::string& url, const std::string& tag,
                     std::function<void(const HttpResponse&)> callback) {
  HttpRequest request;
  request.url = url;
  request.tag = tag;
  request.callback = std::move(callback);
  send(std::move(request));
}

void HttpClient::post(const std::string& url, const std::string& body, const std::string& tag,
                      std::function<void(const HttpResponse&)> callback, const std::string& contentType) {
  HttpRequest request;
  request.method = HttpRequest::Method::POST;
  request.url = url;
  request.body = body;
  request.tag = tag;
  request.callback = std::move(callback);
  if (!contentType.empty()) request.headers.push_back("Content-Type: " + contentType);
  send(std::move(request));
}

void HttpClient::cancelAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
  ++generation_;
}

size_t HttpClient::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The running job has already left the queue, so it is added here. Replies waiting for the main
  // thread are not counted.
  return queue_.size() + (busy_ ? 1 : 0);
}

void HttpClient::run() {
  while (true) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      if (job.generation != generation_.load()) continue;
      // Set under the same lock as the pop, so pendingCount never misses a job between queue and
      // transfer.
      busy_ = true;
    }
    // Runs without the lock, so send, cancelAll and pendingCount do not wait for the network.
    HttpResponse response = perform(job.request, job.generation);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      busy_ = false;
    }
    // A cancel can also arrive after the transfer has completed, when checkAbort is no longer
    // called.
    if (stopping_ || job.generation != generation_.load()) continue;  // cancelled: no reply
    deliver(std::move(job.request), std::move(response));
  }
}

// Runs on the worker for finished transfers and on the caller's thread for refused requests. The
// queued task holds only a weak reference to the client's flag and never touches the client
// itself, so it may run after the client is gone.
void HttpClient::deliver(HttpRequest request, HttpResponse response) {
  if (!request.callback) return;
  std::weak_ptr<bool> alive = alive_;
  auto callback = std::make_shared<std::function<void(const HttpResponse&)>>(std::move(request.callback));
  auto reply = std::make_shared<HttpResponse>(std::move(response));
  Director::shared().performOnMainThread([alive, callback, reply] {
    std::shared_ptr<bool> client = alive.lock();
    if (client && *client) (*callback)(*reply);
  });
}

HttpResponse HttpClient::perform(const HttpRequest& request, unsigned long long generation) {
  HttpResponse response;
  response.tag = request.tag;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot start a transfer";
    return response;
  }
  Transfer transfer;
  transfer.cap = options_.maxBodyBytes;
  transfer.stopping = &stopping_;
  transfer.generation = &generation_;
  transfer.myGeneration = generation;
  bool https = lowerScheme(request.url) == "https";
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for timeouts, which is unsuitable outside a single-threaded
  // program.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects stay on http(s), and an https request never drops to plain http.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  // With maxRedirects at 0 a redirect reply is returned as it stands and fails as, for example,
  // "HTTP status 302".
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options_.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options_.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  // Refuses a reply early when its announced length is over the cap; writeBody counts the bytes
  // when no length is announced.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // The progress callback is only called when progress reporting is switched on.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "blockgrid");
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == HttpRequest::Method::POST) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // An explicit size lets the body hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    // libcurl keeps this pointer without copying, so the request must stay unchanged until the
    // transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
  }

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = int(status);
  if (code == CURLE_OK) {
    response.body = std::move(transfer.body);
    response.succeeded = status >= 200 && status < 300;
    if (!response.succeeded) response.error = "HTTP status " + std::to_string(status);
  } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    // Tested through the flag as well, since a stop from writeBody shows up only as a general
    // write error.
    response.error = "reply too large (over " + std::to_string(options_.maxBodyBytes) + " bytes)";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.error = "timed out";
  } else {
    response.error = curl_easy_strerror(code);
  }
  if (!response.succeeded && code != CURLE_ABORTED_BY_CALLBACK)
    log("HttpClient: %s '%s' failed: %s", request.method == HttpRequest::Method::POST ? "POST" : "GET",
        request.url.c_str(), response.error.c_str());
  // The list is freed only now because the handle refers to it throughout the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace eng
