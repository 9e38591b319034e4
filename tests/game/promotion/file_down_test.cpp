// The download worker against a loopback server: the file and its size, the report one second later on the
// main thread, failures (error status, refused schemes, size cap, time-out, unreachable host), and a
// destroyed worker that must never call back.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "PromoFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "game/promotion/CFileDown.h"

namespace {

namespace fs = std::filesystem;

// What a worker's callbacks saw.
struct Outcome {
  // Both counters exist so that a test can tell a second report, or one of the wrong kind, from
  // the single one expected.
  int finished = 0;
  int errors = 0;
  // The start value of -1 makes the one-second check fail when no callback ran, because `at -
  // arrived` is then negative.
  double at = -1;  // the Director's clock when a callback ran
  // A default id belongs to no running thread, so comparing it with the test's own thread fails
  // unless a callback has filled it in.
  std::thread::id thread;
};

// Tests wait in two ways: awaitOutcome() stops with the report scheduled but not delivered, so its
// delay can be measured or interrupted, while stepUntil() on reported() runs the clock on until a
// callback has fired.
class FileDownTest : public PromoFixture {
 protected:
  // A worker held by the test, with callbacks that record into `outcome`.
  eng::RefPtr<CFileDown> makeWorker(Outcome& outcome, bool plainHttp = true) {
    eng::RefPtr<CFileDown> worker(CFileDown::create());
    CFileDown::Limits limits;
    limits.allowPlainHttp = plainHttp;
    // Well below stepUntil's default 10 seconds, so a hanging transfer ends as an error before the
    // test stops waiting.
    limits.timeoutMs = 2000;
    worker->setLimits(limits);
    // `outcome` is captured by reference and must outlive the worker, hence its declaration before
    // the worker in each test.
    auto note = [this, &outcome](bool ok) {
      (ok ? outcome.finished : outcome.errors)++;
      outcome.at = director().getTotalTime();
      outcome.thread = std::this_thread::get_id();
    };
    worker->setFinishedCallback(eng::CallFunc::create([note] { note(true); }));
    worker->setErrorCallback(eng::CallFunc::create([note] { note(false); }));
    return worker;
  }
  bool reported(const Outcome& outcome) const { return outcome.finished + outcome.errors > 0; }
  // Steps without advancing the clock until the transfer's outcome has reached the main thread.
  bool awaitOutcome(CFileDown* worker) {
    auto& scheduler = director().getScheduler();
    // A frame time of 0 still lets the other thread's result come in, yet the one-second delay
    // cannot run down, so the clock read afterwards is the moment the delay began. The 10 is real
    // seconds.
    return stepUntil([&] {
      return scheduler.isScheduled("CFileDown::finished", worker) ||
             scheduler.isScheduled("CFileDown::error", worker);
    }, 10, 0);
  }
  fs::path target(const std::string& name = "icon.png") const { return cacheRoot() / name; }
};

TEST_F(FileDownTest, StoresTheFileAndReportsOneSecondLaterOnTheMainThread) {
  server_.route("/icon.png", {200, "PNGDATA-0123456789"});
  Outcome outcome;
  auto worker = makeWorker(outcome);
  worker->download(server_.base() + "/icon.png", target().string(), true);
  ASSERT_TRUE(awaitOutcome(worker.get()));
  EXPECT_EQ(readFile(target()), "PNGDATA-0123456789");
  // "PNGDATA-" is 8 bytes and the digits are 10, giving 18.
  EXPECT_EQ(worker->getCurDownSize(), 18);
  double arrived = director().getTotalTime();
  // 0.95 stays short of the one-second delay and the next 0.1 brings the total to 1.05, past it.
  // The 0.02 tolerance is tighter than that 0.05 overshoot, so the check needs step() to advance
  // in small frames.
  step(0.95);
  EXPECT_FALSE(reported(outcome));
  step(0.1);
  EXPECT_EQ(outcome.finished, 1);
  EXPECT_EQ(outcome.errors, 0);
  EXPECT_NEAR(outcome.at - arrived, 1.0, 0.02);
  EXPECT_EQ(outcome.thread, std::this_thread::get_id());
  EXPECT_FALSE(worker->isDownloading());
  step(2);
  EXPECT_EQ(outcome.finished, 1);  // once only
  EXPECT_EQ(filesIn(cacheRoot()), std::vector<std::string>{"icon.png"});  // no temporary left behind
}

TEST_F(FileDownTest, AnEarlierFileIsReplacedFromTheStart) {
  // Far longer than the 3-byte reply, so appending to the old file or overwriting only its
  // beginning would show in the comparison.
  writeFile(target(), std::string(5000, 'o'));
  server_.route("/icon.png", {200, "new"});
  Outcome outcome;
  auto worker = makeWorker(outcome);
  worker->download(server_.base() + "/icon.png", target().string(), true);
  ASSERT_TRUE(stepUntil([&] { return reported(outcome); }));
  EXPECT_EQ(outcome.finished, 1);
  EXPECT_EQ(readFile(target()), "new");
}

// An error page is not the file asked for: it must neither be stored nor reported as a success, and a
// good earlier file stays.
TEST_F(FileDownTest, ErrorStatusIsAFailureThatKeepsTheEarlierFile) {
  writeFile(target(), "good");
  server_.route("/icon.png", {404, "<html>not found</html>"});
  Outcome outcome;
  auto worker = makeWorker(outcome);
  worker->download(server_.base() + "/icon.png", target().string(), true);
  ASSERT_TRUE(stepUntil([&] { return reported(outcome); }));
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(outcome.finished, 0);
  EXPECT_EQ(readFile(target()), "good");
  // The listing also catches a temporary file holding the error page, which reading icon.png alone
  // would miss.
  EXPECT_EQ(filesIn(cacheRoot()), std::vector<std::string>{"icon.png"});
  EXPECT_TRUE(logged("error code:22 for download url:" + server_.base() + "/icon.png"));
}

TEST_F(FileDownTest, FailedTransfersLeaveNoFileAndReportAnError) {
  // `name` serves as the server path, the local file name and the failure label, so cases cannot
  // collide in the shared cache folder.
  struct Case {
    const char* name;
    PromoServer::Route route;
    CFileDown::Limits limits;
  };
  // setLimits() in the loop replaces what makeWorker() set, so each of these must allow plain HTTP
  // again or the case would fail for its scheme instead. Here the 5000-byte body exceeds the
  // 1000-byte cap.
  CFileDown::Limits small;
  small.allowPlainHttp = true;
  small.maxBytes = 1000;
  // The stalled route announces 3 + 1000 bytes but sends only "abc", so the transfer can end only
  // by running out of its 300 ms.
  CFileDown::Limits quick;
  quick.allowPlainHttp = true;
  quick.timeoutMs = 300;
  CFileDown::Limits plain;
  plain.allowPlainHttp = true;
  for (const Case& c : {Case{"too-large", {200, std::string(5000, 'x')}, small},
                        Case{"stalled", {200, "abc", 0, true}, quick},
                        Case{"redirect", {302, "<html>moved</html>"}, plain},
                        Case{"not-modified", {304, ""}, plain},
                        Case{"server-error", {503, "busy"}, plain}}) {
    server_.route(std::string("/") + c.name, c.route);
    Outcome outcome;
    auto worker = makeWorker(outcome);
    worker->setLimits(c.limits);
    auto started = std::chrono::steady_clock::now();
    worker->download(server_.base() + "/" + c.name, target(c.name).string(), true);
    ASSERT_TRUE(stepUntil([&] { return reported(outcome); })) << c.name;
    // The stalling server holds its connection for up to 10 seconds, so finishing within 5 shows
    // that the worker's own time-out ended the transfer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
    EXPECT_EQ(outcome.errors, 1) << c.name;
    EXPECT_FALSE(fs::exists(target(c.name))) << c.name;
  }
  EXPECT_TRUE(filesIn(cacheRoot()).empty());
}

TEST_F(FileDownTest, UnreachableHostEndsInTheErrorCallbackOnTheMainThread) {
  // The port is left at 0, so bind() picks a free one and getsockname() writes it back into
  // `address`; closing the socket then leaves a port that refuses connections.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);  // nothing listens on that port now
  Outcome outcome;
  auto worker = makeWorker(outcome);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/icon.png";
  worker->download(url, target().string(), true);
  ASSERT_TRUE(awaitOutcome(worker.get()));
  double arrived = director().getTotalTime();
  step(1.05);
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_NEAR(outcome.at - arrived, 1.0, 0.02);
  EXPECT_EQ(outcome.thread, std::this_thread::get_id());
  EXPECT_TRUE(logged("for download url:" + url));
}

TEST_F(FileDownTest, OnlyHttpsIsFetchedUnlessPlainHttpIsAllowed) {
  server_.route("/icon.png", {200, "data"});
  // The first address has a working route, so its failure can come only from the scheme rule; the
  // empty string covers an address with no scheme at all.
  const std::vector<std::string> urls = {server_.base() + "/icon.png", "ftp://127.0.0.1/icon.png",
                                         "file:///etc/hostname", "gopher://127.0.0.1/", ""};
  for (const std::string& url : urls) {
    Outcome outcome;
    auto worker = makeWorker(outcome, /*plainHttp=*/false);
    worker->download(url, target().string(), true);
    // No wait for a transfer is needed: a refusal is due within the ordinary report delay, with no
    // network involved.
    step(1.05);
    EXPECT_EQ(outcome.errors, 1) << url;
    EXPECT_FALSE(fs::exists(target())) << url;
  }
  // A refusal has to come before connecting, not after a reply was fetched and dropped.
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(FileDownTest, DownloadWithoutStartStoresTheAddressOnly) {
  server_.route("/icon.png", {200, "data"});
  Outcome outcome;
  auto worker = makeWorker(outcome);
  worker->download(server_.base() + "/icon.png", target().string(), false);
  EXPECT_EQ(worker->getDownUrl(), server_.base() + "/icon.png");
  EXPECT_EQ(worker->getLocalPath(), target().string());
  EXPECT_FALSE(worker->isDownloading());
  // Longer than the report delay, so a download begun by mistake would have had time to report.
  step(1.5);
  EXPECT_FALSE(reported(outcome));
  worker->startDownload();
  ASSERT_TRUE(stepUntil([&] { return reported(outcome); }));
  EXPECT_EQ(outcome.finished, 1);
  ASSERT_TRUE(server_.awaitAnswered("GET /icon.png", 1));
  EXPECT_EQ(server_.countRequests("GET /icon.png"), 1u) << "fetched once, when started, and not before";
}

TEST_F(FileDownTest, AWorkerWithoutCallbacksFinishesSilently) {
  server_.route("/icon.png", {200, "data"});
  // Built by hand because makeWorker() would install the callbacks that this test leaves unset.
  eng::RefPtr<CFileDown> worker(CFileDown::create());
  CFileDown::Limits limits;
  limits.allowPlainHttp = true;
  worker->setLimits(limits);
  worker->download(server_.base() + "/icon.png", target().string(), true);
  ASSERT_TRUE(stepUntil([&] { return !worker->isDownloading(); }));
  EXPECT_EQ(readFile(target()), "data");
}

// Destroyed or cancelled while its transfer runs, or destroyed after the outcome arrived but before the
// report: never called, and a cancelled transfer leaves nothing on disk.
TEST_F(FileDownTest, ADestroyedOrCancelledWorkerIsNeverCalledBack) {
  // The 300 ms delay keeps the reply pending while the worker is cancelled or destroyed.
  server_.route("/slow.png", {200, "late", 300});
  server_.route("/slow-during.png", {200, "late", 300});
  server_.route("/icon.png", {200, "data"});
  // Declared outside the blocks below because the autorelease pool may keep a worker alive after
  // its block ends, and its callbacks refer to these.
  Outcome during, beforeReport, cancelled;
  auto kept = makeWorker(cancelled);
  kept->download(server_.base() + "/slow.png", target("kept.png").string(), true);
  kept->cancel();
  EXPECT_FALSE(kept->isDownloading());
  {
    auto worker = makeWorker(during);
    worker->download(server_.base() + "/slow-during.png", target("slow.png").string(), true);
    // The server logs a request before it starts the delay, so a count of 1 means the transfer is
    // under way with its reply still unsent.
    ASSERT_TRUE(stepUntil([&] { return server_.countRequests("GET /slow-during.png") == 1; }))
        << "destroyed while its transfer runs";
  }
  {
    auto worker = makeWorker(beforeReport);
    worker->download(server_.base() + "/icon.png", target().string(), true);
    // The report is now scheduled but cannot fire, so leaving this block tests that a pending
    // report goes with its worker.
    ASSERT_TRUE(awaitOutcome(worker.get()));
  }
  step(0.1);  // the autorelease pool lets the workers go
  ASSERT_TRUE(server_.awaitAnswered("GET /slow-during.png", 1)) << "the transfers ran to their end";
  // Twice the report delay, so any callback still pending would have run before the checks.
  step(2);
  EXPECT_FALSE(reported(during));
  EXPECT_FALSE(reported(beforeReport));
  EXPECT_FALSE(reported(cancelled));
  // Only the two interrupted transfers are checked; icon.png was already stored when its worker
  // went.
  EXPECT_FALSE(fs::exists(target("slow.png")));
  EXPECT_FALSE(fs::exists(target("kept.png")));
  kept->startDownload();  // a cancelled worker stays silent
  step(1.5);
  EXPECT_FALSE(reported(cancelled));
}

}  // namespace
