// Fixture for the desktop toolkit: a running engine, a fresh data folder, an empty host registry, the English
// string table, and the toolkit registered with a stand-in controller and a URL opener that records instead of
// starting anything.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Node.h"
#include "engine/core/SettingsStore.h"
#include "game/platform/CAdsDelegate.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/HostRegistry.h"
#include "game/state/GameData.h"
#include "host/toolkit/DesktopToolkit.h"
#include "host/toolkit/Rumble.h"
#include "support/EngineFixture.h"
#include "support/LanguageTables.h"
#include "support/TempFolder.h"

class FakeRumble : public host::toolkit::Rumble {
 public:
  bool rumble(int milliseconds) override {
    rumbles.push_back(milliseconds);
    return connected;
  }
  void stop() override { ++stops; }
  bool connected = true;
  std::vector<int> rumbles;
  int stops = 0;
};

class ToolkitFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(dataDir_.create("blockgrid-toolkit"));
    eng::SettingsStore::reopenShared();
    GameData::resetInstance();
    HostRegistry::shared().clear();
    eng::clearShownMessageBoxes();
    resetGameHandles();
    eng::test::useLanguage("en");  // the overlays' texts come from the English table
    startToolkit(host::toolkit::AdSetting::kNoFill);
  }

  void TearDown() override {
    toolkit_.reset();
    resetGameHandles();
    HostRegistry::shared().clear();
    eng::test::forgetLanguage();
    EngineFixture::TearDown();
    GameData::resetInstance();
    dataDir_.remove();
  }

  // Replaces the toolkit, as a new run of the host with other ad flags or another store setting would.
  void startToolkit(host::toolkit::AdSetting ads, const std::string& storeUrl = "") {
    toolkit_.reset();
    rumble_ = std::make_shared<FakeRumble>();
    host::toolkit::ToolkitOptions options;
    options.ads = ads;
    options.storeUrl = storeUrl;
    options.rumble = rumble_;
    options.spawner = [this](const std::vector<std::string>& argv) {
      spawned_.push_back(argv);
      return true;
    };
    toolkit_ = std::make_unique<host::toolkit::DesktopToolkit>(options);
  }

  host::toolkit::DesktopToolkit& toolkit() { return *toolkit_; }
  static CPlatformDelegate& facade() { return *CPlatformDelegate::getInstance(); }
  static CAdsDelegate& ads() { return *CAdsDelegate::getInstance(); }
  eng::Node* overlay(const std::string& name) { return director().getOverlayRoot()->getChildByName(name); }

  // A tap at the centre of a node, in world coordinates, through the same entry the window uses.
  void tap(const eng::Node* node) {
    ASSERT_NE(node, nullptr);
    const eng::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
  }
  void tapAt(const eng::Vec2& point) {
    director().getEventDispatcher().touchBegan(0, point);
    director().getEventDispatcher().touchEnded(0, point);
  }

  const std::filesystem::path& dataDir() const { return dataDir_.path(); }
  std::shared_ptr<FakeRumble> rumble_;
  std::vector<std::vector<std::string>> spawned_;

 private:
  static void resetGameHandles() {
    facade().setEnableShake(false);
    facade().setFullAdClosedCallback(nullptr);
    facade().setBannerShowCall(nullptr);
    ads().cleanRewardedCallbacks();
    ads().setIsCurrentSceneActive(false);
  }

  std::unique_ptr<host::toolkit::DesktopToolkit> toolkit_;
  eng::test::TempFolder dataDir_{eng::test::kDataDirVariable};
};
