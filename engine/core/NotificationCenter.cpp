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

// Indexed: a handler may post again, which works above this post's observers and may move the storage.
void NotificationCenter::postNotification(std::string_view name, void* payload) {
  const size_t base = posting_.size();
  for (const auto& o : observers_) {
    if (o->name == name) posting_.push_back(o);
  }
  const size_t end = posting_.size();
  for (size_t i = base; i < end; ++i) {
    if (posting_[i]->active) {
      Observer& observer = *posting_[i];  // held by posting_[i] until this post ends
      observer.handler(payload);
    }
  }
  posting_.resize(base);
}

bool NotificationCenter::hasObserver(void* owner, const std::string& name) const {
  return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
    return o->owner == owner && o->name == name;
  });
}

}  // namespace eng
