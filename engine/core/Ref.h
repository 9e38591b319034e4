// Reference counting for engine objects: retain/release, autorelease into a pool drained once per frame.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace eng {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  // Deletes the object when the count reaches zero.
  void release();
  // Hands one reference to the current autorelease pool; it is released when the pool drains.
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }

  // Engine objects come from per-size free lists: a move creates and frees the same nodes and actions by the
  // dozen, and handing back a block it freed a moment ago costs no trip to the heap (RefMemory.cpp).
  static void* operator new(size_t bytes);
  static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
  static void operator delete(void* block, size_t bytes) noexcept;

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  unsigned referenceCount_ = 1;
};

// Objects autoreleased since the last drain. The Director drains it at the end of every frame.
class AutoreleasePool {
 public:
  AutoreleasePool();
  static AutoreleasePool& shared();
  void add(Ref* object);
  void drain();
  size_t size() const { return objects_.size(); }
  bool contains(const Ref* object) const;

 private:
  static constexpr size_t kRoom = 1024;
  std::vector<Ref*> objects_;
  std::vector<Ref*> drainingObjects_;  // what the drain under way releases
  bool draining_ = false;
};

// The body of every static create(...): construct, run init(args...), autorelease; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (object && object->init(std::forward<Args>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// A holder that keeps one reference for as long as it holds the object.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }  // NOLINT: implicit on purpose
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~RefPtr() { if (object_) object_->release(); }
  RefPtr& operator=(RefPtr other) noexcept { std::swap(object_, other.object_); return *this; }
  void reset(T* object = nullptr) { *this = RefPtr(object); }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const RefPtr& other) const { return object_ == other.object_; }

 private:
  T* object_ = nullptr;
};

}  // namespace eng
