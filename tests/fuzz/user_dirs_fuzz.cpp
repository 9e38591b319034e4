// libFuzzer target for user-dirs.dirs as the desktop leaves it in the player's config folder: no input may
// crash or hang. What it names is an absolute folder other than the home folder itself, or nothing; read from
// the file it is what the text gives.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "host/toolkit/PictureFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const std::string text(fuzz::asText(data, size));
  const std::filesystem::path home = "/home/ana";
  const std::filesystem::path named = host::toolkit::picturesFolderFromUserDirsText(text, home);
  if (!named.empty() && !named.is_absolute()) fuzz::fail("a relative pictures folder");
  if (!named.empty() && named.lexically_normal() == home.lexically_normal()) fuzz::fail("the home folder itself");
  const std::filesystem::path file = fuzz::aloneInFolder("userdirs", "user-dirs.dirs", text);
  const std::filesystem::path fromFile = host::toolkit::picturesFolderFromUserDirs(file, home);
  if (fromFile != named && size <= 64 * 1024) fuzz::fail("the file and its text name different folders");
  if (size > 64 * 1024 && !fromFile.empty()) fuzz::fail("a file over the size cap was read");
  return 0;
}
