// Reference counting and the per-frame autorelease pool. Main thread only.
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain on a destroyed object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release on a destroyed object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::shared().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::shared() {
  static AutoreleasePool pool;
  return pool;
}

// Room for the busiest frame from the start (a move makes a few hundred objects), so the lists do not grow
// in the middle of one.
AutoreleasePool::AutoreleasePool() {
  objects_.reserve(kRoom);
  drainingObjects_.reserve(kRoom);
}

void AutoreleasePool::add(Ref* object) {
  if (object) objects_.push_back(object);
}

// Objects autoreleased while draining (by destructors, say) wait for the next drain, so every
// autorelease() is answered by exactly one release().
void AutoreleasePool::drain() {
  if (draining_) return;
  draining_ = true;
  // The two lists trade storage, so neither is allocated anew each frame.
  drainingObjects_.swap(objects_);
  for (Ref* object : drainingObjects_) object->release();
  drainingObjects_.clear();
  draining_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
