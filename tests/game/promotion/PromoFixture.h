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
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "../platform/PlatformFixture.h"
#include "PromoServer.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

class PromoFixture : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    if (const char* previous = getenv("XDG_CACHE_HOME")) previousCache_ = previous;
    std::string pattern = (std::filesystem::temp_directory_path() / "blockgrid-promo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    cacheRoot_ = pattern;
    setenv("XDG_CACHE_HOME", cacheRoot_.c_str(), 1);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    eng::setLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex_);
      logLines_.push_back(line);
    });
  }

  void TearDown() override {
    eng::HttpClient::destroyShared();  // nothing in flight reaches the next test
    eng::setLogSink(nullptr);
    PlatformFixture::TearDown();
    if (previousCache_) {
      setenv("XDG_CACHE_HOME", previousCache_->c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(cacheRoot_, ignored);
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

  bool logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const std::string& line : logLines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  void clearLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    logLines_.clear();
  }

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

  const std::filesystem::path& cacheRoot() const { return cacheRoot_; }

  PromoServer server_;

 private:
  std::filesystem::path cacheRoot_;
  std::optional<std::string> previousCache_;
  std::mutex logMutex_;
  std::vector<std::string> logLines_;
};
