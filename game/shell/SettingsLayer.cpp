/*
 * Builds the settings dialog from a table of switches, a set of language buttons and a tutorial
 * button, and applies a press at once, with nothing held back for closing. A switch row carries
 * its own read and write functions, so the dialog keeps no copy of a setting and draws the button
 * from what read returns. The opener's callback travels with the dialog: close takes it out and
 * calls it, while a language change calls it and hands it on to the newly built dialog.
 */
#include "game/shell/SettingsLayer.h"

#include <utility>

#include "engine/core/WindowControl.h"
#include "engine/text/Label.h"
#include "game/input/KeyHelp.h"
#include "game/shell/Audio.h"
#include "game/shell/LanguageSetting.h"
#include "game/shell/MotionSetting.h"
#include "game/shell/MySprite.h"
#include "game/state/GameData.h"

namespace {

constexpr float kHeight = 1100;
// Five rows at a step of 95 take y from 330 to -145; the languages then sit at -235 and -315 and
// the tutorial button at -435, within the 550 below the centre. One more row pushes all of these
// down by 95.
constexpr float kFirstRowY = 330;
constexpr float kRowStep = 95;
constexpr float kLabelX = -120, kSwitchX = 200;
constexpr float kSwitchScale = 0.6f;
constexpr float kLanguageScale = 0.62f;
constexpr uint8_t kOffOpacity = 150;
constexpr float kTitleRoom = 0.86f;  // of a button's width

struct Language {
  const char* code;
  const char* name;  // in its own language, so a player lost in another one finds theirs
  // Offsets, with y counted from the height given to addLanguages; they make two rows of two.
  float x, y;
};
constexpr Language kLanguages[] = {{"en", "English", -120, 0},
                                   {"es", "Español", 120, 0},
                                   {"pt", "Português", -120, -80},
                                   {"ru", "Русский", 120, -80}};

// One switch covers music and effects: it shows the music flag, and setSound writes both alike.
bool soundOn() { return Audio::getInstance()->getMusicCanPlay(); }
void setSound(bool on) {
  Audio* audio = Audio::getInstance();
  audio->setMusicCanPlay(on);
  audio->setSoundCanPlay(on);
}
bool vibrationOn() { return GameData::getInstance()->getIsShakeOn(); }
void setVibration(bool on) {
  if (on) {
    GameData::getInstance()->shakeOn();
  } else {
    GameData::getInstance()->shakeOff();
  }
}

}  // namespace

SettingsLayer* SettingsLayer::create(bool inGame, std::function<void()> onClose) {
  return eng::createAutoreleased<SettingsLayer>(inGame, std::move(onClose));
}

bool SettingsLayer::init(bool game, std::function<void()> closed) {
  if (!BasicLayer::init()) return false;
  inGame = game;
  onClose = std::move(closed);
  setName(kName);
  build();
  return true;
}

// Only a player's close tells the opener: a dialog taken down with its screen has no one to tell.
void SettingsLayer::close() {
  // The callback is moved to a local first, since removal may destroy this dialog and its members;
  // it runs last, when the dialog is already off its parent.
  std::function<void()> done = std::move(onClose);
  onClose = nullptr;
  removeFromParent();
  if (done) done();
}

// The name set in init keeps a second dialog off the same parent. onClose also runs on a language
// change, so it must bear several calls.
void SettingsLayer::open(eng::Node* parent, bool inGame, std::function<void()> onClose) {
  if (!parent || parent->getChildByName(kName)) return;
  if (SettingsLayer* settings = create(inGame, std::move(onClose))) parent->addChild(settings, kZOrder);
}

void SettingsLayer::build() {
  if (!initPanel("settings", kHeight)) return;
  addText(text("settings_title"), 44, eng::Vec2(0, kHeight / 2 - 65), panel_colour::kTitle);
  addCloseButton("settings.close", [this] { close(); });
  const Switch rows[] = {
      {"settings.sound", "settings_sound", soundOn, setSound},
      {"settings.vibration", "settings_vibration", vibrationOn, setVibration},
      {"settings.fullscreen", "settings_fullscreen", eng::window::isFullscreen, eng::window::setFullscreen},
      {"settings.motion", "settings_motion", MotionSetting::reduced, MotionSetting::setReduced},
      {"settings.keyHelp", "settings_key_help", KeyHelp::remindersOn, KeyHelp::setRemindersOn},
  };
  float y = kFirstRowY;
  for (const Switch& row : rows) {
    addSwitch(row, y);
    y -= kRowStep;
  }
  addText(text("settings_language"), 30, eng::Vec2(0, y - 10), panel_colour::kText);
  addLanguages(y - 90);
  MySprite* tutorials = addButton("rate_btn_short.png", text("settings_tutorials"), eng::Vec2(0, y - 290),
                                  "settings.tutorials", [this] { replayTutorials(); });
  fitTitle(tutorials);
  if (tutorials && inGame) {
    tutorials->setEnabled(false);
    tutorials->setOpacity(kOffOpacity);
    addText(text("settings_tutorials_home"), 22, eng::Vec2(0, y - 365), panel_colour::kDim);
  }
}

void SettingsLayer::addSwitch(const Switch& row, float y) {
  if (eng::Label* label = addText(text(row.key), 30, eng::Vec2(kLabelX, y), panel_colour::kText, 360)) {
    label->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
  }
  const std::string id = row.id;
  // The lambda holds copies because the table is local to build. It finds the button through
  // switches, since the pointer does not exist until addButton returns, and it reads the setting
  // back after writing, so a change that did not take is not shown as made.
  MySprite* button = addButton("rate_btn_short.png", "", eng::Vec2(kSwitchX, y), id,
                               [this, row, id] {
                                 row.write(!row.read());
                                 showSwitch(switches[id], row.read());
                               },
                               kSwitchScale);
  if (!button) return;
  switches[id] = button;
  showSwitch(button, row.read());
  if (id == "settings.fullscreen" && !eng::window::canGoFullscreen()) button->setEnabled(false);
}

// Long titles ("Repetir tutoriales") are scaled down to stay on their button.
void SettingsLayer::fitTitle(MySprite* button) {
  if (button) button->fitTitle(kTitleRoom);
}

// Off only dims the button; it still takes presses.
void SettingsLayer::showSwitch(MySprite* button, bool on) {
  if (!button) return;
  button->setTitle(text(on ? "settings_on" : "settings_off"), 0.5f, 0.55f);
  button->setOpacity(on ? 255 : kOffOpacity);
}

void SettingsLayer::addLanguages(float y) {
  const std::string current = LanguageSetting::current();
  for (const Language& language : kLanguages) {
    const std::string code = language.code;
    MySprite* button = addButton("rate_btn_short.png", language.name, eng::Vec2(language.x, y + language.y),
                                 "settings.lang." + code, [this, code] { chooseLanguage(code); }, kLanguageScale);
    if (button) button->setOpacity(code == current ? 255 : kOffOpacity);
    fitTitle(button);
  }
}

// The dialog is built again in the new language, in the same place; what opened it keeps its callback.
void SettingsLayer::chooseLanguage(const std::string& code) {
  if (!LanguageSetting::switchTo(code)) return;
  eng::Node* parent = getParent();
  if (!parent) return;
  // The screen below shows the new language's pictures too (its frames were just reloaded).
  if (onClose) onClose();
  // The new dialog takes over the callback, and the parent and z-order are read, while this one is
  // still attached; after removal its members may be gone.
  SettingsLayer* again = create(inGame, std::move(onClose));
  onClose = nullptr;
  const int z = getLocalZOrder();
  removeFromParent();
  if (again) parent->addChild(again, z);
}

void SettingsLayer::replayTutorials() {
  if (inGame) return;
  GameData* data = GameData::getInstance();
  // While any of the first three flags is set, a new game screen skips the saved game, so a guide
  // does not start inside a resumed one. The steps go back to 1 so that the guides play from their
  // beginning.
  data->setNeedShowGuide(true);
  data->setNeedShowSurvivalGuide(true);
  data->setNeedShowBombGuide(true);
  data->setNeedShowVideoCellGuide(true);
  data->setGuideStep(1);
  data->setSurvivalGuideStep(1);
  data->setBombGuideStep(1);
  close();
}
