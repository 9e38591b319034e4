// Fixture for the application shell: a running engine, a fresh data folder that also serves as the asset
// folder (tests write the files they need into it), and the file loader, audio switch and game state reset.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/SettingsStore.h"
#include "game/shell/Audio.h"
#include "game/state/GameData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

class ShellFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(folder_.create("blockgrid-shell"));
    eng::SettingsStore::reopenShared();
    GameData::resetInstance();
    Audio::purgeInstance();
    resetFiles();
    eng::FileLoader::shared().setSearchPaths({folder_.path().string()});
  }

  void TearDown() override {
    EngineFixture::TearDown();
    resetFiles();
    director().setFrameSize(eng::Size(720, 1280));
    Audio::purgeInstance();
    GameData::resetInstance();
    folder_.remove();
  }

  // Writes `bytes` to `name` below the asset folder, making its folders.
  void writeAsset(const std::string& name, const std::string& bytes) const {
    std::filesystem::path path = folder_.path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  const std::filesystem::path& folder() const { return folder_.path(); }
  static const std::vector<std::string>& played() { return eng::AudioEngine::shared().playedEffects(); }

 private:
  static void resetFiles() {
    eng::FileLoader& files = eng::FileLoader::shared();
    files.setSearchPaths({});
    files.clearDecodeKeys();
    files.setDecodeFunction(nullptr);
  }

  eng::test::TempFolder folder_{eng::test::kDataDirVariable};
};
