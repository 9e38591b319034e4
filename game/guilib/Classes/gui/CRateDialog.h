// The toolkit's own rate dialog: one button that sends the player to the store's rating page. A touch
// anywhere else closes it.
#pragma once

#include "game/guilib/Classes/gui/zubUIDialog.h"

class zubUISpriteEx;

class CRateDialog : public zubUIDialog {
 public:
  static CRateDialog* create();
  bool init() override;
  // Its pictures are dropped from the texture cache: the dialog is shown rarely.
  ~CRateDialog() override;

  zubUISpriteEx* getRateButton() const { return rateButton; }

 private:
  void onRate();

  zubUISpriteEx* rateButton = nullptr;  // a child of the panel
};
