// The desktop's rewarded "video": a full-window overlay with a moving picture, a countdown and a close button.
// Watched to the end it ends as viewed; closed early it ends as canceled. It never removes itself: whoever
// shows it gets the outcome once and takes it away.
#pragma once

#include <functional>

#include "host/toolkit/HostOverlay.h"

namespace eng {
class Label;
}

namespace host::toolkit {

class VideoAdOverlay : public HostOverlay {
 public:
  using Outcome = std::function<void(bool viewed)>;
  static constexpr float kDefaultSeconds = 5.0f;

  static VideoAdOverlay* create(float seconds, Outcome outcome);
  bool init(float seconds, Outcome outcome);

  void update(float dt) override;
  float getRemainingSeconds() const;
  // Closes it as the close button does.
  void close();
  // Ends it at once as if it had run to the end (automation).
  void finishWatched() { finish(true); }

 private:
  void buildScreen();
  void finish(bool viewed);

  float seconds_ = kDefaultSeconds;
  float elapsed_ = 0;
  bool finished_ = false;
  Outcome outcome_;
  eng::Label* countdown_ = nullptr;
  eng::Node* picture_ = nullptr;
};

}  // namespace host::toolkit
