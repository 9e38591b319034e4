// The host toolkit as the game sees it: static methods registered by class path, name and signature, looked up
// at each call. On a phone this would be the Java bridge; the desktop host fills it with C++ implementations.
// A method registered under another signature is a different method: looking it up finds nothing.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace hostclass {
inline constexpr const char* kFunctionLibrary = "cn/orbwick/toolkit/FunctionLibrary";
inline constexpr const char* kRewardedAdsLibrary = "cn/orbwick/toolkit/RewardedAdsLibrary";
inline constexpr const char* kGameServiceLibrary = "cn/orbwick/toolkit/GameServiceLibrary";
inline constexpr const char* kSocialShareLibrary = "cn/orbwick/toolkit/SocialShareLibrary";
}  // namespace hostclass

namespace hostdetail {

template <class T> constexpr std::string_view typeCode();
template <> constexpr std::string_view typeCode<void>() { return "V"; }
template <> constexpr std::string_view typeCode<bool>() { return "Z"; }
template <> constexpr std::string_view typeCode<int>() { return "I"; }
template <> constexpr std::string_view typeCode<float>() { return "F"; }
template <> constexpr std::string_view typeCode<std::string>() { return "Ljava/lang/String;"; }

template <class F> struct MethodTraits;
template <class R, class... A>
struct MethodTraits<R(A...)> {
  using Return = R;
  // What a call yields when the method was found: its value, or monostate for a void method.
  using Result = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  static std::string signature() {
    std::string text = "(";
    ((text += typeCode<std::decay_t<A>>()), ...);
    return text + ")" + std::string(typeCode<R>());
  }
};

inline std::string argumentText(const std::string& value) { return value; }
inline std::string argumentText(const char* value) { return value ? value : ""; }
inline std::string argumentText(bool value) { return value ? "true" : "false"; }
inline std::string argumentText(int value) { return std::to_string(value); }
std::string argumentText(float value);

}  // namespace hostdetail

class HostRegistry {
 public:
  using Text = const std::string&;
  // The signature families the host classes use; a callable of any other shape cannot be registered.
  using Method = std::variant<std::function<void()>, std::function<bool()>, std::function<int()>,
                              std::function<float()>, std::function<std::string()>, std::function<void(bool)>,
                              std::function<void(int)>, std::function<void(Text)>, std::function<void(Text, int)>,
                              std::function<void(Text, Text)>, std::function<void(Text, Text, Text)>,
                              std::function<void(Text, Text, Text, Text)>, std::function<bool(Text, Text)>,
                              std::function<std::string(Text)>>;

  // One call that found its method, with its arguments as text.
  struct Call {
    std::string classPath;
    std::string name;
    std::string signature;
    std::vector<std::string> args;
  };

  static HostRegistry& shared();

  // The signature of a callable type, e.g. void(int) -> "(I)V".
  template <class F>
  static std::string signatureOf() { return hostdetail::MethodTraits<F>::signature(); }

  // Registers (or replaces) the method of that class path and name under F's signature. An empty function
  // removes it.
  template <class F>
  void add(const std::string& classPath, const std::string& name, std::function<F> method) {
    const std::string signature = signatureOf<F>();
    if (!method) {
      remove(classPath, name, signature);
      return;
    }
    store(classPath, name, signature, Method(std::move(method)));
  }
  void remove(const std::string& classPath, const std::string& name, const std::string& signature);
  bool contains(const std::string& classPath, const std::string& name, const std::string& signature) const;
  // Drops every method and the call log (tests; the host before it registers again).
  void clear();

  // Looks the method up now and calls it. Empty when it is not registered under F's signature, or when it
  // failed with an exception (logged): the caller then skips the call with its default.
  template <class F, class... A>
  std::optional<typename hostdetail::MethodTraits<F>::Result> call(const std::string& classPath,
                                                                   const std::string& name, const A&... args) {
    using Traits = hostdetail::MethodTraits<F>;
    const std::string signature = Traits::signature();
    std::function<F> method = find<F>(classPath, name, signature);
    if (!method) return std::nullopt;
    record({classPath, name, signature, {hostdetail::argumentText(args)...}});
    try {
      if constexpr (std::is_void_v<typename Traits::Return>) {
        method(args...);
        return std::monostate{};
      } else {
        return method(args...);
      }
    } catch (const std::exception& error) {
      reportFailure(classPath, name, error.what());
    } catch (...) {
      reportFailure(classPath, name, "unknown exception");
    }
    return std::nullopt;
  }

  // The calls made since the last clear, oldest first (the most recent kKeptCalls are kept).
  static constexpr size_t kKeptCalls = 1000;
  std::vector<Call> calls() const;
  std::vector<Call> callsNamed(const std::string& name) const;
  void clearCalls();

 private:
  using Key = std::tuple<std::string, std::string, std::string>;

  template <class F>
  std::function<F> find(const std::string& classPath, const std::string& name, const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods_.find(Key(classPath, name, signature));
    if (it == methods_.end()) return {};
    const auto* method = std::get_if<std::function<F>>(&it->second);
    return method ? *method : std::function<F>();
  }
  void store(const std::string& classPath, const std::string& name, const std::string& signature, Method method);
  void record(Call call);
  static void reportFailure(const std::string& classPath, const std::string& name, const char* what);

  // Calls copy the method out and run it unlocked, so a host method may call the registry itself.
  mutable std::mutex mutex_;
  std::map<Key, Method> methods_;
  std::deque<Call> calls_;
};
