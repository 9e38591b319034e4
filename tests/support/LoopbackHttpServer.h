// The socket side of the tests' HTTP/1.1 servers on 127.0.0.1: it accepts, reads one request per
// connection (head and a body of the declared length) and hands it to the test's handler, which writes
// the reply. Every wait is bounded, and it stops with the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng::test {

// A proxy from the environment must not carry loopback traffic away.
inline void keepLoopbackOffProxies() {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
}

struct LoopbackRequest {
  std::string method;
  std::string target;  // path and query, as sent
  std::string body;
};

class LoopbackHttpServer {
 public:
  // Runs on a connection's own thread; the connection closes when it returns.
  using Handler = std::function<void(int fd, const LoopbackRequest&)>;

  explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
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
  ~LoopbackHttpServer() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int connectionCount() const { return accepted_; }
  bool stopping() const { return stop_; }

  // Waits up to `ms` for the peer; false when it closed or the server stops.
  bool readable(int fd, int ms) const {
    for (auto end = Clock::now() + std::chrono::milliseconds(ms); Clock::now() < end && !stop_;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) return true;
    }
    return false;
  }
  static void send(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

 private:
  using Clock = std::chrono::steady_clock;

  void acceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      ++accepted_;
      connections_.emplace_back([this, fd] {
        serve(fd);
        ::close(fd);
      });
    }
  }
  // Appends what arrives to `text` until `complete` holds; false when the peer stops sending first.
  template <class Complete>
  bool receiveUntil(int fd, std::string& text, Complete complete) {
    char buffer[4096];
    while (!complete() && readable(fd, 2000)) {
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      text.append(buffer, size_t(n));
    }
    return true;
  }
  void serve(int fd) {
    std::string request;
    auto headDone = [&] { return request.find("\r\n\r\n") != std::string::npos || request.size() >= 65536; };
    if (!receiveUntil(fd, request, headDone)) return;
    size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos) return;
    LoopbackRequest parsed;
    parsed.method = request.substr(0, request.find(' '));
    parsed.target = request.substr(parsed.method.size() + 1);
    parsed.target = parsed.target.substr(0, parsed.target.find(' '));
    parsed.body = request.substr(headEnd + 4);
    size_t lengthAt = request.find("Content-Length: ");
    size_t expected = lengthAt == std::string::npos ? 0 : std::stoul(request.substr(lengthAt + 16));
    if (!receiveUntil(fd, parsed.body, [&] { return parsed.body.size() >= expected; })) return;
    handler_(fd, parsed);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor thread only until it is joined
};

}  // namespace eng::test
