// libFuzzer target for opening a damaged settings store: the input is settings.db as found in the data
// folder (mutations of real database files). Opening must never crash or hang; a file moved aside keeps the
// input's bytes exactly; a store that says it saves must save: a value written is read back after a reopen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/SettingsStore.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const std::string input(fuzz::asText(data, size));
  const std::filesystem::path file = fuzz::aloneInFolder("store", "settings.db", input);
  const std::filesystem::path folder = file.parent_path();

  bool persistent = false;
  {
    eng::SettingsStore store(file);
    persistent = store.isPersistent();
    store.getInt("bestScoreNum", 0);
    store.getString("cellInfo", "");
    store.setInt("fuzz_written", 7);
  }
  size_t aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos ||
        name.find("-shm") != std::string::npos)
      continue;
    ++aside;
    if (readAll(entry.path()) != input) fuzz::fail("the file moved aside is not the file that was found");
  }
  if (aside > 1) fuzz::fail("one damaged file was moved aside more than once");
  if (persistent && eng::SettingsStore(file).getInt("fuzz_written", 0) != 7)
    fuzz::fail("a store that saves lost a write");
  return 0;
}
