// Nodes the game makes by the dozen and throws away (bursts, blocks, pop-up texts), kept to be taken again.
// One is free once only the pool holds it and it has left the tree: whoever used it let go and its frame's
// autorelease has been drained. Main thread only, as nodes are.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

template <class T>
class ReusePool {
 public:
  // A free one that `fits`, reset as a new one is (resetForReuse) and handed over autoreleased as create()
  // hands a new one; null when there is none.
  template <class Fits>
  T* takeFree(Fits fits) {
    for (size_t n = 0; n < held_.size(); ++n) {
      const size_t i = (cursor_ + n) % held_.size();
      T* item = held_[i].get();
      if (item->getReferenceCount() != 1 || item->getParent() || !fits(*item)) continue;
      cursor_ = i + 1;  // finished ones come back roughly in the order they were taken
      item->resetForReuse();
      item->retain();
      item->autorelease();
      return item;
    }
    return nullptr;
  }
  T* takeFree() {
    return takeFree([](const T&) { return true; });
  }
  // Keeps `made` (which may be null) for later; returns it.
  T* keep(T* made) {
    if (made) held_.emplace_back(made);
    return made;
  }
  size_t size() const { return held_.size(); }
  template <class F>
  void forEach(F&& f) {
    for (RefPtr<T>& item : held_) f(*item);
  }

 private:
  std::vector<RefPtr<T>> held_;
  size_t cursor_ = 0;  // where the last free one was found
};

}  // namespace eng
