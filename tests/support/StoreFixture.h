// Test fixture for game tests that touch the settings store: each test gets a fresh, empty data folder,
// a store opened on it and a GameData loaded from it. Link the game (tests/game/**) to use it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/SettingsStore.h"
#include "game/state/GameData.h"

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = getenv("BLOCKGRID_DATA_DIR")) previousDataDir_ = previous;
    std::string pattern = (std::filesystem::temp_directory_path() / "blockgrid-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a temporary data folder";
    dataDir_ = pattern;
    setenv("BLOCKGRID_DATA_DIR", dataDir_.c_str(), 1);
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
  }

  // The shared store stays open on the removed folder until the next SetUp reopens it: reopening here
  // would open the player's real data folder.
  void TearDown() override {
    GameData::resetInstance();
    if (previousDataDir_) {
      setenv("BLOCKGRID_DATA_DIR", previousDataDir_->c_str(), 1);
    } else {
      unsetenv("BLOCKGRID_DATA_DIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  // What a new process would see: the store reopened on the same folder and GameData loaded again.
  static void restart() {
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
  }

  static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }
  static GameData& gameData() { return *GameData::getInstance(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  std::optional<std::string> previousDataDir_;
};
