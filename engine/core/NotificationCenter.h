// Named notifications with an opaque payload, delivered synchronously to observers keyed by an owner pointer.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Ref;

class NotificationCenter {
 public:
  using Handler = std::function<void(void* payload)>;

  static NotificationCenter& shared();

  // One handler per (owner, name): adding again replaces the handler, so an owner that registers each
  // time it appears is still called once per post.
  void addObserver(void* owner, const std::string& name, Handler handler);
  void removeObserver(void* owner, const std::string& name);
  // Owners call this when they go away, so no handler outlives what it captured.
  void removeAllObservers(void* owner);

  // Calls the observers of `name` in the order they were added. Handlers may add and remove observers
  // (themselves included) and post again: one removed during a post is not called after its removal, and
  // one added during a post is first called by the next post.
  void postNotification(std::string_view name, void* payload = nullptr);

  bool hasObserver(void* owner, const std::string& name) const;

 private:
  struct Observer {
    void* owner;
    std::string name;
    Handler handler;
    bool active = true;
  };
  // Shared so a post in progress keeps a handler alive while it runs, even if it removes itself.
  std::vector<std::shared_ptr<Observer>> observers_;
  // The observers of the posts under way, one post's above the one that posted it; kept from post to post,
  // so posting allocates nothing.
  std::vector<std::shared_ptr<Observer>> posting_;
};

}  // namespace eng
