// The texture cache: one texture per full path, loaded through the backend's loader.
#include "engine/core/TextureCache.h"

#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"

namespace eng {

// Loads images through the installed loader and keeps each under its full path, so different names
// for one file share a texture. Both addImage and the asynchronous path resolve the name, look in
// the map, and load only on a miss. The map holds one reference for each entry until it is
// removed; callers get plain pointers.
TextureCache& TextureCache::shared() {
  static TextureCache cache;
  return cache;
}

void TextureCache::setLoader(Loader loader, AsyncLoader asyncLoader) {
  loader_ = std::move(loader);
  asyncLoader_ = std::move(asyncLoader);
}

// Without a loader (headless) there is nothing to decode with: null, quietly, since that is the
// normal case there and not a fault of the asset.
Texture2D* TextureCache::addImage(const std::string& path) {
  if (path.empty() || !loader_) return nullptr;
  std::string fullPath = FileLoader::shared().fullPathFor(path);
  if (fullPath.empty()) {
    log("TextureCache: image '%s' not found", path.c_str());
    return nullptr;
  }
  if (Texture2D* cached = getTextureForKey(fullPath)) return cached;
  Texture2D* texture = loader_(fullPath);
  if (!texture) {
    log("TextureCache: could not load image '%s'", fullPath.c_str());
    return nullptr;
  }
  // The loader's texture is autoreleased, so the cache needs a reference of its own to keep it.
  texture->retain();
  textures_[fullPath] = texture;
  return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> done) {
  if (!done) done = [](Texture2D*) {};
  std::string fullPath = asyncLoader_ ? FileLoader::shared().fullPathFor(path) : std::string();
  // Three cases need no background load: no async loader, a file not found, or a texture already
  // cached. They are queued for the main thread, where addImage gives the result and does any
  // logging.
  if (!asyncLoader_ || fullPath.empty() || getTextureForKey(fullPath)) {
    Director::shared().performOnMainThread([path, done] { done(TextureCache::shared().addImage(path)); });
    return;
  }
  // Loads in progress are not recorded, so two requests for one file may both decode it. Whichever
  // finishes second takes the cached texture. The callback runs on the main thread, so the map
  // needs no lock here.
  asyncLoader_(fullPath, [this, fullPath, done](Texture2D* texture) {
    if (!texture) {
      log("TextureCache: could not load image '%s'", fullPath.c_str());
    } else if (Texture2D* cached = getTextureForKey(fullPath)) {
      texture = cached;  // a load of the same file finished first
    } else {
      texture->retain();
      textures_[fullPath] = texture;
    }
    // Runs after a failed load too, with null.
    done(texture);
  });
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  auto it = textures_.find(path);
  // A full path is found at once, without asking the file loader.
  if (it != textures_.end()) return it->second;
  std::string fullPath = FileLoader::shared().fullPathFor(path);
  // An unchanged path would only repeat the search that just failed.
  if (fullPath.empty() || fullPath == path) return nullptr;
  it = textures_.find(fullPath);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& path) {
  auto it = textures_.find(path);
  // An unresolved name gives an empty path, which matches nothing because empty keys are never
  // stored.
  if (it == textures_.end()) it = textures_.find(FileLoader::shared().fullPathFor(path));
  if (it == textures_.end()) return;
  Texture2D* texture = it->second;
  // The entry goes before the release, which may destroy the texture.
  textures_.erase(it);
  texture->release();
}

void TextureCache::removeAllTextures() {
  std::map<std::string, Texture2D*> textures;
  textures.swap(textures_);
  for (auto& entry : textures) entry.second->release();
}

TextureCache::~TextureCache() { removeAllTextures(); }

}  // namespace eng
