// A row of page dots centred on the node: the selected image on the current page, the normal one elsewhere.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {
class Sprite;
}

class CPagePoint : public eng::Node {
 public:
  static CPagePoint* create(const std::string& selectedImage, const std::string& normalImage, int count,
                            int selectedIndex);
  bool init(const std::string& selectedImage, const std::string& normalImage, int count, int selectedIndex);

  // An index outside the row leaves every dot normal.
  void setShowIndex(int index);
  int getShowIndex() const { return shownIndex; }
  const std::vector<eng::Sprite*>& getDots() const { return dots; }

 private:
  std::string selectedImage, normalImage;
  std::vector<eng::Sprite*> dots;  // children
  int shownIndex = -1;
};
