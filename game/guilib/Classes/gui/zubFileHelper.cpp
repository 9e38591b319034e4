// Search paths and node screenshots.
#include "game/guilib/Classes/gui/zubFileHelper.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Actions.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Node.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/RenderTexture.h"
#include "game/guilib/Classes/gui/CStrinCfg.h"
#include "game/guilib/Classes/gui/zubEffectHelper.h"
#include "game/platform/CPlatformDelegate.h"

namespace {

// Draws a node into an offscreen image, writes it as a picture and drops the one saved before.
// Both public save functions end in saveNode(), which renders, settles the name and has the writer
// call afterSaved() with the full path. afterSaved() deals with the earlier picture, records the
// new one in the settings store, then runs the callback and the optional gallery copy.
constexpr const char* kPreviousImageKey = "preSaveImageFile";

std::string timeStampedName() {
  std::tm now = zub_GetTimeInfo();
  char name[96];
  // Fields aren't padded: 5 March at 09:07:03 ends in _2_5_9_7_3.png. Two saves within one second
  // get the same name.
  std::snprintf(name, sizeof name, "%d_%d_%d_%d_%d_%d.png", now.tm_year + 1900, now.tm_mon, now.tm_mday,
                now.tm_hour, now.tm_min, now.tm_sec);
  return name;
}

// The recorded path comes from the settings store, so it is only trusted inside the writable directory:
// a store edited by hand can never make the game delete files elsewhere.
void deletePreviousImage(const std::string& newPath) {
  const std::string previous = eng::SettingsStore::shared().getString(kPreviousImageKey, "");
  // An equal path means the new picture has overwritten the old one, so deleting it would lose the
  // new.
  if (previous.empty() || previous == newPath) return;
  std::string folderText = eng::FileLoader::shared().writableDirectory();
  while (folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
  std::error_code folderError, fileError;
  // Links and .. parts are resolved first, so the comparison sees where each path really leads.
  const std::filesystem::path folder = std::filesystem::weakly_canonical(folderText, folderError);
  const std::filesystem::path file = std::filesystem::weakly_canonical(previous, fileError);
  const std::filesystem::path inside = file.lexically_relative(folder);
  // With the folder /data/files, /data/files/a.png gives a.png and passes, while /data/b.png gives
  // ../b.png and is refused; a lone dot is the folder itself.
  if (folderError || fileError || inside.empty() || inside == "." || *inside.begin() == "..") {
    eng::log("zub_SaveToFile: recorded picture '%s' is outside the data folder; not deleted", previous.c_str());
    return;
  }
  std::error_code error;
  std::filesystem::remove(file, error);
}

void afterSaved(const std::string& fullPath, eng::CallFunc* callback, bool copyToGallery, bool showTip) {
  // Must come before the new path is stored, as it reads the old one from the same key.
  deletePreviousImage(fullPath);
  eng::SettingsStore::shared().setString(kPreviousImageKey, fullPath);
  if (callback) callback->execute();
  if (!copyToGallery) return;
  const std::string fileName = fullPath.substr(fullPath.rfind('/') + 1);
  const bool copied = CPlatformDelegate::getInstance()->doCopyPictureToPhoto(fullPath, fileName);
  if (showTip) eng::messageBox(getLocalString(copied ? "saveTip" : "saveFaild"), "");
}

bool saveNode(eng::Node* node, eng::CallFunc* callback, std::string name, bool copyToGallery, bool showTip) {
  if (!node) {
    eng::log("zub_SaveToFile: no node to save");
    return false;
  }
  const eng::Size& size = node->getContentSize();
  eng::RefPtr<eng::RenderTexture> target(
      eng::RenderTexture::create(int(std::ceil(size.width)), int(std::ceil(size.height))));
  if (!target) return false;  // the render target has logged
  if (target->begin()) {
    target->drawNodeContent(node);
    target->end();
  }
  if (name.empty()) name = timeStampedName();
  eng::RefPtr<eng::CallFunc> keep(callback);
  // The lambda uses locals by reference, so it has to run before saveToFile() returns.
  return target->saveToFile(name, [&](eng::RenderTexture*, const std::string& fullPath) {
    afterSaved(fullPath, keep.get(), copyToGallery, showTip);
  });
}

}  // namespace

void zub_SetFirstSearchPath(const std::string& path) { eng::FileLoader::shared().addSearchPath(path, true); }

bool zub_SaveToFile(eng::Node* node, eng::CallFunc* callback, const std::string& name, bool copyToGallery,
                    bool showTip) {
  return saveNode(node, callback, name, copyToGallery, showTip);
}

bool zub_SaveToFile(eng::Node* node, const std::string& name, bool copyToGallery, bool showTip,
                    const std::string& prefix) {
  // The empty name is filled in here, since a prefix alone would no longer count as empty in
  // saveNode().
  return saveNode(node, nullptr, prefix + (name.empty() ? timeStampedName() : name), copyToGallery, showTip);
}
