// One promoted game as the promotion service lists it, plus where its icon lives on disk.
#pragma once

#include <string>

struct sGamesInfo {
  std::string sn;         // the game's serial, for the show and click reports; may be empty
  std::string name;       // display name in the device's language
  std::string storeUrl;   // store page, opened by the host (https only)
  std::string imageUrl;   // icon address on the promotion service
  std::string localPath;  // the icon file in the cache folder, once known
};
