// Runs every node's actions each frame, in the order they were added per target.
//
// Game code runs inside action steps and may add or remove any action, or free any node, at any time.
// So while update() runs nothing is erased: removed actions leave an empty slot and their entry stays,
// and the slots and entries are compacted after the loop. An action is always taken out of the tables
// before it is stopped or released, because either may run code (a dying call-back can free a node whose
// destructor removes that node's actions) that comes back into the manager.
#include "engine/core/ActionManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/PointerSet.h"

namespace eng {

namespace {

struct Slot {
  Action* action = nullptr;  // retained; null once removed
  unsigned long bornInUpdate = 0;
};

struct Entry {
  Node* target = nullptr;  // not retained: a node removes its actions when it is destroyed
  std::vector<Slot> slots;
  bool hasActions() const {
    return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.action != nullptr; });
  }
};

}  // namespace

// Nothing here allocates once the tables have grown to the game's size: a node that gets actions again takes
// a kept entry, and taken actions go on one stack kept from call to call.
struct ActionManager::Impl {
  static constexpr size_t kSlotRoom = 8;
  std::vector<std::unique_ptr<Entry>> entries;  // targets in order of their first action
  std::vector<std::pair<const Node*, Entry*>> byTarget;  // sorted by target
  std::vector<std::unique_ptr<Entry>> spareEntries;  // emptied entries, their slot storage kept
  PointerSet<Node> paused{kPausedTargetsKept};
  // Actions taken out of the tables and not yet finished; a finish that comes back here works above them.
  std::vector<Action*> taken;
  unsigned long updateNumber = 0;  // slots added during update number N first step in update N + 1
  bool updating = false;

  auto lookup(const Node* target) const {
    return std::lower_bound(byTarget.begin(), byTarget.end(), target,
                            [](const std::pair<const Node*, Entry*>& e, const Node* t) { return e.first < t; });
  }
  Entry* find(const Node* target) const {
    auto it = lookup(target);
    return it != byTarget.end() && it->first == target ? it->second : nullptr;
  }
  void forget(const Node* target, const Entry* entry) {
    auto it = lookup(target);
    if (it != byTarget.end() && it->first == target && (!entry || it->second == entry)) byTarget.erase(it);
  }
  Entry* entryFor(Node* target) {
    if (Entry* entry = find(target)) return entry;
    if (spareEntries.empty()) {
      entries.push_back(std::make_unique<Entry>());
      entries.back()->slots.reserve(kSlotRoom);
    } else {
      // The roomiest: a node that runs many actions at once (the board) mostly comes back to its own.
      auto roomiest = std::max_element(spareEntries.begin(), spareEntries.end(), [](const auto& l, const auto& r) {
        return l->slots.capacity() < r->slots.capacity();
      });
      entries.push_back(std::move(*roomiest));
      spareEntries.erase(roomiest);
    }
    Entry* entry = entries.back().get();
    entry->target = target;
    byTarget.insert(lookup(target), {target, entry});
    return entry;
  }

  // Takes the actions of the entry that `match` accepts out of their slots onto `taken`; returns where they
  // start there. The caller finishes them.
  template <class Match>
  size_t takeFrom(Entry* entry, Match match, bool firstOnly) {
    const size_t base = taken.size();
    for (Slot& slot : entry->slots) {
      if (!slot.action || !match(slot.action)) continue;
      taken.push_back(std::exchange(slot.action, nullptr));
      if (firstOnly) break;
    }
    return base;
  }

  // Compacts, then stops and releases what was taken from `base` on.
  void finishTaken(size_t base) {
    compact();
    const size_t end = taken.size();
    for (size_t i = base; i < end; ++i) taken[i]->stop();
    for (size_t i = base; i < end; ++i) taken[i]->release();
    taken.resize(base);
  }

  // Drops empty slots and entries; only between updates, when nobody is walking them.
  void compact() {
    if (updating) return;
    for (auto& entry : entries)
      std::erase_if(entry->slots, [](const Slot& s) { return s.action == nullptr; });
    for (size_t i = 0; i < entries.size();) {
      if (!entries[i]->slots.empty()) {
        ++i;
        continue;
      }
      forget(entries[i]->target, entries[i].get());
      entries[i]->target = nullptr;
      spareEntries.push_back(std::move(entries[i]));
      entries.erase(entries.begin() + std::ptrdiff_t(i));
    }
  }

  void stepTarget(Entry* entry, float dt);
};

ActionManager::ActionManager() : impl_(new Impl) {}

// Targets may already be gone at this point, so nothing is stopped: the actions are only released.
ActionManager::~ActionManager() {
  std::vector<Action*> all;
  for (auto& entry : impl_->entries)
    for (Slot& slot : entry->slots)
      if (slot.action) all.push_back(slot.action);
  impl_->entries.clear();
  impl_->byTarget.clear();
  impl_->spareEntries.clear();
  for (Action* action : all) action->release();
  delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log("ActionManager::addAction: %s", action ? "null target" : "null action");
    return;
  }
  if (action->getTarget()) {
    log("ActionManager::addAction: action is already running; run a clone instead");
    return;
  }
  Entry* entry = impl_->entryFor(target);
  if (paused) impl_->paused.insert(target);
  action->retain();
  entry->slots.push_back({action, impl_->updating ? impl_->updateNumber : 0});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& entry : impl_->entries) {
    const size_t base = impl_->takeFrom(entry.get(), [action](Action* a) { return a == action; }, true);
    if (impl_->taken.size() > base) {
      impl_->finishTaken(base);
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* entry = impl_->find(target);
  if (!entry || tag == Action::INVALID_TAG) return;
  impl_->finishTaken(impl_->takeFrom(entry, [tag](Action* a) { return a->getTag() == tag; }, true));
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Entry* entry = impl_->find(target);
  if (!entry || tag == Action::INVALID_TAG) return;
  impl_->finishTaken(impl_->takeFrom(entry, [tag](Action* a) { return a->getTag() == tag; }, false));
}

// The target also forgets that it was paused, as the scheduler does: this runs when a node is cleaned up
// or destroyed, and a later node at the same address must not start out paused.
void ActionManager::removeAllActionsFromTarget(Node* target) {
  impl_->paused.erase(target);
  Entry* entry = impl_->find(target);
  if (!entry) return;
  impl_->forget(target, nullptr);  // a new action for this target gets a fresh entry
  impl_->finishTaken(impl_->takeFrom(entry, [](Action*) { return true; }, false));
}

void ActionManager::removeAllActions() {
  const size_t base = impl_->taken.size();
  for (auto& entry : impl_->entries)
    for (Slot& slot : entry->slots)
      if (slot.action) impl_->taken.push_back(std::exchange(slot.action, nullptr));
  impl_->byTarget.clear();
  impl_->paused.clear();
  impl_->finishTaken(base);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (tag == Action::INVALID_TAG) return nullptr;
  Entry* entry = impl_->find(target);
  if (!entry) return nullptr;
  for (const Slot& slot : entry->slots)
    if (slot.action && slot.action->getTag() == tag) return slot.action;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Entry* entry = impl_->find(target);
  if (!entry) return 0;
  return size_t(std::count_if(entry->slots.begin(), entry->slots.end(),
                              [](const Slot& s) { return s.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  if (target) impl_->paused.insert(target);
}

void ActionManager::resumeTarget(Node* target) { impl_->paused.erase(target); }

void ActionManager::update(float dt) {
  if (impl_->updating) {
    log("ActionManager::update: called from inside an action step, ignored");
    return;
  }
  impl_->updating = true;
  ++impl_->updateNumber;
  // Indexes, not iterators: steps may append entries and slots. Entries are never erased meanwhile.
  for (size_t i = 0; i < impl_->entries.size(); ++i) {
    Entry* entry = impl_->entries[i].get();
    if (entry->hasActions() && !impl_->paused.contains(entry->target)) impl_->stepTarget(entry, dt);
  }
  impl_->updating = false;
  impl_->compact();
}

// The target and the action are held while it steps: a step may remove the target from the tree (and so
// release it) or remove the very action that is stepping.
void ActionManager::Impl::stepTarget(Entry* entry, float dt) {
  RefPtr<Node> holdTarget(entry->target);
  for (size_t j = 0; j < entry->slots.size(); ++j) {
    Action* action = entry->slots[j].action;
    if (!action || entry->slots[j].bornInUpdate == updateNumber) continue;
    if (paused.contains(entry->target)) return;  // paused by an earlier action's call-back
    RefPtr<Action> holdAction(action);
    action->step(dt);
    if (entry->slots[j].action != action || !action->isDone()) continue;  // removed meanwhile, or going on
    entry->slots[j].action = nullptr;
    action->stop();
    action->release();
  }
}

}  // namespace eng
