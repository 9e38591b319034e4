// Shared by the headless render tests: a recording renderer installed in the Director, and textures and
// frames that need no GPU.
#pragma once

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "support/EngineFixture.h"

namespace eng::test {

class RenderFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    director().setRenderer(&renderer_);
  }
  void TearDown() override {
    director().setRenderer(nullptr);
    EngineFixture::TearDown();
  }

  // A texture record of the given size; nothing is uploaded, which the recording renderer never needs.
  static Texture2D* texture(const std::string& path, int w = 256, int h = 256) {
    return Texture2D::create(path, w, h);
  }
  static SpriteFrame* frame(Texture2D* page, const Rect& rect, bool rotated = false, Vec2 offset = {},
                            Size original = {}) {
    if (original.width == 0) original = rect.size;
    return SpriteFrame::create("frame", page, rect, rotated, offset, original);
  }
  Sprite* addSprite(Texture2D* page, int z = 0, Node* parent = nullptr) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 32, 32)));
    (parent ? parent : scene())->addChild(sprite, z);
    return sprite;
  }
  const RecordingRenderer& drawFrame() {
    director().step(kFrame);
    return renderer_;
  }

  RecordingRenderer renderer_;
};

}  // namespace eng::test

using eng::test::RenderFixture;
