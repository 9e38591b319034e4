// Shared by the GL tests: one offscreen window and GL renderer per test program, where the design
// resolution equals the framebuffer so one design unit is one pixel. Skips (with the reason) only when no
// GL context can be had at all.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/GLProgram.h"
#include "engine/render/gl/GLRenderer.h"
#include "support/EngineFixture.h"

namespace eng::test {

class GLFixture : public EngineFixture {
 protected:
  static constexpr int kWidth = 64, kHeight = 96;

  static void SetUpTestSuite() {
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    window_ = SdlWindow::create(options).release();
    if (window_) renderer_ = new GLRenderer();
  }
  static void TearDownTestSuite() {
    GLProgramCache::shared().removeAllPrograms();
    TextureCache::shared().removeAllTextures();
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!window_ || !renderer_->isReady()) GTEST_SKIP() << "no OpenGL ES 2 context could be created here";
    EngineFixture::SetUp();
    Size pixels = window_->getFramebufferSize();
    renderer_->setFramebufferSize(int(pixels.width), int(pixels.height));
    director().setFrameSize(pixels);
    director().setDesignResolutionSize(pixels);
    director().setRenderer(renderer_);
    // The renderer outlives each test: a picture of one test's frames must not stand in for the next one's,
    // and draw counts stay those of the batches. The backdrop tests switch pictures on.
    renderer_->setBackdropPictures(false);
  }
  void TearDown() override {
    if (!window_) return;
    director().setRenderer(nullptr);
    EngineFixture::TearDown();
  }

  // A solid-colour texture (straight alpha given, uploaded premultiplied), optionally with its right half
  // transparent.
  static Texture2D* solidTexture(Color4B color, int w = 4, int h = 4, bool rightHalfClear = false) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        bool clear = rightHalfClear && x >= w / 2;
        uint8_t a = clear ? 0 : color.a;
        rgba.insert(rgba.end(), {uint8_t(color.r * a / 255), uint8_t(color.g * a / 255), uint8_t(color.b * a / 255), a});
      }
    }
    return renderer_->createTexture("solid", w, h, rgba.data());
  }

  // Draws one frame and keeps the window's pixels.
  void drawFrame() {
    director().step(kFrame);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->readFramebuffer(pixels_, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  // The pixel at design coordinates (origin bottom left).
  Color4B pixel(int x, int y) const {
    size_t i = (size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4;
    return Color4B{pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }

  static inline SdlWindow* window_ = nullptr;
  static inline GLRenderer* renderer_ = nullptr;
  std::vector<uint8_t> pixels_;
};

inline void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace eng::test

namespace eng {
inline void PrintTo(const Color4B& c, std::ostream* os) { test::PrintTo(c, os); }
}  // namespace eng

using eng::test::GLFixture;
