// A set of pointers kept as one sorted vector. Nodes are paused and resumed every time they leave or join the
// tree, a whole screen's in one frame; a node-based set would allocate on each of those, this one only when it
// outgrows its storage. Lookups are binary searches.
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
    auto at = std::lower_bound(items_.begin(), items_.end(), item, std::less<const T*>());
    if (at == items_.end() || *at != item) items_.insert(at, item);
  }
  void erase(const T* item) {
    auto at = std::lower_bound(items_.begin(), items_.end(), item, std::less<const T*>());
    if (at != items_.end() && *at == item) items_.erase(at);
  }
  bool contains(const T* item) const {
    return std::binary_search(items_.begin(), items_.end(), item, std::less<const T*>());
  }
  size_t count(const T* item) const { return contains(item) ? 1 : 0; }
  void clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;
};

}  // namespace eng
