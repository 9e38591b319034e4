// The HTTP client against a loopback server started here: success, error status, time-out, size cap,
// refused schemes and redirects, POST, and shutdown with a transfer in flight.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

// The canned routes the client is tried against, on the tests' loopback server.
class LoopbackServer {
 public:
  // Joins the server's base address to a path that must begin with its own slash, as in "/ok".
  std::string url(const std::string& path) const { return server_.base() + path; }
  int connectionCount() const { return server_.connectionCount(); }
  // Transfers of /stall under way: its headers and part of its body sent.
  int stalling() const { return stalling_; }

 private:
  // The length header comes from `body`, so the two agree. `extra` goes in unchecked between other
  // header lines and must therefore be whole lines, each ending in \r\n, like the Location lines
  // below.
  static void reply(int fd, const std::string& status, const std::string& body, const std::string& extra = "") {
    test::LoopbackHttpServer::send(fd, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                           "\r\n" + extra + "Connection: close\r\n\r\n" + body);
  }
  // Matches on the exact target. An unknown path gets a 500 rather than a 404, so a mistyped route
  // cannot pass for /missing.
  void route(int fd, const std::string& path, const std::string& body) {
    if (path == "/ok") return reply(fd, "200 OK", "hello");
    if (path == "/missing") return reply(fd, "404 Not Found", "not here");
    if (path == "/echo") return reply(fd, "200 OK", "got:" + body);
    if (path == "/to-ok") return reply(fd, "302 Found", "", "Location: /ok\r\n");
    if (path == "/to-ftp") return reply(fd, "302 Found", "", "Location: ftp://127.0.0.1/secret\r\n");
    if (path == "/declared-huge") {
      // No body byte follows the header, so a "too large" error here can only come from the
      // declared length, not from counting what arrived.
      test::LoopbackHttpServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\nConnection: close\r\n\r\n");
      server_.readable(fd, 3000);
      return;
    }
    if (path == "/flood") {  // no length given: streams until the client hangs up (bounded at 64 MiB)
      test::LoopbackHttpServer::send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      std::string chunk(65536, 'x');
      // MSG_NOSIGNAL makes a send to a closed connection return -1, which ends the loop. Without
      // it the SIGPIPE would by default kill the whole test process.
      for (int i = 0; i < 1024 && !server_.stopping(); ++i)
        if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) return;
      return;
    }
    if (path == "/stall") {  // headers, then silence until the client gives up
      // Three of the ten promised bytes are sent, so the client cannot take the reply for
      // complete.
      test::LoopbackHttpServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nabc");
      // Raised only after the send, so a test that sees a non-zero count knows the headers have
      // already been written.
      ++stalling_;
      server_.readable(fd, 10000);
      return;
    }
    reply(fd, "500 Internal Server Error", "no route");
  }

  // Declared before `server_`, so it is initialised before a handler can run and destroyed after
  // the server is gone. Atomic because a test polls it while a handler raises it.
  std::atomic<int> stalling_{0};
  test::LoopbackHttpServer server_{
      [this](int fd, const test::LoopbackRequest& request) { route(fd, request.target, request.body); }};
};

class HttpClientTest : public test::EngineFixture {
 protected:
  // A proxy from the environment must not carry loopback traffic away.
  void SetUp() override {
    EngineFixture::SetUp();
    test::keepLoopbackOffProxies();
  }
  // Steps the engine until `done` holds or a generous deadline passes (replies arrive through the
  // main-thread queue, so only step() can deliver them).
  template <class Predicate>
  bool stepUntil(Predicate done, double seconds = 10) {
    // A steady clock keeps the deadline right even if the wall clock is set during the test.
    auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done() && Clock::now() < end) {
      director().step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, because the last step before the deadline may have been the one that made
    // it true.
    return done();
  }
  // An empty result means no reply came within stepUntil's default 10 s, hence the ASSERT before
  // callers look inside it.
  std::optional<HttpResponse> fetch(HttpClient& client, const std::string& url) {
    std::optional<HttpResponse> response;
    client.get(url, "t", [&](const HttpResponse& r) { response = r; });
    stepUntil([&] { return response.has_value(); });
    return response;
  }
  // gtest builds a new fixture for each test, so every test starts with its own server and counts.
  LoopbackServer server_;
};

TEST_F(HttpClientTest, SuccessArrivesOnTheMainThreadWithItsTag) {
  HttpClient client;
  std::optional<HttpResponse> response;
  // A default id matches no running thread, so the comparison at the end holds only if the
  // callback stored a real one.
  std::thread::id deliveredOn;
  client.get(server_.url("/ok"), "greeting", [&](const HttpResponse& r) {
    response = r;
    deliveredOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(stepUntil([&] { return response.has_value(); }));
  EXPECT_TRUE(response->succeeded);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "hello");
  EXPECT_EQ(response->tag, "greeting");
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, ErrorStatusIsAFailureThatKeepsStatusAndBody) {
  HttpClient client;
  auto response = fetch(client, server_.url("/missing"));
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->succeeded);
  EXPECT_EQ(response->status, 404);
  EXPECT_EQ(response->body, "not here");
}

TEST_F(HttpClientTest, PostSendsItsBody) {
  HttpClient client;
  std::optional<HttpResponse> response;
  client.post(server_.url("/echo"), "a=1&b=2", "p", [&](const HttpResponse& r) { response = r; });
  ASSERT_TRUE(stepUntil([&] { return response.has_value(); }));
  EXPECT_TRUE(response->succeeded);
  EXPECT_EQ(response->body, "got:a=1&b=2");
}

TEST_F(HttpClientTest, StalledServerTimesOut) {
  HttpClient::Options options;
  // Far below the 10 s for which /stall may hold the connection. Ending within 5 s therefore shows
  // that the client gave up by itself and did not wait for the server.
  options.timeoutMs = 300;
  HttpClient client(options);
  auto started = Clock::now();
  auto response = fetch(client, server_.url("/stall"));
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->succeeded);
  EXPECT_EQ(response->error, "timed out");
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, RepliesOverTheCapAreCutOff) {
  HttpClient::Options options;
  // /flood passes this cap in its second chunk (65536, then 131072 bytes), /declared-huge already
  // in its header. The bytes received before the cut are not handed over: the body must be empty.
  options.maxBodyBytes = 100000;
  HttpClient client(options);
  for (const char* path : {"/flood", "/declared-huge"}) {
    auto response = fetch(client, server_.url(path));
    ASSERT_TRUE(response) << path;
    EXPECT_FALSE(response->succeeded) << path;
    EXPECT_TRUE(response->body.empty()) << path;
    EXPECT_NE(response->error.find("too large"), std::string::npos) << path << ": " << response->error;
  }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedEvenThroughRedirects) {
  HttpClient client;
  // Besides foreign schemes the list has a URL with no scheme, one with a raw space and an empty
  // one. Each still gets a callback, with status 0 since no HTTP reply was received.
  for (std::string url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/", "127.0.0.1/ok",
                          "http://127.0.0.1/a b", ""}) {
    auto response = fetch(client, url);
    ASSERT_TRUE(response) << url;
    EXPECT_FALSE(response->succeeded) << url;
    EXPECT_EQ(response->status, 0) << url;
  }
  // Must be checked before the redirect fetches below, which do connect to this server.
  EXPECT_EQ(server_.connectionCount(), 0);
  auto redirected = fetch(client, server_.url("/to-ok"));
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->body, "hello");
  auto toFtp = fetch(client, server_.url("/to-ftp"));
  ASSERT_TRUE(toFtp);
  EXPECT_FALSE(toFtp->succeeded);
  EXPECT_TRUE(toFtp->body.empty());
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsAndNeverCallsBack) {
  // Lives outside the client's scope, so that a callback coming late would still write to a live
  // variable and be noticed.
  bool called = false;
  auto started = Clock::now();
  {
    HttpClient client;
    client.get(server_.url("/stall"), "", [&](const HttpResponse&) { called = true; });
    client.get(server_.url("/ok"), "", [&](const HttpResponse&) { called = true; });
    // The first transfer under way (its headers arrived): the waits end on that, not on a guess.
    for (auto end = Clock::now() + std::chrono::seconds(10); server_.stalling() == 0 && Clock::now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Proves that the destructor at the closing brace meets a transfer in flight. Otherwise the
    // test could pass without having cancelled anything.
    ASSERT_EQ(server_.stalling(), 1);
  }
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
  // Replies are delivered only by stepping, so one left in the queue by the dead client would show
  // up here.
  step(0.2);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CancelAllDropsQueuedReplies) {
  HttpClient client;
  int calls = 0;
  client.get(server_.url("/stall"), "", [&](const HttpResponse&) { ++calls; });
  client.get(server_.url("/ok"), "", [&](const HttpResponse&) { ++calls; });
  // No step has run since the two requests, so neither can have called back yet, even if /ok has
  // already been answered.
  client.cancelAll();
  // Its stepping would also deliver any reply that had survived cancelAll, which makes the zero
  // count below meaningful.
  auto response = fetch(client, server_.url("/ok"));  // the client still works afterwards
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->succeeded);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace eng
