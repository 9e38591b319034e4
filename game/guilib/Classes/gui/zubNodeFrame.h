// A framed box of a given size: a nine-slice frame behind the content and, optionally, a second nine-slice
// image in front of it, both stretched to the size. Content added with addChild lies between the two.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace eng {
class Scale9Sprite;
}

class zubNodeFrame : public eng::Node {
 public:
  static constexpr int kBackZOrder = -10;
  static constexpr int kFrontZOrder = 100;

  static zubNodeFrame* create(const eng::Size& size, const std::string& frameImage,
                              const std::string& frontImage = "");
  bool init(const eng::Size& size, const std::string& frameImage, const std::string& frontImage);

  eng::Scale9Sprite* getFrame() const { return frame; }
  eng::Scale9Sprite* getFront() const { return front; }

 private:
  eng::Scale9Sprite* frame = nullptr;  // children
  eng::Scale9Sprite* front = nullptr;
};
