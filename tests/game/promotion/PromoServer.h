// A small HTTP/1.1 server on 127.0.0.1 for the promotion tests: canned replies by path, a log of the requests
// it saw, and the most transfers it served at once. Every wait is bounded and it stops with the test.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackHttpServer.h"

class PromoServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    int delayMs = 0;     // before the reply is sent
    bool stall = false;  // headers and a little of the body, then silence until the client gives up
  };

  std::string base() const { return server_.base(); }
  void route(const std::string& path, Route reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
  }
  // "GET /path?query" for each request, in arrival order.
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  size_t countRequests(const std::string& prefix) const {
    std::vector<std::string> seen = requests();
    return size_t(std::count_if(seen.begin(), seen.end(),
                                [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
  }
  int mostAtOnce() const { return mostAtOnce_; }
  // Waits (bounded) until `count` requests starting with `prefix` have arrived and every request that has
  // arrived has had its whole reply: what a test waits on instead of guessing a time.
  bool awaitAnswered(const std::string& prefix, size_t count, int ms = 10000) const {
    for (auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end;) {
      if (countRequests(prefix) >= count && answered_ == requests().size()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void pause(int ms) {
    for (auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end && !server_.stopping();)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void serve(int fd, const eng::test::LoopbackRequest& request) {
    Route reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request.method + " " + request.target);
      auto found = routes_.find(request.target.substr(0, request.target.find('?')));
      reply = found == routes_.end() ? Route{404, "no route"} : found->second;
    }
    int now = ++busy_;
    mostAtOnce_ = std::max(mostAtOnce_.load(), now);
    answer(fd, reply);
    --busy_;
    ++answered_;
  }
  void answer(int fd, const Route& reply) {
    pause(reply.delayMs);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                       std::to_string(reply.stall ? reply.body.size() + 1000 : reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    eng::test::LoopbackHttpServer::send(fd, head + reply.body);
    if (reply.stall) server_.readable(fd, 10000);
  }

  std::atomic<int> busy_{0};
  std::atomic<size_t> answered_{0};
  std::atomic<int> mostAtOnce_{0};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
  // Last, so its threads are joined before the state they serve goes.
  eng::test::LoopbackHttpServer server_{[this](int fd, const eng::test::LoopbackRequest& r) { serve(fd, r); }};
};
