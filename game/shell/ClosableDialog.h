// A dialog of the desktop's own (help, settings, a question) that the back key closes wherever it is open:
// the key routing closes the topmost one before any screen sees the key. Main thread only.
#pragma once

#include "game/shell/ExtrasPanel.h"

class ClosableDialog : public ExtrasPanel {
 public:
  // What the back key does: the dialog's "no" or "close".
  virtual void closeByBack() { removeFromParent(); }
};
