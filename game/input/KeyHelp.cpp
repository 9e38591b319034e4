// The key help: a strip of text along the bottom of the game screen that fades away by itself. The bottom,
// below the tray, holds nothing a player reads while the help shows; the top holds the score and the pause
// button.
#include "game/input/KeyHelp.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/GameConfig.h"
#include "game/state/GameData.h"

namespace KeyHelp {

namespace {
constexpr int kHelpZ = 900;
constexpr float kFadeSeconds = 0.5f;
constexpr float kStripHeight = 80;  // the band below the tray
constexpr float kFontSize = 24;     // two lines of it

// A banner along the bottom would hide the help: it goes above one.
float bottomBannerHeight() {
  CPlatformDelegate* platform = CPlatformDelegate::getInstance();
  const bool bottomBanner =
      platform->getIsBannerShow() && platform->getBannerIsVisible() && !platform->getBannerIsAtTop();
  return bottomBanner ? platform->getBannerHeight() : 0;
}

void show(eng::Node* parent) {
  const eng::Size win = eng::Director::shared().getWinSize();
  eng::LayerColor* strip = eng::LayerColor::create(eng::Color4B{10, 14, 40, 210});
  if (!strip) return;
  strip->setContentSize(eng::Size(win.width, kStripHeight));
  strip->setPosition(0, bottomBannerHeight());
  strip->setName(kNodeName);
  strip->setCascadeOpacityEnabled(true);
  const std::string words = text(GameData::getInstance()->getGameMode(), PlayVariant::shared().isPractice());
  if (eng::Label* label =
          eng::Label::createWithSystemFont(words, "Arial", kFontSize, eng::Size(win.width - 40, kStripHeight),
                                           eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER)) {
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(win.width / 2, kStripHeight / 2);
    strip->addChild(label);
  }
  parent->addChild(strip, kHelpZ);
  strip->runAction(eng::Sequence::create(eng::DelayTime::create(kShowSeconds), eng::FadeOut::create(kFadeSeconds),
                                         eng::RemoveSelf::create()));
}

}  // namespace

std::string text(GAMEMODE mode, bool practice) {
  const GameConfig* config = GameConfig::getInstance();
  std::string words = config->getLocalString("key_help");
  if (mode == GAMEMODE_SURVIVAL) words += ", " + config->getLocalString("key_help_turn");
  if (practice) words += ", " + config->getLocalString("key_help_undo");
  return words;
}

void showOnce() {
  eng::SettingsStore& store = eng::SettingsStore::shared();
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (!scene || store.getBool(kShownKey, false)) return;
  store.setBool(kShownKey, true);
  show(scene);
}

void showAtStart(eng::Node* screen) {
  if (!screen || !remindersOn()) return;
  eng::SettingsStore::shared().setBool(kShownKey, true);
  show(screen);
}

bool remindersOn() { return eng::SettingsStore::shared().getBool(kAlwaysKey, false); }
void setRemindersOn(bool on) { eng::SettingsStore::shared().setBool(kAlwaysKey, on); }

}  // namespace KeyHelp
