// The game's one handle on the host's general services. For now only vibration, which it records and logs.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

class CPlatformDelegate : public eng::Ref {
 public:
  // Built on first use, lives until the process ends.
  static CPlatformDelegate* getInstance();

  // Asks the host for a short vibration of `milliseconds`.
  void doShake(int milliseconds);

  // Every vibration asked for since the last clear, in order (what tests observe).
  const std::vector<int>& getShakeRequests() const { return shakeRequests; }
  void clearShakeRequests() { shakeRequests.clear(); }

 private:
  CPlatformDelegate() = default;
  ~CPlatformDelegate() override = default;

  std::vector<int> shakeRequests;
};
