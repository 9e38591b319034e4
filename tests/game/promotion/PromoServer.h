// A small HTTP/1.1 server on 127.0.0.1 for the promotion tests: canned replies by path, a log of the requests
// it saw, and the most transfers it served at once. Every wait is bounded and it stops with the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PromoServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    int delayMs = 0;     // before the reply is sent
    bool stall = false;  // headers and a little of the body, then silence until the client gives up
  };

  PromoServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~PromoServer() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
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

 private:
  using Clock = std::chrono::steady_clock;

  void acceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] {
        serve(fd);
        ::close(fd);
      });
    }
  }
  bool readable(int fd, int ms) {
    for (auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end && !stop_;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) return true;
    }
    return false;
  }
  void pause(int ms) {
    for (auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end && !stop_;)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && readable(fd, 2000)) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, size_t(n));
    }
    if (request.find("\r\n\r\n") == std::string::npos) return;
    std::string method = request.substr(0, request.find(' '));
    std::string target = request.substr(method.size() + 1);
    target = target.substr(0, target.find(' '));
    Route reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(method + " " + target);
      auto found = routes_.find(target.substr(0, target.find('?')));
      reply = found == routes_.end() ? Route{404, "no route"} : found->second;
    }
    int now = ++busy_;
    mostAtOnce_ = std::max(mostAtOnce_.load(), now);
    answer(fd, reply);
    --busy_;
  }
  void answer(int fd, const Route& reply) {
    pause(reply.delayMs);
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                       std::to_string(reply.stall ? reply.body.size() + 1000 : reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    std::string text = head + reply.body;
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (reply.stall) readable(fd, 10000);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> busy_{0};
  std::atomic<int> mostAtOnce_{0};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // the acceptor's own until it is joined
};
