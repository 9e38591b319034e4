// The message box front: records each box, then hands it to the host's hook or to the log.
#include "engine/core/MessageBox.h"

#include <deque>
#include <mutex>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr size_t kKeptRecords = 100;

struct MessageBoxState {
  std::mutex mutex;
  MessageBoxHook hook;
  std::deque<MessageBoxRecord> shown;
};

MessageBoxState& state() {
  static MessageBoxState instance;
  return instance;
}

}  // namespace

void messageBox(const std::string& text, const std::string& title) {
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().shown.push_back({text, title});
    if (state().shown.size() > kKeptRecords) state().shown.pop_front();
    hook = state().hook;
  }
  // Outside the lock: the hook may build nodes that log, or even ask for another box.
  if (hook) {
    hook(text, title);
  } else {
    log("message box \"%s\": %s", title.c_str(), text.c_str());
  }
}

void setMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().hook = std::move(hook);
}

std::vector<MessageBoxRecord> shownMessageBoxes() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return {state().shown.begin(), state().shown.end()};
}

void clearShownMessageBoxes() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().shown.clear();
}

}  // namespace eng
