// Page dots.
#include "game/guilib/Classes/gui/CPagePoint.h"

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "game/guilib/Classes/gui/zubHelper.h"

// Builds a row of equal sprites and marks the current page by swapping sprite frames, so no dot is
// created or moved after init(). A dot that cannot be created makes init() fail.
CPagePoint* CPagePoint::create(const std::string& selectedImage, const std::string& normalImage, int count,
                               int selectedIndex) {
  return eng::createAutoreleased<CPagePoint>(selectedImage, normalImage, count, selectedIndex);
}

bool CPagePoint::init(const std::string& selected, const std::string& normal, int count, int selectedIndex) {
  if (!Node::init()) return false;
  if (count < 0) {
    eng::log("CPagePoint: negative dot count %d", count);
    return false;
  }
  selectedImage = selected;
  normalImage = normal;
  for (int i = 0; i < count; ++i) {
    eng::Sprite* dot = zub_CreateSprite(normalImage);
    if (!dot) return false;
    const float width = dot->getContentSize().width;
    // Four dots of width 10 land at x = -20, -10, 0 and 10.
    dot->setPosition(float(i) * width - float(count) * width / 2, 0);
    addChild(dot);
    dots.push_back(dot);
  }
  setShowIndex(selectedIndex);
  return true;
}

void CPagePoint::setShowIndex(int index) {
  // Stored as given, even when no dot has that index; the loop then sets every dot to the normal
  // image.
  shownIndex = index;
  for (int i = 0; i < int(dots.size()); ++i)
    dots[size_t(i)]->setSpriteFrame(zub_GetSpriteFrame(i == index ? selectedImage : normalImage));
}
