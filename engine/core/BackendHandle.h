// The render backend's object behind an engine resource (a texture, a shader program): its handle and the
// function that frees it, called when the handle is replaced by another or the resource goes away.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

class BackendHandle {
 public:
  using Deleter = std::function<void(uint32_t)>;

  BackendHandle() = default;
  ~BackendHandle() {
    if (deleter_ && handle_) deleter_(handle_);
  }
  BackendHandle(const BackendHandle&) = delete;  // one owner, or the object would be freed twice
  BackendHandle& operator=(const BackendHandle&) = delete;

  // Frees the object held so far unless it is the same one; the new deleter then takes over.
  void reset(uint32_t handle, Deleter deleter) {
    if (deleter_ && handle_ && handle_ != handle) deleter_(handle_);
    handle_ = handle;
    deleter_ = std::move(deleter);
  }
  uint32_t get() const { return handle_; }

 private:
  uint32_t handle_ = 0;
  Deleter deleter_;
};

}  // namespace eng
