// The promotion pop-up: a modal panel showing the first ready full-screen game (icon, name) with an install
// button that opens its store page through the host and a close button. Built per showing; it removes
// itself, with cleanup, after it hides. Main thread only.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "game/guilib/Classes/gui/zubUIDialog.h"

namespace eng {
class CallFunc;
class Label;
class Sprite;
}  // namespace eng
class zubUIButton;
struct sGamesInfo;

class CAdPopView : public zubUIDialog {
 public:
  // Positions are in the panel's own space, before the panel scale (they assume the panel's design size).
  static constexpr const char* m_bgImage = "ad_bg.png";
  static constexpr const char* m_titleImage = "ad_title.png";
  static constexpr const char* m_installImage = "ad_install.png";
  static constexpr const char* m_closeImage = "ad_closeBtn.png";
  static inline const eng::Vec2 m_titlePos{359, 670};
  static inline const eng::Vec2 m_iconPos{187.5f, 410};
  static inline const eng::Vec2 m_installBtnPos{359, 90};
  static inline const eng::Vec2 m_closeBtnPos{680, 672};
  static constexpr float kCloseBtnScale = 1.3f;
  static inline const eng::Vec2 m_namePos{515, 420};
  static inline const eng::Size m_nameDim{360, 0};  // the height follows the text
  static constexpr float kNameFontSize = 50.0f;
  static constexpr const char* kNameFont = "fonts/jianti.ttf";

  static CAdPopView* create();
  CAdPopView() = default;
  ~CAdPopView() override;
  bool init() override;

  // Retained call-back properties: the close callback runs on the close button, the install callback on
  // every tap of the install button.
  virtual eng::CallFunc* getCloseCall() const;
  virtual void setCloseCall(eng::CallFunc* callback);
  virtual eng::CallFunc* getInstallCall() const;
  virtual void setInstallCall(eng::CallFunc* callback);

  // Fills the pop-up from the first ready full-screen game and shows it on parent (the running scene when
  // null). Does nothing when no game is ready.
  void show(eng::Node* parent) override;
  void hide() override;

  zubUIButton* getCloseBtn() const { return closeBtn; }
  zubUIButton* getInstalBtn() const { return installBtn; }
  eng::Sprite* getIcon() const { return icon; }
  eng::Sprite* getTitle() const { return title; }
  eng::Label* getNameLabel() const { return nameLabel; }
  // The game shown, owned by the promotion manager; null before the first show.
  const sGamesInfo* getShownGame() const { return shownGame; }

  // The class-wide switch for the show and click reports to the promotion service; off at start.
  static void setEnableShowEvent(bool enabled) { m_enableShowEvent = enabled; }
  static bool getEnableShowEvent() { return m_enableShowEvent; }

 private:
  void onCloseTapped();
  void onInstallTapped();
  void fillName(const std::string& name);

  eng::RefPtr<eng::CallFunc> closeCall;
  eng::RefPtr<eng::CallFunc> installCall;
  sGamesInfo* shownGame = nullptr;   // not owned
  eng::Sprite* icon = nullptr;       // children of the panel
  eng::Label* nameLabel = nullptr;
  zubUIButton* closeBtn = nullptr;
  zubUIButton* installBtn = nullptr;
  eng::Sprite* title = nullptr;

  static inline bool m_enableShowEvent = false;
};
