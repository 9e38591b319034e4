// Fixture for the promotion tests: the platform fixture (engine, data folder, empty host registry) plus a
// fresh cache folder, a loopback promotion server, loopback traffic kept off any proxy, and a helper that
// steps the engine until something has arrived from another thread.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../platform/PlatformFixture.h"
#include "PromoServer.h"
#include "engine/net/HttpClient.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

class PromoFixture : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ASSERT_TRUE(cache_.create("blockgrid-promo"));
    eng::test::keepLoopbackOffProxies();
    log_.emplace();
  }

  void TearDown() override {
    eng::HttpClient::destroyShared();  // nothing in flight reaches the next test
    log_.reset();
    PlatformFixture::TearDown();
    cache_.remove();
  }

  // Steps frames of `dt` until `done` holds or `seconds` of real time pass; true when it holds.
  template <class Predicate>
  bool stepUntil(Predicate done, double seconds = 10, float dt = kFrame) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done() && std::chrono::steady_clock::now() < end) {
      director().step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  bool logged(const std::string& part) { return log_->contains(part); }
  void clearLog() { log_->clear(); }

  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // The entries of a folder, by name (empty when it does not exist).
  static std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::filesystem::path& cacheRoot() const { return cache_.path(); }

  PromoServer server_;

 private:
  eng::test::TempFolder cache_{"XDG_CACHE_HOME"};
  std::optional<eng::test::LogCapture> log_;
};
