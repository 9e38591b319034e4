// Test helpers for actions: an interval action that records what is done to it, a shared event log, and the
// fixture the action tests share.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"

namespace eng::test {

using Events = std::vector<std::string>;

// An interval action of any duration that writes "name:start", "name:update(t)" and "name:stop" to a log.
class ProbeAction : public ActionInterval {
 public:
  static ProbeAction* create(float duration, std::string name, Events* events) {
    auto* probe = createAutoreleased<ProbeAction>(duration);
    if (probe) {
      probe->name_ = std::move(name);
      probe->events_ = events;
    }
    return probe;
  }
  bool init(float duration) { return initWithDuration(duration); }
  ProbeAction* clone() const override { return create(duration_, name_, events_); }

  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    ++starts;
    record("start");
  }
  void update(float t) override {
    updates.push_back(t);
    record("update(" + format(t) + ")");
  }
  void stop() override {
    ++stops;
    record("stop");
    ActionInterval::stop();
  }

  std::vector<float> updates;
  int starts = 0, stops = 0;

 private:
  static std::string format(float t) {
    char text[32];
    snprintf(text, sizeof text, "%.2f", double(t));
    return text;
  }
  void record(const std::string& what) {
    if (events_) events_->push_back(name_ + ":" + what);
  }

  std::string name_;
  Events* events_ = nullptr;
};

// A call-back that writes `what` to the log.
inline CallFunc* note(Events* events, std::string what) {
  return CallFunc::create([events, what] { events->push_back(what); });
}

// Nodes on the running scene, and an event log for probes and notes.
class ActionFixture : public EngineFixture {
 protected:
  Events events;  // outlives TearDown, where still-running probes write their stop

  Node* addNode() {
    Node* node = Node::create();
    scene()->addChild(node);
    return node;
  }
};

}  // namespace eng::test
