// The event dispatcher: listener registry, draw-order priority, touch claiming and swallowing, keys, custom events.
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/PointerSet.h"
#include "engine/core/Scene.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  return createAutoreleased<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

// The constructor takes no arguments, so the name and callback reach the listener through init,
// which can refuse them.
EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 std::function<void(EventCustom*)> callback) {
  return createAutoreleased<EventListenerCustom>(name, std::move(callback));
}

bool EventListenerCustom::init(const std::string& name, std::function<void(EventCustom*)> callback) {
  // Refused before anything is stored: dispatchCustom finds its listeners by comparing this name
  // for exact equality.
  if (name.empty()) {
    log("EventListenerCustom: an event name is required");
    return false;
  }
  name_ = name;
  onEvent = std::move(callback);
  return true;
}

namespace {

// A listener as a dispatch found it when it started; a later (re-)registration changes the number.
struct Slot {
  // Not retained by the slot. The pointer stays valid through a dispatch because a removed
  // listener waits in pendingRelease until the outermost Scope closes.
  EventListener* listener;
  unsigned long long registration;
};

using TouchCallback = std::function<void(Touch*, Event*)>;
using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

// Returns a copy, so a callback that replaces the listener's own function does not destroy the one
// being run. BEGAN yields an empty function: onTouchBegan returns a bool and is called directly by
// dispatchBegan.
TouchCallback callbackFor(const EventListenerTouchOneByOne& listener, EventTouch::EventCode code) {
  switch (code) {
    case EventTouch::EventCode::MOVED: return listener.onTouchMoved;
    case EventTouch::EventCode::ENDED: return listener.onTouchEnded;
    case EventTouch::EventCode::CANCELLED: return listener.onTouchCancelled;
    case EventTouch::EventCode::BEGAN: break;
  }
  return {};
}

// Also a copy, for the same reason. BEGAN belongs here, since these callbacks claim nothing and
// share one signature.
TouchesCallback callbackFor(const EventListenerTouchAllAtOnce& listener, EventTouch::EventCode code) {
  switch (code) {
    case EventTouch::EventCode::BEGAN: return listener.onTouchesBegan;
    case EventTouch::EventCode::MOVED: return listener.onTouchesMoved;
    case EventTouch::EventCode::ENDED: return listener.onTouchesEnded;
    case EventTouch::EventCode::CANCELLED: return listener.onTouchesCancelled;
  }
  return {};
}

}  // namespace

struct EventDispatcher::Impl {
  // One finger from began to ended; kept alive until the outermost dispatch returns.
  struct LiveTouch {
    LiveTouch(int id, const Vec2& location) : touch(id, location) {}
    Touch touch;
    bool swallowed = false;  // a swallowing listener took it: all-at-once listeners never see it
    // Set once the touch has left liveTouches. dispatchBegan reads it so that a touch ended from
    // inside its own began callback is not claimed afterwards.
    bool ended = false;
  };

  // Every public entry holds one, so releases and frees wait until no callback is on the stack.
  struct Scope {
    explicit Scope(Impl& owner) : impl(owner) { ++impl.depth; }
    ~Scope() {
      // Only the outermost scope flushes. A callback that removes a listener raises depth from 1
      // to 2 and back to 1, so nothing is freed under the dispatch still running.
      if (--impl.depth == 0) impl.flush();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Impl& impl;
  };

  std::vector<EventListener*> fixed;                               // retained, in registration order
  // A node has an entry only while it has listeners; removal erases an emptied list. ordered
  // relies on this to skip the tree walk when the map is empty.
  std::unordered_map<Node*, std::vector<EventListener*>> byNode;   // retained, in registration order
  // Keyed by node address and independent of byNode, so a node can be paused before it has any
  // listener.
  PointerSet<Node> pausedNodes{kPausedTargetsKept};
  // Held by pointer so that a LiveTouch keeps its address when it moves to retiredTouches; claims
  // and running dispatches refer to it by that address.
  std::map<int, std::unique_ptr<LiveTouch>> liveTouches;
  std::vector<std::unique_ptr<LiveTouch>> retiredTouches;
  // Detached listeners whose reference, taken in adopt, is still to be given back.
  std::vector<EventListener*> pendingRelease;
  std::vector<EventListener*> releasing;  // what the flush under way releases
  bool flushing = false;
  int depth = 0;
  // Starts at 1 and only grows, so no two registrations share a number and 0 remains the mark of a
  // listener never registered.
  unsigned long long nextRegistration = 1;
  size_t count = 0;

  void flush();
  void adopt(EventListener* listener, Node* node, int priority);
  void detach(EventListener* listener);
  bool isActive(const Slot& slot) const;
  std::vector<Slot> ordered(EventListener::Type type);
  void appendInVisitOrder(Node* node, std::vector<Node*>& out);
  template <class F>
  void forEachListener(F&& function);

  LiveTouch* findTouch(int id);
  LiveTouch* moveTouch(int id, const Vec2& location);
  void retire(LiveTouch& live);
  void clearClaims(Touch* touch);
  void dispatchBegan(LiveTouch& live);
  void dispatchToClaimers(LiveTouch& live, EventTouch::EventCode code);
  void dispatchAllAtOnce(Touch* touch, EventTouch& event);
  void endTouch(LiveTouch& live, EventTouch::EventCode code);
  void dispatchKey(KeyCode key, bool pressed);
  void dispatchCustom(const std::string& name, void* data);
};

void EventDispatcher::Impl::flush() {
  // A release may run a destructor that removes more listeners, and so flush again: that inner flush leaves
  // them to this loop, which runs until nothing is left. The two lists trade storage, so a screen leaving
  // with all its listeners allocates nothing here.
  if (flushing) return;
  flushing = true;
  while (!pendingRelease.empty()) {
    // Swapped out before the walk because a release may push further listeners onto
    // pendingRelease, which would invalidate an iteration over it. Those are picked up by the next
    // turn of the loop.
    releasing.swap(pendingRelease);
    for (EventListener* listener : releasing) listener->release();
    releasing.clear();
  }
  flushing = false;
  // Reached only by the flush that did the releasing, as a nested one has returned above. By now
  // no dispatch is on the stack that could still hold one of these touches.
  retiredTouches.clear();
}

// Shared bookkeeping for both kinds of registration. The caller checks that the listener is not
// registered yet and puts it in fixed or byNode itself; a null node marks a fixed-priority
// listener.
void EventDispatcher::Impl::adopt(EventListener* listener, Node* node, int priority) {
  listener->retain();
  listener->registered_ = true;
  listener->node_ = node;
  listener->fixedPriority_ = priority;
  listener->registration_ = nextRegistration++;
  ++count;
}

// The caller has taken the listener out of its list already.
void EventDispatcher::Impl::detach(EventListener* listener) {
  // Cleared at once, so isActive rejects the listener for the rest of any running dispatch
  // although the object still exists.
  listener->registered_ = false;
  listener->node_ = nullptr;
  if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
    // Claims end with the registration, so a listener added again does not receive moves for a
    // touch it claimed earlier.
    static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
  }
  --count;
  // The release is left to flush, so callers hold a Scope whose end triggers it.
  pendingRelease.push_back(listener);
}

bool EventDispatcher::Impl::isActive(const Slot& slot) const {
  const EventListener* listener = slot.listener;
  // Asked again just before each callback, since the one before may have changed anything. A
  // listener listed with registration 5, then removed and added again as 9, no longer matches its
  // slot and is skipped until the next dispatch.
  if (!listener->registered_ || listener->registration_ != slot.registration || !listener->enabled_) return false;
  Node* node = listener->node_;
  // Fixed-priority listeners have no node, so neither running nor pausing applies to them.
  return node == nullptr || (node->isRunning() && pausedNodes.count(node) == 0);
}

template <class F>
void EventDispatcher::Impl::forEachListener(F&& function) {
  // Walks the live containers, so the function passed in must not add or remove listeners.
  for (EventListener* listener : fixed) function(listener);
  for (auto& [node, listeners] : byNode) {
    for (EventListener* listener : listeners) function(listener);
  }
}

// Visit order is draw order: children below zero, the node, then the rest.
void EventDispatcher::Impl::appendInVisitOrder(Node* node, std::vector<Node*>& out) {
  // The split below needs children in ascending z order. With children at -2, -1, 0 and 3, the
  // first loop visits -2 and -1, then comes the node itself, then 0 and 3.
  node->sortAllChildren();
  const std::vector<Node*>& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) appendInVisitOrder(children[i], out);
  // Nodes without listeners are left out, so ordered can index byNode with each result without
  // creating empty entries.
  if (byNode.count(node) != 0) out.push_back(node);
  for (; i < children.size(); ++i) appendInVisitOrder(children[i], out);
}

// Negative fixed priorities, then the scene graph topmost first (the overlay root is drawn last, so it
// comes first), then positive fixed priorities. Computed per dispatch so the tree's changes always count.
std::vector<Slot> EventDispatcher::Impl::ordered(EventListener::Type type) {
  std::vector<EventListener*> fixedOfType;
  for (EventListener* listener : fixed) {
    if (listener->getType() == type) fixedOfType.push_back(listener);
  }
  // Stable, so listeners of equal priority keep their registration order. Priorities 5, -3, 1, -3
  // become -3, -3, 1, 5, and the split below falls before the 1.
  std::stable_sort(fixedOfType.begin(), fixedOfType.end(), [](const EventListener* a, const EventListener* b) {
    return a->fixedPriority_ < b->fixedPriority_;
  });
  // Zero cannot occur here because addEventListenerWithFixedPriority refuses it, so everything
  // before this point is negative.
  auto firstPositive = std::find_if(fixedOfType.begin(), fixedOfType.end(),
                                    [](const EventListener* listener) { return listener->fixedPriority_ > 0; });

  std::vector<Slot> result;
  auto append = [&result, type](EventListener* listener) {
    if (listener->getType() == type) result.push_back({listener, listener->registration_});
  };
  std::for_each(fixedOfType.begin(), firstPositive, append);
  // Without node listeners the tree walk is skipped, and so is getOverlayRoot, which would create
  // the overlay root on first use.
  if (!byNode.empty()) {
    std::vector<Node*> drawOrder;
    Director& director = Director::shared();
    // Only these two trees are searched: a listener whose node hangs in neither is not called,
    // even if that node is running.
    if (Scene* scene = director.getRunningScene()) appendInVisitOrder(scene, drawOrder);
    if (Node* overlay = director.getOverlayRoot()) appendInVisitOrder(overlay, drawOrder);
    // Walking the draw order backwards puts the topmost node first. Listeners on the same node
    // still go in registration order.
    for (auto node = drawOrder.rbegin(); node != drawOrder.rend(); ++node) {
      for (EventListener* listener : byNode[*node]) append(listener);
    }
  }
  std::for_each(firstPositive, fixedOfType.end(), append);
  return result;
}

// --- touches ----------------------------------------------------------------------------------------

EventDispatcher::Impl::LiveTouch* EventDispatcher::Impl::findTouch(int id) {
  auto it = liveTouches.find(id);
  return it == liveTouches.end() ? nullptr : it->second.get();
}

// The live touch `id` moved to `location`; null (nothing moved) when no such touch is down.
EventDispatcher::Impl::LiveTouch* EventDispatcher::Impl::moveTouch(int id, const Vec2& location) {
  LiveTouch* live = findTouch(id);
  if (live) live->touch.moveTo(location);
  return live;
}

void EventDispatcher::Impl::retire(LiveTouch& live) {
  live.ended = true;
  auto it = liveTouches.find(live.touch.getId());
  // The id may already be gone, or belong to a newer touch, so only an entry that is this very
  // touch is taken out.
  if (it != liveTouches.end() && it->second.get() == &live) {
    // Moved rather than destroyed: endTouch goes on using the reference to deliver the last event
    // and clear the claims.
    retiredTouches.push_back(std::move(it->second));
    liveTouches.erase(it);
  }
}

void EventDispatcher::Impl::clearClaims(Touch* touch) {
  // Covers paused and disabled listeners too, which dispatchToClaimers skips. Otherwise their
  // claims would keep a pointer to a freed touch, and a later touch at the same address would look
  // claimed.
  forEachListener([touch](EventListener* listener) {
    if (listener->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) return;
    auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->claimed_;
    claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
  });
}

void EventDispatcher::Impl::dispatchBegan(LiveTouch& live) {
  Touch* touch = &live.touch;
  EventTouch event;
  event.setEventCode(EventTouch::EventCode::BEGAN);
  event.setTouches({touch});
  // The list is fixed when the loop starts, while isActive judges each entry at its turn.
  for (const Slot& slot : ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
    auto* listener = static_cast<EventListenerTouchOneByOne*>(slot.listener);
    if (!isActive(slot) || !listener->onTouchBegan) continue;
    auto began = listener->onTouchBegan;  // the callback may replace its own std::function
    event.setCurrentTarget(listener->node_);
    bool claimed = began(touch, &event);
    // The callback may have removed its own listener or ended this touch. Recording a claim then
    // would leave a pointer that no later step clears.
    if (claimed && listener->registered_ && !live.ended) listener->claimed_.push_back(touch);
    // Holds even if the listener was removed during the callback: having returned true, it still
    // hides the touch from those after it.
    if (claimed && listener->swallow_) {
      live.swallowed = true;
      return;
    }
    // Also keeps this began from the all-at-once listeners. Unlike swallowing it leaves no mark on
    // the touch, so its later moves and end can still reach them.
    if (event.isStopped()) return;
  }
  dispatchAllAtOnce(touch, event);
}

void EventDispatcher::Impl::dispatchToClaimers(LiveTouch& live, EventTouch::EventCode code) {
  Touch* touch = &live.touch;
  EventTouch event;
  event.setEventCode(code);
  event.setTouches({touch});
  for (const Slot& slot : ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
    auto* listener = static_cast<EventListenerTouchOneByOne*>(slot.listener);
    if (!isActive(slot)) continue;
    const auto& claimed = listener->claimed_;
    // The claim is looked up at the listener's turn, so one dropped by an earlier callback counts
    // at once.
    if (std::find(claimed.begin(), claimed.end(), touch) == claimed.end()) continue;
    if (TouchCallback callback = callbackFor(*listener, code)) {
      event.setCurrentTarget(listener->node_);
      callback(touch, &event);
    }
    // A swallowing claimer ends the walk even when it has no callback for this code. If A claims
    // without swallowing and B behind it swallows, a move reaches A, then B, and stops there.
    if (listener->swallow_ || event.isStopped()) return;
  }
  // The mark is needed besides the return above: if the swallowing listener has since been removed
  // or paused, the loop runs to its end, and the touch must still stay hidden.
  if (!live.swallowed) dispatchAllAtOnce(touch, event);
}

void EventDispatcher::Impl::dispatchAllAtOnce(Touch* touch, EventTouch& event) {
  // Each dispatch carries a single touch, so the list has one element even while several fingers
  // are down.
  const std::vector<Touch*> touches{touch};
  // Ordered afresh after the one-by-one callbacks, so the tree changes and listeners they made are
  // taken into account.
  for (const Slot& slot : ordered(EventListener::Type::TOUCH_ALL_AT_ONCE)) {
    auto* listener = static_cast<EventListenerTouchAllAtOnce*>(slot.listener);
    if (!isActive(slot)) continue;
    TouchesCallback callback = callbackFor(*listener, event.getEventCode());
    if (!callback) continue;
    event.setCurrentTarget(listener->node_);
    callback(touches, &event);
    if (event.isStopped()) return;
  }
}

// Retired first, so a callback that starts a new touch with the same id does not cancel this one again.
void EventDispatcher::Impl::endTouch(LiveTouch& live, EventTouch::EventCode code) {
  retire(live);
  dispatchToClaimers(live, code);
  // Must follow the dispatch, which finds its receivers through these claims.
  clearClaims(&live.touch);
}

// --- keys and custom events --------------------------------------------------------------------------

void EventDispatcher::Impl::dispatchKey(KeyCode key, bool pressed) {
  EventKeyboard event(key, pressed);
  for (const Slot& slot : ordered(EventListener::Type::KEYBOARD)) {
    auto* listener = static_cast<EventListenerKeyboard*>(slot.listener);
    if (!isActive(slot)) continue;
    // Copied, so the callback may replace the listener's function while it runs. Keys have no
    // claims: every active listener with a callback is asked until one stops the event.
    auto callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
    if (!callback) continue;
    event.setCurrentTarget(listener->node_);
    callback(key, &event);
    if (event.isStopped()) return;
  }
}

void EventDispatcher::Impl::dispatchCustom(const std::string& name, void* data) {
  EventCustom event(name, data);
  for (const Slot& slot : ordered(EventListener::Type::CUSTOM)) {
    auto* listener = static_cast<EventListenerCustom*>(slot.listener);
    // All custom listeners share one ordering whatever their event, and the name filters them
    // here.
    if (!isActive(slot) || listener->getEventName() != name || !listener->onEvent) continue;
    auto callback = listener->onEvent;
    event.setCurrentTarget(listener->node_);
    callback(&event);
    if (event.isStopped()) return;
  }
}

// --- the public face ---------------------------------------------------------------------------------

EventDispatcher::EventDispatcher() : impl_(new Impl) {}

EventDispatcher::~EventDispatcher() {
  // Must come before the delete: the lists hold raw retained pointers, and it is the flush at the
  // end of this call that releases them.
  removeAllEventListeners();
  delete impl_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (listener == nullptr || node == nullptr) {
    log("EventDispatcher: a scene-graph listener needs both a listener and a node");
    return;
  }
  // A second registration would retain the listener twice and put it in two lists, while its
  // single node and priority fields can describe only one.
  if (listener->registered_) {
    log("EventDispatcher: the listener is already registered");
    return;
  }
  // Priority 0 is the value reserved for scene-graph listeners; their order comes from the tree
  // instead.
  impl_->adopt(listener, node, 0);
  impl_->byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  if (listener == nullptr) {
    log("EventDispatcher: no listener to add");
    return;
  }
  if (fixedPriority == 0) {
    log("EventDispatcher: fixed priority 0 belongs to scene-graph listeners; listener not added");
    return;
  }
  if (listener->registered_) {
    log("EventDispatcher: the listener is already registered");
    return;
  }
  impl_->adopt(listener, nullptr, fixedPriority);
  impl_->fixed.push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
  EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
  if (listener != nullptr) addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (listener == nullptr || !listener->registered_) return;
  // Opened first so that it closes last. Outside a dispatch the listener may be freed at that
  // point, so callers should not use it afterwards without a reference of their own.
  Impl::Scope scope(*impl_);
  std::vector<EventListener*>* list = &impl_->fixed;
  Node* node = listener->node_;
  auto owner = impl_->byNode.find(node);
  // The node recorded at registration tells which list holds the listener; without one it is in
  // fixed.
  if (node != nullptr && owner != impl_->byNode.end()) list = &owner->second;
  list->erase(std::remove(list->begin(), list->end(), listener), list->end());
  if (node != nullptr && owner != impl_->byNode.end() && list->empty()) impl_->byNode.erase(owner);
  impl_->detach(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  Impl::Scope scope(*impl_);
  // Done even when the node has no listeners. The mark is only an address, and a new node
  // allocated at the same place would otherwise start out paused.
  impl_->pausedNodes.erase(node);
  if (auto it = impl_->byNode.find(node); it != impl_->byNode.end()) {
    // Taken out of the map before detaching, as detach expects its listeners to be out of their
    // list already.
    std::vector<EventListener*> listeners = std::move(it->second);
    impl_->byNode.erase(it);
    for (EventListener* listener : listeners) impl_->detach(listener);
  }
  if (recursive) {
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) removeEventListenersForTarget(child, true);
  }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
  // Collected first because removal changes the containers forEachListener is walking.
  std::vector<EventListener*> matching;
  impl_->forEachListener([&matching, &name](EventListener* listener) {
    if (listener->getType() == EventListener::Type::CUSTOM &&
        static_cast<EventListenerCustom*>(listener)->getEventName() == name) {
      matching.push_back(listener);
    }
  });
  // Holds back every release until the loop is over, so a destructor run by one removal cannot
  // free a listener still waiting in matching.
  Impl::Scope scope(*impl_);
  for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
  Impl::Scope scope(*impl_);
  std::vector<EventListener*> listeners;
  listeners.swap(impl_->fixed);
  for (auto& [node, ofNode] : impl_->byNode) listeners.insert(listeners.end(), ofNode.begin(), ofNode.end());
  impl_->byNode.clear();
  for (EventListener* listener : listeners) impl_->detach(listener);
  for (auto& [id, live] : impl_->liveTouches) {
    // A began dispatch still on the stack sees this and records no claim, even if its listener is
    // registered again during the callback.
    live->ended = true;
    // Kept until the flush because a running dispatch may hold a reference to the touch. No cancel
    // is sent, as the listeners are already gone.
    impl_->retiredTouches.push_back(std::move(live));
  }
  impl_->liveTouches.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  // Needs no Scope, since nothing is released. A pause made inside a callback already silences the
  // node's listeners later in the same dispatch, because isActive checks it at each turn.
  impl_->pausedNodes.insert(node);
  if (recursive) {
    // Marks only the children present now; a child added later is not paused by its parent's mark.
    for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
  }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
  if (node == nullptr) return;
  impl_->pausedNodes.erase(node);
  if (recursive) {
    for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
  }
}

size_t EventDispatcher::getListenerCount() const { return impl_->count; }

void EventDispatcher::touchBegan(int id, const Vec2& location) {
  // Checked only on entry: disabling from inside a callback lets the current dispatch finish and
  // drops the input after it.
  if (!enabled_) return;
  if (touchObserver_) touchObserver_(id);
  Impl::Scope scope(*impl_);
  // The cancel is delivered at the old touch's last known position, not at the new location.
  if (Impl::LiveTouch* old = impl_->findTouch(id)) impl_->endTouch(*old, EventTouch::EventCode::CANCELLED);
  auto live = std::make_unique<Impl::LiveTouch>(id, location);
  // Taken before the pointer moves into the map; the object itself stays where it is on the heap.
  Impl::LiveTouch& fresh = *live;
  impl_->liveTouches[id] = std::move(live);
  impl_->dispatchBegan(fresh);
}

void EventDispatcher::touchMoved(int id, const Vec2& location) {
  if (!enabled_) return;
  Impl::Scope scope(*impl_);
  if (Impl::LiveTouch* live = impl_->moveTouch(id, location))
    impl_->dispatchToClaimers(*live, EventTouch::EventCode::MOVED);
}

void EventDispatcher::touchEnded(int id, const Vec2& location) {
  if (!enabled_) return;
  Impl::Scope scope(*impl_);
  // The touch is moved first, so the ended callbacks already read the final position.
  if (Impl::LiveTouch* live = impl_->moveTouch(id, location)) impl_->endTouch(*live, EventTouch::EventCode::ENDED);
}

void EventDispatcher::touchCancelled(int id, const Vec2& location) {
  if (!enabled_) return;
  Impl::Scope scope(*impl_);
  if (Impl::LiveTouch* live = impl_->moveTouch(id, location)) impl_->endTouch(*live, EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::keyPressed(KeyCode key) {
  if (!enabled_) return;
  Impl::Scope scope(*impl_);
  impl_->dispatchKey(key, true);
}

void EventDispatcher::keyReleased(KeyCode key) {
  if (!enabled_) return;
  Impl::Scope scope(*impl_);
  impl_->dispatchKey(key, false);
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* data) {
  if (!enabled_) return;
  // Delivery is finished when this returns, so data has to stay valid only for the length of the
  // call, unless a callback keeps the pointer.
  Impl::Scope scope(*impl_);
  impl_->dispatchCustom(name, data);
}

}  // namespace eng
