// One lazily created, process-wide instance of T, reached by CSingleton<T>::getInstance(). Created without
// locking: first use must come from the main thread. The instance is destroyed at process exit.
#pragma once

#include <memory>

template <class T>
class CSingleton {
 public:
  static T* getInstance() {
    if (!instance_) {
      holder_.reset(new T());
      instance_ = holder_.get();
    }
    return instance_;
  }

 protected:
  // A class that derives from CSingleton<T> calls this from its destructor, so a destroyed instance is
  // never handed out again.
  static void forgetInstance() { instance_ = nullptr; }

 private:
  static inline T* instance_ = nullptr;
  static inline std::unique_ptr<T> holder_;
};
