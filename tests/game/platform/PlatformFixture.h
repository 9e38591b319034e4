// Fixture for the platform handles: a running engine, a fresh data folder, an empty host registry and the
// process-wide facades put back to their starting state, plus helpers to register stand-in host methods.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/MessageBox.h"
#include "engine/core/SettingsStore.h"
#include "game/platform/CAdsDelegate.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/HostRegistry.h"
#include "game/state/GameData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

class PlatformFixture : public EngineFixture {
 protected:
  using Text = const std::string&;
  static constexpr const char* kFunctions = hostclass::kFunctionLibrary;
  static constexpr const char* kRewarded = hostclass::kRewardedAdsLibrary;
  static constexpr const char* kGameService = hostclass::kGameServiceLibrary;
  static constexpr const char* kShare = hostclass::kSocialShareLibrary;

  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(dataDir_.create("blockgrid-platform"));
    eng::SettingsStore::reopenShared();
    GameData::resetInstance();
    host().clear();
    eng::clearShownMessageBoxes();
    resetFacades();
  }

  void TearDown() override {
    resetFacades();
    host().clear();
    EngineFixture::TearDown();
    GameData::resetInstance();
    dataDir_.remove();
  }

  static HostRegistry& host() { return HostRegistry::shared(); }
  static CPlatformDelegate& facade() { return *CPlatformDelegate::getInstance(); }
  static CAdsDelegate& ads() { return *CAdsDelegate::getInstance(); }

  // A host method that does nothing; the registry's call log shows that it was reached.
  template <class F>
  static void registerNoOp(const std::string& classPath, const std::string& name) {
    host().add<F>(classPath, name, [](auto&&...) -> typename hostdetail::MethodTraits<F>::Return {
      if constexpr (!std::is_void_v<typename hostdetail::MethodTraits<F>::Return>) return {};
    });
  }

  // The arguments of every call that reached `name`, oldest first.
  static std::vector<std::vector<std::string>> argsOf(const std::string& name) {
    std::vector<std::vector<std::string>> args;
    for (const HostRegistry::Call& call : host().callsNamed(name)) args.push_back(call.args);
    return args;
  }

  static std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const HostRegistry::Call& call : host().calls()) names.push_back(call.name);
    return names;
  }

  const std::filesystem::path& dataDir() const { return dataDir_.path(); }

 private:
  static void resetFacades() {
    CPlatformDelegate& platform = facade();
    platform.setEnableShake(false);
    platform.setBannerShowCall(nullptr);
    platform.setRateTouchCallBack(nullptr);
    platform.setVedioPlayEnd_callBack(nullptr);
    platform.setFullAdClosedCallback(nullptr);
    platform.clearShakeRequests();
    ads().cleanRewardedCallbacks();
    ads().setIsCurrentSceneActive(false);
  }

  eng::test::TempFolder dataDir_{eng::test::kDataDirVariable};
};
