// The list of asset tasks and the small worker pool that runs them; each task writes disjoint files.
#include "core/Generator.h"

#include "art/Families.h"
#include "core/Log.h"
#include "core/Output.h"
#include "core/Sheet.h"
#include "fonts/BitmapFont.h"
#include "audio/Sounds.h"
#include "data/Armature.h"
#include "data/Languages.h"
#include "data/Particles.h"
#include "data/Shaders.h"
#include "data/Strings.h"
#include "fonts/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace assetgen {
namespace {

// Describes the whole output as a list of named, independent tasks and runs them on several
// threads that share one Output. A task reports success as a bool, and runTasks turns the failures
// into a list of names, so one failed asset does not stop the others. generateAssets ties the two
// together and finishes the output; the icons skip the list and are written directly.
AssetTask sheetTask(const std::string& name, std::vector<void (*)(Sheet&)> families) {
  // The captures are copies because the task runs after this function has returned. The sheet is
  // created inside the task, so it exists only while that task runs.
  return {"sheet " + name, [name, families](Output& out) {
            Sheet sheet(name);
            for (auto family : families) family(sheet);
            return sheet.write(out);
          }};
}

}  // namespace

std::vector<AssetTask> allAssetTasks() {
  std::vector<AssetTask> tasks;
  tasks.push_back(sheetTask("game", {addBlockFrames, addGameScreenFrames, addPowerFrames, addFxFrames}));
  // Every language gets a sheet of the same name in its own folder, so these tasks do not
  // overwrite each other.
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string folder = kLanguageFolders[language];
    tasks.push_back({"sheet languageEn " + folder, [language, folder](Output& out) {
                       Sheet sheet("languageEn", folder);
                       addTextFrames(sheet, language);
                       return sheet.write(out);
                     }});
  }
  // The home screen, the result screen and the dialogs share one page, so a screen switches textures only
  // for its texts; the sheets named after those screens are still written (the game loads all seven), empty.
  tasks.push_back(sheetTask("common", {addCommonFrames, addHomeFrames, addResultFrames, addGameOverFrames}));
  tasks.push_back(sheetTask("gameover", {}));
  tasks.push_back(sheetTask("main", {}));
  tasks.push_back(sheetTask("result", {}));
  tasks.push_back(sheetTask("reward", {addRewardFrames}));
  tasks.push_back({"loading images", writeLoadingImages});
  tasks.push_back({"board image", writeBoardImage});
  tasks.push_back({"promotion images", writePromotionImages});
  tasks.push_back({"exit texts", writeExitTexts});
  // The recipes live in a temporary vector that is gone after the loop, so each task has to hold
  // its own copy; the sounds below need the same.
  for (const FontRecipe& recipe : fontRecipes())
    tasks.push_back({"font " + recipe.name, [recipe](Output& out) { return writeBitmapFont(out, recipe); }});
  tasks.push_back({"particles", writeParticles});
  tasks.push_back({"armature", writeArmature});
  tasks.push_back({"shaders", writeShaders});
  tasks.push_back({"strings", writeStrings});
  tasks.push_back({"toolkit font", writeToolkitFont});
  for (const SoundRecipe& recipe : soundRecipes())
    tasks.push_back({"sound " + recipe.name, [recipe](Output& out) { return writeSound(out, recipe); }});
  return tasks;
}

std::vector<std::string> runTasks(const std::vector<AssetTask>& tasks, Output& out, unsigned threads) {
  // 0 asks for one thread per hardware thread; hardware_concurrency may itself return 0 when it
  // cannot tell, hence the minimum of 1.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(tasks.size()));
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> failed;
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker, so a thread with short tasks
    // simply takes more of them.
    for (size_t i = next++; i < tasks.size(); i = next++) {
      if (!tasks[i].run(out)) {
        std::lock_guard<std::mutex> lock(mutex);
        failed.push_back(tasks[i].name);
      }
    }
  };
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works as well: with four threads, three are
  // started here.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // The workers use this function's locals by reference, so all must have ended before failed is
  // read or the function returns.
  for (auto& t : pool) t.join();
  // Failures arrive in whatever order the threads finish; sorting makes the report repeatable.
  std::sort(failed.begin(), failed.end());
  return failed;
}

bool generateAssets(const std::filesystem::path& root, uint32_t key, unsigned threads) {
  FcInit();  // once, before any worker asks fontconfig
  Output out(root, key);
  const std::vector<std::string> failed = runTasks(allAssetTasks(), out, threads);
  for (const std::string& name : failed) logLine("failed: %s", name.c_str());
  // finish stands first so that it runs even when tasks have failed.
  return out.finish() && failed.empty();
}

bool generateIcons(const std::filesystem::path& root) {
  Output out(root, 0);  // the key only scrambles, and icons are written as they are
  // The result is kept in a variable so that finish still runs after a failed icon.
  const bool drawn = writeAppIcons(out);
  return out.finish() && drawn;
}

// Base 0 lets the prefix choose the notation: "16" and "0x10" both give 16, while "010" is octal
// and gives 8.
std::optional<uint32_t> parseAssetKey(const std::string& text) {
  // strtoull would accept a leading minus and wrap the value round instead of failing.
  if (text.empty() || text[0] == '-') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  // Refuses overflow, text without digits, trailing characters as in "12z", and values that do not
  // fit in 32 bits. errno is cleared beforehand because strtoull leaves it alone on success.
  if (errno != 0 || end == text.c_str() || *end != '\0' || value > 0xffffffffull) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace assetgen
