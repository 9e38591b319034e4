// A scene base with hooks for keys (back and menu), touches on the scene, touches on a bottom layer, and an
// optional background colour. Derive from it and override the hooks; each does nothing by default.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"

namespace eng {
class Event;
class EventListener;
class LayerColor;
class Touch;
enum class KeyCode;
}  // namespace eng

class CSceneEx : public eng::Scene {
 public:
  static CSceneEx* create();
  bool init() override;
  ~CSceneEx() override;

  virtual void onKeyPressed(eng::KeyCode key, eng::Event* event);
  // The back key calls onkeyBack(), the menu key onKeyMenu(); other keys are ignored.
  virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);
  // Called while touch is enabled; returning true claims the touch (nothing below sees it).
  virtual bool TouchBegin(eng::Touch* touch, eng::Event* event);
  virtual void TouchMoved(eng::Touch* touch, eng::Event* event);
  virtual void TouchEnded(eng::Touch* touch, eng::Event* event);
  // The same for the bottom layer, while top touch is enabled.
  virtual bool top_touchBegin(eng::Touch* touch, eng::Event* event);
  virtual void top_touchMoved(eng::Touch* touch, eng::Event* event);
  virtual void top_touchEnded(eng::Touch* touch, eng::Event* event);
  virtual void initUI();
  // Names of the resources the scene uses, for whoever loads or frees them.
  virtual std::vector<std::string>& getResources() { return resources; }
  // Ends the engine's director (the main loop quits).
  virtual void end();
  virtual bool getIsActive() const { return active; }
  virtual void setIsActive(bool isActive) { active = isActive; }
  virtual void onkeyBack();
  virtual void onKeyMenu();

  // Take effect when the scene next enters.
  void setTouchEnabled(bool enabled) { touchEnabled = enabled; }
  bool getTouchEnabled() const { return touchEnabled; }
  void setTopTouchEnabled(bool enabled) { topTouchEnabled = enabled; }
  bool getTopTouchEnabled() const { return topTouchEnabled; }

  // Recolours the background layer, adding one when there is none.
  void setSceneBgColor(const eng::Color4B& color);
  void removeBgColor();
  eng::LayerColor* getBgColorLayer() const { return bgColorLayer; }

  // Whether new scenes get a white background layer.
  static void setEnableBgColor(bool enable) { m_isEnableBgColor = enable; }
  static bool getEnableBgColor() { return m_isEnableBgColor; }

  void onEnter() override;
  void onExit() override;

 private:
  void listen();
  void stopListening();

  bool touchEnabled = false;
  bool topTouchEnabled = false;
  bool active = false;
  eng::LayerColor* bgColorLayer = nullptr;  // a child, or null
  eng::Node* topTouchNode = nullptr;        // a child while top touch listens
  std::vector<eng::EventListener*> listeners;  // held by the dispatcher while registered
  std::vector<std::string> resources;

  static inline bool m_isEnableBgColor = false;
};
