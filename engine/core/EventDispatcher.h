// Touch, key and custom events. Listeners bound to a node take part only while the node runs and is not
// paused; what is drawn on top is asked first. Adding or removing listeners during dispatch is safe.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace eng {

class Node;

class Event {
 public:
  enum class Type { TOUCH, KEYBOARD, CUSTOM };
  explicit Event(Type type) : type_(type) {}
  virtual ~Event() = default;
  Type getType() const { return type_; }
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node of the listener being called (null for fixed-priority listeners).
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
  EventTouch() : Event(Type::TOUCH) {}
  EventCode getEventCode() const { return code_; }
  void setEventCode(EventCode code) { code_ = code; }
  const std::vector<Touch*>& getTouches() const { return touches_; }
  void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

 private:
  EventCode code_ = EventCode::BEGAN;
  std::vector<Touch*> touches_;
};

// BACK is the phone's back key; the desktop maps Escape and Backspace to it. The rest are the keyboard and
// controller play keys (WASD arrive as arrows, Shift+Tab as BACKTAB).
enum class KeyCode { NONE, BACK, MENU, ENTER, SPACE, LEFT, RIGHT, UP, DOWN, TAB, BACKTAB, DIGIT1, DIGIT2, DIGIT3,
                     ROTATE, PAUSE, HELP, NEW_GAME, UNDO, OTHER };

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
  KeyCode getKeyCode() const { return key_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode key_;
  bool pressed_;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(const std::string& name, void* data = nullptr)
      : Event(Type::CUSTOM), name_(name), data_(data) {}
  const std::string& getEventName() const { return name_; }
  void* getUserData() const { return data_; }

 private:
  std::string name_;
  void* data_;
};

class EventListener : public Ref {
 public:
  enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };
  Type getType() const { return type_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isRegistered() const { return registered_; }

 protected:
  explicit EventListener(Type type) : type_(type) {}
  friend class EventDispatcher;
  Type type_;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;  // not retained; the node removes its listeners when it goes away
  int fixedPriority_ = 0;
  // Changes at every registration, so a dispatch skips a listener (re-)added after it started.
  unsigned long long registration_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
  bool init() { return true; }
  // A swallowing listener that claims a touch (onTouchBegan true) hides it from every later listener.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }

  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<Touch*> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();
  EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
  bool init() { return true; }
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
  bool init() { return true; }
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& name, std::function<void(EventCustom*)> callback);
  EventListenerCustom() : EventListener(Type::CUSTOM) {}
  bool init(const std::string& name, std::function<void(EventCustom*)> callback);
  const std::string& getEventName() const { return name_; }
  std::function<void(EventCustom*)> onEvent;

 private:
  std::string name_;
};

class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Retains the listener. Scene-graph listeners are ordered by draw order (topmost first);
  // fixed-priority ones (priority != 0) come before them when negative, after them when positive.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  // A custom listener at fixed priority 1 (after every scene-graph listener); returns it, or null on failure.
  EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> callback);
  // Removal during a dispatch takes effect at once; the listener is released when the dispatch ends.
  void removeEventListener(EventListener* listener);
  // Also forgets whether the node's listeners were paused (the node destructor calls this).
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& name);
  // Also forgets the live touches: their later moves and ends are ignored.
  void removeAllEventListeners();
  // Pausing is kept per node, so a listener added to a paused node stays silent until the node resumes.
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  size_t getListenerCount() const;

  // Input entries: the window backend and tests call these. Locations are in design coordinates.
  // Ids are the input's own (the mouse is 0); a move or end for an id that is not down is ignored, and a
  // second began for a live id cancels the old touch first. While disabled, input is dropped.
  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id, const Vec2& location);
  void keyPressed(KeyCode key);
  void keyReleased(KeyCode key);
  // Told of every touch that begins, before any listener (the keyboard focus hides while a pointer is used).
  void setTouchObserver(std::function<void(int id)> observer) { touchObserver_ = std::move(observer); }
  void dispatchCustomEvent(const std::string& name, void* data = nullptr);

 private:
  struct Impl;
  Impl* impl_;
  bool enabled_ = true;
  std::function<void(int id)> touchObserver_;
};

}  // namespace eng
