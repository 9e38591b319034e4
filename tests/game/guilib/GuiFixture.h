// Fixture for the UI toolkit: a running engine with an asset folder (ShellFixture), an empty host registry,
// and every class-wide toolkit setting back at its start, plus touch helpers in design coordinates.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../shell/ShellFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MessageBox.h"
#include "game/guilib/Classes/gui/CRateButton.h"
#include "game/guilib/Classes/gui/CSceneEx.h"
#include "game/guilib/Classes/gui/CStrinCfg.h"
#include "game/guilib/Classes/gui/zubUIButton.h"
#include "game/guilib/Classes/gui/zubUIMessageBox.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"
#include "game/guilib/Classes/gui/zubUiGlobalData.h"
#include "game/platform/HostRegistry.h"

class GuiFixture : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    resetToolkit();
  }

  void TearDown() override {
    resetToolkit();
    ShellFixture::TearDown();
  }

  static eng::EventDispatcher& input() { return eng::Director::shared().getEventDispatcher(); }
  static void tapAt(const eng::Vec2& at) {
    input().touchBegan(0, at);
    input().touchEnded(0, at);
  }
  // Down at `from`, moves through `path`, up at the last point.
  static void dragThrough(const eng::Vec2& from, const std::vector<eng::Vec2>& path) {
    input().touchBegan(0, from);
    for (const eng::Vec2& at : path) input().touchMoved(0, at);
    input().touchEnded(0, path.empty() ? from : path.back());
  }
  static HostRegistry& host() { return HostRegistry::shared(); }

 private:
  static void resetToolkit() {
    HostRegistry::shared().clear();
    eng::clearShownMessageBoxes();
    CStrinCfg::setStringFile("config/strMap.xml");
    CStrinCfg::purgeInstance();
    zubUiGlobalData::getInstance()->restoreDefaults();
    zubUISpriteEx::setTouchMusic("");
    zubUIButton::setTouchMusic("");
    CSceneEx::setEnableBgColor(false);
    CRateButton::m_appRunTimes = 1;
    CRateButton::m_isCallRate = false;
    zubUIMessageBox::m_dialogBackgroundImage.clear();
    zubUIMessageBox::m_leftBtnImages = {};
    zubUIMessageBox::m_rightBtnImages = {};
  }
};
