// Textures by path. The render backend installs the loader that decodes and uploads; headless runs have none.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class Texture2D;

class TextureCache {
 public:
  // Returns a new texture from Texture2D::create (autoreleased), or null; the cache retains what it keeps.
  using Loader = std::function<Texture2D*(const std::string& fullPath)>;
  // Decodes off the main thread, uploads and calls back on it; null texture on failure.
  using AsyncLoader = std::function<void(const std::string& fullPath, std::function<void(Texture2D*)> done)>;

  static TextureCache& shared();
  void setLoader(Loader loader, AsyncLoader asyncLoader = nullptr);
  bool hasLoader() const { return bool(loader_); }

  Texture2D* addImage(const std::string& path);  // null when missing, undecodable or headless
  // Without an async loader the completion runs on the next frame with the result of addImage.
  void addImageAsync(const std::string& path, std::function<void(Texture2D*)> done);
  Texture2D* getTextureForKey(const std::string& path) const;
  // Forgets one texture (by the name it was added with or its full path); sprites that hold it keep it.
  void removeTextureForKey(const std::string& path);
  void removeAllTextures();
  ~TextureCache();

 private:
  Loader loader_;
  AsyncLoader asyncLoader_;
  std::map<std::string, Texture2D*> textures_;  // by full path; each retained once
};

}  // namespace eng
