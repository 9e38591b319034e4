// Base of the host's overlays: a full-window colour layer that tells its owner when it leaves the screen, so
// the owner never keeps a pointer to an overlay that was taken away (by itself or by a Director reset). A
// modal overlay (see captureKeys) also takes the keys before the game does.
#pragma once

#include <functional>

#include "engine/core/Scene.h"

namespace host::toolkit {

class HostOverlay : public eng::LayerColor {
 public:
  // Called once, when the overlay leaves the running tree.
  void setOnLeave(std::function<void()> onLeave) { onLeave_ = std::move(onLeave); }

  // True once captureKeys made the overlay take the keys while it is on top.
  bool takesKeys() const { return takesKeys_; }
  void setTakesKeys(bool takes) { takesKeys_ = takes; }

  void onExit() override {
    std::function<void()> onLeave = std::move(onLeave_);
    onLeave_ = nullptr;
    if (onLeave) onLeave();
    eng::LayerColor::onExit();
  }

 private:
  std::function<void()> onLeave_;
  bool takesKeys_ = false;
};

}  // namespace host::toolkit
