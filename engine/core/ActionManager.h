// Runs every node's actions each frame, per target in the order they were added. Safe against actions that
// stop themselves, others or their target, and against nodes freed in the middle of a frame.
// Every action leaves through stop(): when it ends, and when it is removed early (so a Blink stopped from
// outside still restores visibility). Targets are not retained: a node removes its actions when it dies.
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

  // Retains the action and starts it on the target at once; it takes its first step in the next update()
  // (one added from inside an update waits for the following one). `paused` pauses the target; a target
  // already paused stays paused. An action that is already running is refused (logged): run a clone.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  // Also forgets that the target was paused, as the scheduler does for its timers.
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  // Remembered per target even while it has no actions, until resumed or its actions are all removed.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Steps every running action by dt; finished actions are stopped and released.
  void update(float dt);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace eng
