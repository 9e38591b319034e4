// The head-up display's pause menu: the pause button slides the score panels out to the left and four round
// buttons in (sound, replay, home, vibration), and back again.
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SettingsLayer.h"
#include "game/state/GameData.h"

namespace {

// buildMenu makes the menu buttons hidden and disabled. Each accepted pause press flips onPauseOn
// and runs openMenu or closeMenu, which animate those buttons and the two score panels in opposite
// directions. From that flip pauseActing turns further presses away until the replay button's
// sequence ends, so this one button times the change for all the others. The sound and vibration
// buttons write to Audio and GameData, and refreshMenuIcons reads both again after the settings
// dialog.
constexpr int kButtonZ = 3;
constexpr float kBarMiddle = 0.5f;
constexpr float kIconX = 0.5f, kIconY = 0.55f;

// Where each menu button rests, on the strip, while the menu is closed (hidden at scale 0) and open.
constexpr float kSoundClosedX = 0.7f, kSoundOpenX = 0.4f;
// The open positions are evenly spaced, 0.145 of the strip apart: home 0.11, replay 0.255, sound
// 0.4, vibration 0.545, settings 0.69. Moving one means moving its neighbours to keep the row
// even.
constexpr float kReplayClosedX = 0.52f, kReplayOpenX = 0.255f;
constexpr float kHomeClosedX = 0.34f, kHomeOpenX = 0.11f;
constexpr float kShakeClosedX = 0.88f, kShakeOpenX = 0.545f;
// Sharing 0.88 with the vibration button does no harm while closed, as both are at scale 0 there.
constexpr float kSettingsClosedX = 0.88f, kSettingsOpenX = 0.69f;
constexpr float kPauseX = 0.86f;

// The score panels' homes, and where they slide to (0.7 of the strip to the left) while the menu is open.
constexpr float kBestPanelX = 0.23f, kBestPanelY = 0.5f, kBestPanelOpenX = -0.47f;
constexpr float kScorePanelX = 0.595f, kScorePanelY = 0.49f, kScorePanelOpenX = -0.105f;

const char* soundIcon(bool on) { return on ? "main_btn_sound_on.png" : "main_btn_sound_off.png"; }
const char* shakeIcon(bool on) { return on ? "game_btn_shake_on.png" : "game_btn_shake_off.png"; }

// Both actions take kMenuSeconds and run side by side, so a step placed after this one in a
// sequence starts when the button has both arrived and reached its size.
eng::FiniteTimeAction* moveAndScale(const eng::Vec2& to, float scale) {
  return eng::Spawn::create(eng::MoveTo::create(ItemLayer::kMenuSeconds, to),
                            eng::ScaleTo::create(ItemLayer::kMenuSeconds, scale));
}

// As an action, the scale changes when its turn in a sequence comes, not when this is called. The
// node passed in is the one running the action, so both panels can use it.
eng::CallFuncN* snapScale(float scale) {
  return eng::CallFuncN::create([scale](eng::Node* node) { node->setScale(scale); });
}

}  // namespace

void ItemLayer::buildMenu() {
  const bool soundOn = Audio::getInstance()->getMusicCanPlay();
  soundBtn = addMenuButton(soundIcon(soundOn), kSoundClosedX, &ItemLayer::sound_callBack);
  // showSoundState uses soundBtn without a check, so its callers must make sure the button exists.
  if (soundBtn) showSoundState(soundOn);
  replayBtn = addMenuButton("game_btn_replay.png", kReplayClosedX, &ItemLayer::replay_callBack);
  homeBtn = addMenuButton("game_btn_home.png", kHomeClosedX, &ItemLayer::home_callBack);
  shakeBtn = addMenuButton(shakeIcon(GameData::getInstance()->getIsShakeOn()), kShakeClosedX,
                           &ItemLayer::shake_callBack);
  settingsBtn = addMenuButton("main_btn_settings.png", kSettingsClosedX, &ItemLayer::settings_callBack);
  for (auto [button, id] : {std::pair{soundBtn, "menu.sound"}, {replayBtn, "menu.replay"}, {homeBtn, "menu.home"},
                            {shakeBtn, "menu.vibration"}, {settingsBtn, "menu.settings"}}) {
    if (button) button->setControlId(id);
  }

  // The pause button does not go through addMenuButton, which would leave it at scale 0 and
  // disabled.
  pauseBtn = MySprite::createWithSpriteFrameName(
      "game_btn_pause.png", [this](eng::Node*) { pause_callBack(); }, Grow);
  if (pauseBtn) {
    pauseBtn->setPosition(onBar(kPauseX, kBarMiddle));
    pauseBtn->setControlId("hud.pause");
    addChild(pauseBtn, kButtonZ);
  }
}

// A closed menu's buttons sit at scale 0 and take no touches, so nothing under them can press them.
MySprite* ItemLayer::addMenuButton(const char* icon, float barX, void (ItemLayer::*action)()) {
  MySprite* button = MySprite::createWithSpriteFrameName(
      "new_btn_small.png", [this, action](eng::Node*) { (this->*action)(); }, Grow);
  if (!button) return nullptr;
  button->setIcon(icon, kIconX, kIconY);
  button->setPosition(onBar(barX, kBarMiddle));
  button->setScale(0);
  button->setEnabled(false);
  addChild(button, kButtonZ);
  return button;
}

void ItemLayer::setPauseEnable(bool enabled) {
  // Kept here as well as on the button, so isPauseEnabled still has an answer when the button
  // could not be made.
  pauseEnabled = enabled;
  if (pauseBtn) pauseBtn->setEnabled(enabled);
}

bool ItemLayer::isPauseEnabled() const { return pauseBtn ? pauseBtn->isEnabled() : pauseEnabled; }

void ItemLayer::pause_callBack() {
  GameLayer* screen = gameScreen();
  // Refused presses return before onPauseOn flips, so the flag stays in step with the menu on
  // screen. A press during the slide is dropped, not saved for later.
  if (!screen || screen->getIsGameOver() || pauseActing) return;
  onPauseOn = !onPauseOn;
  for (eng::Node* node : {static_cast<eng::Node*>(soundBtn), static_cast<eng::Node*>(replayBtn),
                          static_cast<eng::Node*>(homeBtn), static_cast<eng::Node*>(shakeBtn),
                          static_cast<eng::Node*>(settingsBtn),
                          static_cast<eng::Node*>(bestScoreBg), static_cast<eng::Node*>(scoreBg)}) {
    // An action still running would go on setting position or scale against the slide about to
    // start.
    if (node) node->stopAllActions();
  }
  // Set before the slide starts, because the replay button's sequence in openMenu or closeMenu is
  // what clears it.
  pauseActing = true;
  if (onPauseOn) {
    openMenu();
  } else {
    closeMenu();
  }
  // Without a replay button no animation would end the wait.
  if (!replayBtn) pauseActing = false;
}

void ItemLayer::openMenu() {
  struct Move {
    MySprite* button;
    float x;
  };
  for (const Move& move : {Move{soundBtn, kSoundOpenX}, Move{homeBtn, kHomeOpenX}, Move{shakeBtn, kShakeOpenX},
                           Move{settingsBtn, kSettingsOpenX}}) {
    if (!move.button) continue;
    move.button->setEnabled(true);
    move.button->runAction(moveAndScale(onBar(move.x, kBarMiddle), 1));
  }
  // Replay is kept out of the loop above because its sequence also carries the callback that
  // clears pauseActing.
  if (replayBtn) {
    replayBtn->setEnabled(true);
    replayBtn->runAction(eng::Sequence::create(moveAndScale(onBar(kReplayOpenX, kBarMiddle), 1),
                                               eng::CallFunc::create([this] { pauseActing = false; })));
  }
  if (bestScoreBg) {
    // The panel slides out at full size and drops to scale 0 only once it has arrived.
    bestScoreBg->runAction(eng::Sequence::create(
        eng::MoveTo::create(kMenuSeconds, onBar(kBestPanelOpenX, kBestPanelY)), snapScale(0)));
  }
  if (scoreBg) {
    scoreBg->runAction(eng::Sequence::create(
        eng::MoveTo::create(kMenuSeconds, onBar(kScorePanelOpenX, kScorePanelY)), snapScale(0)));
  }
}

void ItemLayer::closeMenu() {
  struct Move {
    MySprite* button;
    float x;
  };
  for (const Move& move :
       {Move{soundBtn, kSoundClosedX}, Move{homeBtn, kHomeClosedX}, Move{shakeBtn, kShakeClosedX},
        Move{settingsBtn, kSettingsClosedX}}) {
    if (!move.button) continue;
    // Disabled before the slide begins, so a shrinking button takes no more presses.
    move.button->setEnabled(false);
    move.button->runAction(moveAndScale(onBar(move.x, kBarMiddle), 0));
  }
  if (replayBtn) {
    replayBtn->setEnabled(false);
    replayBtn->runAction(eng::Sequence::create(moveAndScale(onBar(kReplayClosedX, kBarMiddle), 0),
                                               eng::CallFunc::create([this] { pauseActing = false; })));
  }
  if (bestScoreBg) {
    // openMenu left the panel at scale 0, so the scale must come back before the move or the panel
    // would slide home unseen.
    bestScoreBg->runAction(
        eng::Sequence::create(snapScale(1), eng::MoveTo::create(kMenuSeconds, onBar(kBestPanelX, kBestPanelY))));
  }
  if (scoreBg) {
    scoreBg->runAction(
        eng::Sequence::create(snapScale(1), eng::MoveTo::create(kMenuSeconds, onBar(kScorePanelX, kScorePanelY))));
  }
}

// Music and effects switch together.
void ItemLayer::sound_callBack() {
  if (!soundBtn) return;
  // The tag, not Audio, says what the button shows, and any tag other than kSoundOnTag counts as
  // off. If sound is switched elsewhere, showSoundState must run again or the next press starts
  // from the old state.
  const bool turnOn = soundBtn->getTag() != kSoundOnTag;
  Audio* audio = Audio::getInstance();
  audio->setMusicCanPlay(turnOn);
  audio->setSoundCanPlay(turnOn);
  soundBtn->setIcon(soundIcon(turnOn), kIconX, kIconY);
  showSoundState(turnOn);
}

// Switching sound off stays silent; switching it on clicks even though sound was off a moment ago.
void ItemLayer::showSoundState(bool on) {
  soundBtn->setTag(on ? kSoundOnTag : 0);
  // These flags prepare the next press: while sound is on, that press will switch it off.
  soundBtn->setAudioHideForcily(on);
  soundBtn->setAudioShowForcily(!on);
}

void ItemLayer::replay_callBack() {
  if (GameLayer* screen = gameScreen()) screen->replay();
  GameData* data = GameData::getInstance();
  // Set before replaceScene, so a scene built during that call already finds it. This and the
  // steps after it run even when there is no game screen.
  data->setIsStartNewGame(true);
  SceneManager::getInstance()->replaceScene("GameLayer");
  CPlatformDelegate::getInstance()->doEventByName(modeEvent(data->getGameMode()));
}

void ItemLayer::home_callBack() {
  if (GameLayer* screen = gameScreen()) screen->returnHomePage();
}

void ItemLayer::shake_callBack() {
  GameData* data = GameData::getInstance();
  // Read once before switching, so the same value picks the call and the icon.
  const bool turnOn = !data->getIsShakeOn();
  if (turnOn) {
    data->shakeOn();
  } else {
    data->shakeOff();
  }
  if (shakeBtn) shakeBtn->setIcon(shakeIcon(turnOn), kIconX, kIconY);
}

// The dialog may have switched sound or vibration: the menu's own buttons show what they are now.
void ItemLayer::settings_callBack() {
  eng::Node* screen = getParent();
  // The callback holds a plain pointer to this layer, which must still exist when it runs.
  SettingsLayer::open(screen ? screen : this, true, [this] { refreshMenuIcons(); });
}

void ItemLayer::refreshMenuIcons() {
  const bool soundOn = Audio::getInstance()->getMusicCanPlay();
  if (soundBtn) {
    soundBtn->setIcon(soundIcon(soundOn), kIconX, kIconY);
    // Renewing the tag along with the icon makes the next sound press toggle from the current
    // setting.
    showSoundState(soundOn);
  }
  if (shakeBtn) shakeBtn->setIcon(shakeIcon(GameData::getInstance()->getIsShakeOn()), kIconX, kIconY);
  // The panels' captions are pictures of words: the language may have changed under them.
  for (auto [panel, frameName] : {std::pair{bestScoreBg, "game_score_best_text_spr.png"},
                                  {scoreBg, "game_score_text_spr.png"}}) {
    auto* caption = panel ? dynamic_cast<eng::Sprite*>(panel->getChildByName(kCaptionName)) : nullptr;
    // The names are fixed, so a new language shows only through the frame the cache now returns
    // for them. If the frame or the caption is missing, the old picture stays.
    eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    if (caption && frame) caption->setSpriteFrame(frame);
  }
}
