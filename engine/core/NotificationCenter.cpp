// Observer bookkeeping and re-entrant dispatch for NotificationCenter.
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace eng {

// Observers sit in one flat list, and posting a name calls the matching ones synchronously. A post
// works from its own snapshot of shared pointers, while removal both erases a record from the list
// and clears its active flag. The flag is what reaches a post already under way, whose snapshot
// still holds the erased record.
NotificationCenter& NotificationCenter::shared() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(void* owner, const std::string& name, Handler handler) {
  // Replacing moves the owner to the end of the call order, and a post in progress skips the old
  // handler.
  removeObserver(owner, name);
  observers_.push_back(std::make_shared<Observer>(Observer{owner, name, std::move(handler)}));
}

void NotificationCenter::removeObserver(void* owner, const std::string& name) {
  std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
    if (o->owner != owner || o->name != name) return false;
    o->active = false;
    return true;
  });
}

void NotificationCenter::removeAllObservers(void* owner) {
  std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
    if (o->owner != owner) return false;
    o->active = false;
    return true;
  });
}

void NotificationCenter::postNotification(const std::string& name, void* payload) {
  std::vector<std::shared_ptr<Observer>> targets;
  for (const auto& o : observers_) {
    if (o->name == name) targets.push_back(o);
  }
  for (const auto& o : targets) {
    if (o->active) o->handler(payload);
  }
}

bool NotificationCenter::hasObserver(void* owner, const std::string& name) const {
  return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
    return o->owner == owner && o->name == name;
  });
}

}  // namespace eng
