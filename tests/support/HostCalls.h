// The host libraries the game calls, and what a test reads back of those calls from the host registry.
#pragma once

#include <string>
#include <vector>

#include "game/platform/HostRegistry.h"

struct HostCalls {
  static constexpr const char* kFunctions = hostclass::kFunctionLibrary;
  static constexpr const char* kRewarded = hostclass::kRewardedAdsLibrary;
  static constexpr const char* kGameService = hostclass::kGameServiceLibrary;

  // The arguments of every call of the named method, oldest first.
  static std::vector<std::vector<std::string>> argsOf(const std::string& name) {
    std::vector<std::vector<std::string>> args;
    for (const HostRegistry::Call& call : HostRegistry::shared().callsNamed(name)) args.push_back(call.args);
    return args;
  }
};
