// A set of addresses kept as one sorted vector. Looking up is a binary search, and once the vector has held
// its most entries, adding and removing allocate nothing: a screen that leaves pauses every one of its nodes
// in one frame, and a node-based set would allocate once for each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace eng {

// Room for the nodes of a large screen, so even the first change of screen pauses its nodes without allocating.
constexpr size_t kPausedTargetsKept = 1024;

template <class T>
class PointerSet {
 public:
  explicit PointerSet(size_t reserved = 0) { items_.reserve(reserved); }

  void insert(T* item) {
    auto at = std::lower_bound(items_.begin(), items_.end(), item, std::less<T*>());
    if (at == items_.end() || *at != item) items_.insert(at, item);
  }
  void erase(T* item) {
    auto at = std::lower_bound(items_.begin(), items_.end(), item, std::less<T*>());
    if (at != items_.end() && *at == item) items_.erase(at);
  }
  size_t count(T* item) const {
    return std::binary_search(items_.begin(), items_.end(), item, std::less<T*>()) ? 1 : 0;
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

 private:
  std::vector<T*> items_;
};

}  // namespace eng
