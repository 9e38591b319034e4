// libFuzzer target for the toolkit's string table (strMap.xml): any file must load without crashing, and
// every key then resolves to a text (its own when the table lacks it), so no label is ever left without one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "game/guilib/Classes/gui/CStrinCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  CStrinCfg::setStringFile(fuzz::writeScratchFile("strMap.xml", fuzz::asText(data, size)));
  CStrinCfg::purgeInstance();
  CStrinCfg* table = CStrinCfg::getInstance();
  for (const char* key : {"saveTip", "saveFaild", "", "missing key"}) {
    const char* text = table->getLocalString(key);
    if (!text) fuzz::fail("a key resolved to no text");
    if (table->size() == 0 && std::strcmp(text, key) != 0) fuzz::fail("an empty table changed a key's text");
  }
  if (std::strcmp((*table)[nullptr], "") != 0) fuzz::fail("a null key gave text");
  CStrinCfg::purgeInstance();
  return 0;
}
