// The framed box.
#include "game/guilib/Classes/gui/zubNodeFrame.h"

#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/zubHelper.h"

// Builds the box in one pass: init sizes the node, then adds the back image and the optional front
// one as centred children, with z orders that leave room for content between them.
zubNodeFrame* zubNodeFrame::create(const eng::Size& size, const std::string& frameImage,
                                   const std::string& frontImage) {
  return eng::createAutoreleased<zubNodeFrame>(size, frameImage, frontImage);
}

bool zubNodeFrame::init(const eng::Size& size, const std::string& frameImage, const std::string& frontImage) {
  if (!Node::init()) return false;
  setContentSize(size);
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  frame = zub_CreateScale9Sprite(frameImage, eng::Size());
  if (!frame) return false;
  frame->setPreferredSize(size);
  zub_ToNodeCenter(frame, this);
  addChild(frame, kBackZOrder);
  if (frontImage.empty()) return true;
  front = zub_CreateScale9Sprite(frontImage, eng::Size());
  // A front image that cannot be made is not fatal: the box is kept with front still null, whereas
  // a missing back image fails init.
  if (!front) return true;
  front->setPreferredSize(size);
  zub_ToNodeCenter(front, this);
  addChild(front, kFrontZOrder);
  return true;
}
