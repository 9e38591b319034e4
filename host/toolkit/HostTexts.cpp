// Texts are plain data: a placeholder is replaced, never handed to a formatting function.
#include "host/toolkit/HostTexts.h"

#include "game/shell/GameConfig.h"

namespace host::toolkit {

std::string hostText(const std::string& key) { return GameConfig::getInstance()->getLocalString(key); }

std::string rewardCountdownText(int wholeSecondsLeft) {
  if (wholeSecondsLeft <= 0) return hostText("host_reward_earned");
  std::string text = hostText("host_reward_in");
  static const std::string kPlaceholder = "{seconds}";
  if (const size_t at = text.find(kPlaceholder); at != std::string::npos)
    text.replace(at, kPlaceholder.size(), std::to_string(wholeSecondsLeft));
  return text;
}

std::string storeRepairedText(size_t kept, bool complete) {
  std::string text = hostText(complete ? "host_store_kept_all" : "host_store_kept_some");
  static const std::string kPlaceholder = "{count}";
  if (const size_t at = text.find(kPlaceholder); at != std::string::npos)
    text.replace(at, kPlaceholder.size(), std::to_string(kept));
  return text;
}

}  // namespace host::toolkit
