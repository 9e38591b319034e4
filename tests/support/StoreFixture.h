// Test fixture for game tests that touch the settings store: each test gets a fresh, empty data folder,
// a store opened on it and a GameData loaded from it. Link the game (tests/game/**) to use it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/SettingsStore.h"
#include "game/state/GameData.h"
#include "support/TempFolder.h"

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataDir_.create("blockgrid-test")) << "cannot create a temporary data folder";
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
  }

  // The shared store stays open on the removed folder until the next SetUp reopens it: reopening here
  // would open the player's real data folder.
  void TearDown() override {
    GameData::resetInstance();
    dataDir_.remove();
  }

  // What a new process would see: the store reopened on the same folder and GameData loaded again.
  static void restart() {
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
  }

  static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }
  static GameData& gameData() { return *GameData::getInstance(); }
  const std::filesystem::path& dataDir() const { return dataDir_.path(); }

 private:
  eng::test::TempFolder dataDir_{eng::test::kDataDirVariable};
};
