// The toolkit's string table: key -> text, read once from an XML file ("config/strMap.xml" unless changed
// before first use). A key the table lacks is its own text, so a missing or broken file never hides a label.
#pragma once

#include <map>
#include <string>

#include "game/platform/CSingleton.h"

class CStrinCfg : public CSingleton<CStrinCfg> {
 public:
  // The text for key, or key itself when the table has none. The pointer stays valid while the table
  // lives (or, for an unknown key, while the caller's key does). A null key gives "".
  const char* operator[](const char* key) const;
  const char* getLocalString(const char* key) const { return (*this)[key]; }
  size_t size() const { return table.size(); }

  // Takes effect only before the first lookup: the table is read once.
  static void setStringFile(const std::string& path) { m_strFile = path; }
  static const std::string& getStringFile() { return m_strFile; }

  // Drops the table so the next getInstance() reads the file again (tests, or a changed asset folder).
  static void purgeInstance();

 private:
  friend class CSingleton<CStrinCfg>;
  CStrinCfg();
  void load(const std::string& path);

  std::map<std::string, std::string> table;
  static inline std::string m_strFile = "config/strMap.xml";
};

// CSingleton<CStrinCfg>::getInstance()->getLocalString(key).
const char* getLocalString(const char* key);
