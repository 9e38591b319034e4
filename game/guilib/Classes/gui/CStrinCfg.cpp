// Reading the string table. Format: <string><item key=".." value=".."/>...</string>; later items win.
#include "game/guilib/Classes/gui/CStrinCfg.h"

#include <tinyxml2.h>

#include <optional>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

// Loads the string table from XML as the singleton is built and answers lookups from it. load()
// stops at the first problem and leaves the table empty, so operator[] then hands keys back as
// their own texts; the free getLocalString() goes through the same lookup.
CStrinCfg::CStrinCfg() { load(m_strFile); }

void CStrinCfg::purgeInstance() {
  forgetInstance();
}

void CStrinCfg::load(const std::string& path) {
  if (!eng::FileLoader::shared().exists(path)) {
    eng::log("CStrinCfg: no string table '%s'; keys stand for their texts", path.c_str());
    return;
  }
  std::optional<std::string> text = eng::FileLoader::shared().readText(path);
  if (!text) return;  // the loader has logged
  tinyxml2::XMLDocument document;
  if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
    eng::log("CStrinCfg: string table '%s' is not valid XML (%s); keys stand for their texts", path.c_str(),
             document.ErrorStr());
    return;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root || std::string(root->Name()) != "string") {
    eng::log("CStrinCfg: string table '%s' has no <string> root; keys stand for their texts", path.c_str());
    return;
  }
  for (const tinyxml2::XMLElement* item = root->FirstChildElement("item"); item;
       item = item->NextSiblingElement("item")) {
    const char* key = item->Attribute("key");
    const char* value = item->Attribute("value");
    // A missing attribute counts as an empty string, and assigning by key lets a repeated key
    // overwrite: a=1 then a=2 leaves 2.
    table[key ? key : ""] = value ? value : "";
  }
}

const char* CStrinCfg::operator[](const char* key) const {
  // The map searches by std::string, which can't be built from a null pointer.
  if (!key) return "";
  auto it = table.find(key);
  return it == table.end() ? key : it->second.c_str();
}

const char* getLocalString(const char* key) { return CSingleton<CStrinCfg>::getInstance()->getLocalString(key); }
