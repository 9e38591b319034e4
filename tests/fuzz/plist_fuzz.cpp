// libFuzzer target for the property-list parser: it must never crash, and whatever it accepts must
// survive write() and a second parse unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    eng::setLogToStderr(false);
    eng::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  auto parsed = eng::plist::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  std::string written = eng::plist::write(*parsed);
  auto again = eng::plist::parse(written);
  if (!again || !(*again == *parsed) || eng::plist::write(*again) != written) std::abort();
  return 0;
}
