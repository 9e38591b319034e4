// The settings dialog, from the home screen and the pause menu: sound, vibration, fullscreen, reduced motion,
// key reminders (each a switch), the language (switched at once, kept for the next run) and replaying the
// tutorials. Everything is stored as it is changed. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "game/shell/ClosableDialog.h"

class MySprite;

class SettingsLayer : public ClosableDialog {
 public:
  static constexpr const char* kName = "settings_dialog";
  static constexpr int kZOrder = 930;

  // `onClose` runs when the player closes the dialog, and when the language changes (the opener shows its own
  // switches and pictures as they are now); `inGame`: opened over a
  // game, where the tutorials cannot be replayed (they start from the home screen).
  static SettingsLayer* create(bool inGame, std::function<void()> onClose);
  bool init(bool inGame, std::function<void()> onClose);

  // Opens the dialog on `parent` (the screen) unless one is open there.
  static void open(eng::Node* parent, bool inGame, std::function<void()> onClose = {});
  void close();
  void closeByBack() override { close(); }

  void chooseLanguage(const std::string& code);
  void replayTutorials();

 private:
  struct Switch {
    const char* id;
    const char* key;
    std::function<bool()> read;
    std::function<void(bool)> write;
  };
  void build();
  void addSwitch(const Switch& row, float y);
  void addLanguages(float y);
  void showSwitch(MySprite* button, bool on);
  static void fitTitle(MySprite* button);

  std::map<std::string, MySprite*> switches;  // by control id; children of the panel, not owned
  bool inGame = false;
  std::function<void()> onClose;
};
