// Runs every node's actions each frame. Safe against actions that stop themselves, others or their target.
#pragma once

#include <cstddef>

namespace eng {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Retains the action and starts it on the target at once.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Steps every running action by dt; finished actions are stopped and released.
  void update(float dt);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace eng
