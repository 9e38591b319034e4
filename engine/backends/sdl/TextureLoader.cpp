// Synchronous and asynchronous texture loading through a small pool of decoding threads.
#include "engine/backends/sdl/TextureLoader.h"

#include <malloc.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/ImageDecoder.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"

namespace eng {

// Reached from worker threads and from queued main-thread work, which may outlive the loader.
struct TextureLoader::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  GLRenderer* renderer = nullptr;  // main thread only; null once the loader is gone
  std::vector<std::thread> workers;
  // Decoded pages waiting for their upload, or being decoded. Capped: the workers decode faster than the
  // main thread uploads (once a frame), and every page decoded at once would be resident at once.
  static constexpr int kMaxPagesHeld = 1;
  int pagesHeld = 0;
  std::condition_variable pageUploaded;
  bool hasWorkers = false;  // set before the first worker starts, read-only after

  // Without workers the pages are decoded on the main thread itself, which must not wait for its own uploads.
  void holdPage() {
    if (!hasWorkers) return;
    std::unique_lock lock(mutex);
    pageUploaded.wait(lock, [this] { return stopping || pagesHeld < kMaxPagesHeld; });
    ++pagesHeld;
  }
  void releasePage() {
    if (!hasWorkers) return;
    {
      std::lock_guard lock(mutex);
      --pagesHeld;
    }
    pageUploaded.notify_one();
  }

  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and nothing left to decode
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job();
    }
  }
};

namespace {

constexpr int kOwnMappingBytes = 128 * 1024;  // the C library's default threshold, kept from now on

Texture2D* upload(GLRenderer* renderer, const std::string& path, const DecodedImage& image) {
  return renderer ? renderer->createTexture(path, image.width, image.height, image.rgba.data()) : nullptr;
}

}  // namespace

TextureLoader::TextureLoader(GLRenderer& renderer, unsigned workerThreads) : shared_(std::make_shared<Shared>()) {
  // Decoded pages are megabytes that live only until their upload. With a fixed threshold the C library maps
  // every such block on its own and unmaps it when freed; left to itself it raises the threshold after the
  // first free and keeps the next pages' memory in its heaps, resident, for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  initImageDecoding();
  shared_->renderer = &renderer;
  shared_->hasWorkers = workerThreads > 0;
  for (unsigned i = 0; i < workerThreads; ++i) {
    shared_->workers.emplace_back([shared = shared_.get()] { shared->work(); });
  }
  std::shared_ptr<Shared> shared = shared_;
  auto load = [shared](const std::string& fullPath) -> Texture2D* {
    std::optional<DecodedImage> image = loadImage(fullPath);
    return image ? upload(shared->renderer, fullPath, *image) : nullptr;
  };
  auto loadAsync = [shared](const std::string& fullPath, std::function<void(Texture2D*)> done) {
    auto job = [shared, fullPath, done = std::move(done)]() mutable {
      shared->holdPage();
      auto image = std::make_shared<std::optional<DecodedImage>>(loadImage(fullPath));
      Director::shared().performOnMainThread([shared, fullPath, image, done = std::move(done)] {
        Texture2D* texture = *image ? upload(shared->renderer, fullPath, **image) : nullptr;
        image->reset();  // the GPU has its copy; the pixels go now rather than with the queue
        shared->releasePage();
        done(texture);
      });
    };
    if (shared->workers.empty()) return job();
    std::lock_guard lock(shared->mutex);
    shared->jobs.push_back(std::move(job));
    shared->wake.notify_one();
  };
  TextureCache::shared().setLoader(load, loadAsync);
}

// Workers finish what was queued (each completion then finds no renderer and reports null), so every
// caller of an asynchronous load hears back exactly once.
TextureLoader::~TextureLoader() {
  TextureCache::shared().setLoader(nullptr, nullptr);
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->renderer = nullptr;
  }
  shared_->wake.notify_all();
  shared_->pageUploaded.notify_all();
  for (std::thread& worker : shared_->workers) worker.join();
}

}  // namespace eng
