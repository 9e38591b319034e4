// The texture cache's loaders for the desktop: decode with SDL2_image, upload with the GL renderer.
// Asynchronous loads decode on worker threads and upload and complete on the main thread.
#pragma once

#include <memory>

namespace eng {

class GLRenderer;

class TextureLoader {
 public:
  // Installs itself into TextureCache::shared(); the renderer must outlive it. With no worker threads an
  // asynchronous load decodes at once and completes at the next frame, so runs repeat exactly (automation).
  explicit TextureLoader(GLRenderer& renderer, unsigned workerThreads = 2);
  // Uninstalls; loads still in flight complete with a null texture.
  ~TextureLoader();
  TextureLoader(const TextureLoader&) = delete;
  TextureLoader& operator=(const TextureLoader&) = delete;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace eng
