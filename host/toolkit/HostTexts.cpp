// Texts are plain data: a placeholder is replaced, never handed to a formatting function.
#include "host/toolkit/HostTexts.h"

#include "engine/core/StoreNotices.h"
#include "game/shell/GameConfig.h"

namespace host::toolkit {

std::string hostText(const std::string& key) { return GameConfig::getInstance()->getLocalString(key); }

// Only texts that the engine's notice table recognises are translated: the notice's key with
// "host_" in front is the key looked up.
std::string localisedEngineText(const std::string& english) {
  const eng::store_notice::Notice* notice = eng::store_notice::find(english);
  if (!notice) return english;
  const std::string key = std::string("host_") + notice->key;
  const std::string text = hostText(key);
  // The lookup hands back the key itself when the table lacks it, so a text equal to its key means
  // no translation and the English stays.
  return text.empty() || text == key ? english : text;
}

std::string rewardCountdownText(int wholeSecondsLeft) {
  if (wholeSecondsLeft <= 0) return hostText("host_reward_earned");
  std::string text = hostText("host_reward_in");
  static const std::string kPlaceholder = "{seconds}";
  // With 3 seconds left, "{seconds}" becomes "3". Only the first placeholder is replaced, and a
  // translation without one is shown unchanged.
  if (const size_t at = text.find(kPlaceholder); at != std::string::npos)
    text.replace(at, kPlaceholder.size(), std::to_string(wholeSecondsLeft));
  return text;
}

std::string storeRepairedText(size_t kept, bool complete) {
  std::string text = hostText(complete ? "host_store_kept_all" : "host_store_kept_some");
  static const std::string kPlaceholder = "{count}";
  // Same rule as the countdown: a text without "{count}" is returned as it is.
  if (const size_t at = text.find(kPlaceholder); at != std::string::npos)
    text.replace(at, kPlaceholder.size(), std::to_string(kept));
  return text;
}

}  // namespace host::toolkit
