// libFuzzer target for the automation interface's command lines, on the engine with no game on screen: each
// line of the input is one command. Every line gets exactly one reply, one line of JSON, an object whose
// "ok" is true or false, with an "error" text when false; no line may crash or hang the session.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "host/automation/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  fuzz::freshScene();
  int steps = 0;
  host::automation::SessionHooks hooks;
  // `advance` and `until` may ask for an hour of frames: a second of them is as good a test of the reply.
  hooks.beforeStep = [&steps] {
    if (++steps > 60) eng::Director::shared().end();
  };
  hooks.screenshot = [](const std::string&) { return false; };
  host::automation::Session session(hooks);
  std::istringstream lines{std::string(fuzz::asText(data, size))};
  for (std::string line; std::getline(lines, line) && !session.finished();) {
    const std::string reply = session.answer(line);
    if (reply.find('\n') != std::string::npos) fuzz::fail("a reply of more than one line");
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) fuzz::fail("a reply that is not a JSON object");
    if (!parsed.contains("ok") || !parsed["ok"].is_boolean()) fuzz::fail("a reply without a true or false \"ok\"");
    if (parsed["ok"] == false && (!parsed.contains("error") || !parsed["error"].is_string()))
      fuzz::fail("a failure without an error text");
  }
  fuzz::endDrawing();
  return 0;
}
