// The registry behind CJavaHelper: the method table and the log of calls made.
#include "game/platform/HostRegistry.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace hostdetail {

// Used for the call log only; the host method itself receives the full float. %g keeps six
// significant digits, so 0.5 becomes "0.5" and 1234567 becomes "1.23457e+06", which fits the
// buffer easily.
std::string argumentText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace hostdetail

HostRegistry& HostRegistry::shared() {
  // The language makes the first use of a local static safe even when several threads arrive
  // together.
  static HostRegistry registry;
  return registry;
}

void HostRegistry::store(const std::string& classPath, const std::string& name, const std::string& signature,
                         Method method) {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_.insert_or_assign(Key(classPath, name, signature), std::move(method));
}

void HostRegistry::remove(const std::string& classPath, const std::string& name, const std::string& signature) {
  std::lock_guard<std::mutex> lock(mutex_);
  methods_.erase(Key(classPath, name, signature));
}

bool HostRegistry::contains(const std::string& classPath, const std::string& name,
                            const std::string& signature) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return methods_.count(Key(classPath, name, signature)) > 0;
}

void HostRegistry::clear() {
  // Declared outside the inner block so that it outlives the lock.
  std::map<Key, Method> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(methods_);
    calls_.clear();
  }
  // Destroyed unlocked: a method's captures may call back into the registry as they go.
}

// Runs after the lookup succeeded and before the method is called, so a call that then throws is
// in the log too, while a missing method is not. The 1001st entry pushes out the oldest.
void HostRegistry::record(Call call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(std::move(call));
  if (calls_.size() > kKeptCalls) calls_.pop_front();
}

std::vector<HostRegistry::Call> HostRegistry::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {calls_.begin(), calls_.end()};
}

// Matches the name alone, so calls to methods of the same name in different classes come back
// mixed, oldest first.
std::vector<HostRegistry::Call> HostRegistry::callsNamed(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Call> named;
  for (const Call& call : calls_) {
    if (call.name == name) named.push_back(call);
  }
  return named;
}

void HostRegistry::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

void HostRegistry::reportFailure(const std::string& classPath, const std::string& name, const char* what) {
  eng::log("host method %s.%s failed: %s", classPath.c_str(), name.c_str(), what);
}
