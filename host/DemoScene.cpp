// The demo scene.
#include "host/DemoScene.h"

#include <cstring>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteSheet.h"

namespace host {

namespace {

constexpr char kTag[] = "dataencrypto";

// The assets' scramble (XOR with the key's low byte, then a tag). The game registers its own decoder at
// start-up; the demo needs one to read the same files.
void demoDecode(const std::string&, unsigned char* buffer, size_t* size, int key) {
  // The array also counts its closing zero, so 13 - 1 gives the 12 bytes that are in the file.
  size_t tag = sizeof kTag - 1;
  // The length test comes first: with fewer than 12 bytes the subtraction would wrap round and
  // point outside the buffer. Data without the tag is left as it is, so plain files load too.
  if (*size < tag || std::memcmp(buffer + *size - tag, kTag, tag) != 0) return;
  *size -= tag;
  // The size has already lost the tag, so only the content is decoded, in place: 100 bytes in give
  // 88 out. With key 0x1234 each byte is XORed with 0x34.
  for (size_t i = 0; i < *size; ++i) buffer[i] ^= static_cast<unsigned char>(key & 0xFF);
}

// Up and down forever; odd items start the other way, so the row ripples.
eng::Action* bob(int index) {
  // The two moves are relative and cancel out, so an item is back at its start every 1.2 seconds
  // and doesn't drift.
  float rise = index % 2 ? -24.f : 24.f;
  auto* there = eng::MoveBy::create(0.6f, eng::Vec2(0, rise));
  auto* back = eng::MoveBy::create(0.6f, eng::Vec2(0, -rise));
  return eng::RepeatForever::create(eng::Sequence::create(there, back));
}

void addSheetContent(eng::Scene* scene) {
  // Only the 2x2 patch at (106, 358) stretches both ways, so the corners keep their shape at
  // 720x720.
  auto* board = eng::Scale9Sprite::createWithSpriteFrameName("game_center_bg.png", eng::Rect(106, 358, 2, 2));
  board->setPreferredSize(eng::Size(720, 720));
  board->setPosition(360, 684);
  scene->addChild(board);
  for (int i = 0; i < 7; ++i) {
    auto* block = eng::Sprite::createWithSpriteFrameName("game_block_" + std::to_string(i + 1) + ".png");
    // Centres run from 120 to 600 in steps of 80, which puts the fourth block at 360, the middle
    // of the 720-wide design.
    block->setPosition(120 + 80 * i, 684);
    scene->addChild(block);
    block->runAction(bob(i));
  }
  auto* frame = eng::Scale9Sprite::create("img/loading/loading_bg.png", eng::Rect(26, 36, 1, 1));
  frame->setPreferredSize(eng::Size(564, 75));
  frame->setPosition(360, 200);
  scene->addChild(frame);
  auto* bar = eng::ProgressTimer::create(eng::Sprite::create("img/loading/loading_bar.png"));
  bar->setType(eng::ProgressTimer::Type::BAR);
  // A midpoint at x 0 with a change rate of (1, 0) pins the left edge and grows the width alone,
  // so the bar fills from left to right.
  bar->setMidpoint(eng::Vec2(0, 0));
  bar->setBarChangeRate(eng::Vec2(1, 0));
  bar->setPosition(360, 200);
  scene->addChild(bar);
  bar->runAction(eng::ProgressTo::create(3.0f, 100));
}

void addPlaceholderContent(eng::Scene* scene) {
  const eng::Color4B colours[7] = {{231, 76, 60, 255}, {230, 126, 34, 255}, {241, 196, 15, 255}, {46, 204, 113, 255},
                                   {52, 152, 219, 255}, {155, 89, 182, 255}, {236, 240, 241, 255}};
  for (int i = 0; i < 7; ++i) {
    auto* square = eng::LayerColor::create(colours[i]);
    square->setContentSize(eng::Size(72, 72));
    // 648 is 684 less half the 72-unit side, so squares placed by their lower left corner centre
    // on the same height as the sheet's blocks.
    square->setPosition(84 + 80 * i - 36, 648);
    scene->addChild(square);
    square->runAction(bob(i));
  }
}

}  // namespace

void showDemoScene() {
  eng::Director& director = eng::Director::shared();
  director.setDesignResolutionSize(eng::Size(720, 1280));
  eng::FileLoader& files = eng::FileLoader::shared();
  // The decoder and its keys go in before the first image is read; otherwise the sheet's picture
  // would reach the image reader still scrambled.
  files.setDecodeFunction(demoDecode);
  files.setDecodeKey("png", BLOCKGRID_ASSET_KEY);
  files.setDecodeKey("jpg", BLOCKGRID_ASSET_KEY);
  auto* scene = eng::Scene::create();
  scene->addChild(eng::LayerColor::create(eng::Color4B{14, 24, 64, 255}));
  // No frames loaded means no generated assets, and the sprites by name would have nothing to
  // show.
  if (eng::loadSpriteSheet("img/game.plist") > 0) addSheetContent(scene);
  else addPlaceholderContent(scene);
  director.runWithScene(scene);
}

}  // namespace host
