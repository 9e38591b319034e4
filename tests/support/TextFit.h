// Checks that every text of a node tree stays inside its box, measured with the real fonts: a label with a
// box keeps every line inside it; any label lies within its parent's picture (a button, a panel), or, when the
// parent is a bare holder, within one of the given panels. Failures name the text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/ttf/TtfRasterizer.h"

namespace eng::test {

// Installs the TrueType rasteriser with the system's Arial-metric face for as long as it lives; `ready()` is false
// (and nothing is installed) without SDL2_ttf or the face.
class RealFonts {
 public:
  RealFonts() {
    std::shared_ptr<TtfRasterizer> fonts = TtfRasterizer::create();
    if (!fonts || fonts->resolveFont("Arial").find("Liberation") == std::string::npos) return;
    setFontRasterizer(fonts);
    ready_ = true;
  }
  ~RealFonts() {
    if (ready_) setFontRasterizer(nullptr);
  }
  RealFonts(const RealFonts&) = delete;
  RealFonts& operator=(const RealFonts&) = delete;
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
};

inline Rect worldRect(const Node* node) {
  const Size& size = node->getContentSize();
  const Vec2 a = node->convertToWorldSpace(Vec2(0, 0)), b = node->convertToWorldSpace(Vec2(size.width, size.height));
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

inline bool inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;  // rounding of the measured widths
  return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
         inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

inline void forEachLabel(Node* node, const std::function<void(Label*)>& visit) {
  if (auto* label = dynamic_cast<Label*>(node)) visit(label);
  for (Node* child : node->getChildren()) forEachLabel(child, visit);
}

// Returns the number of texts checked.
inline int expectTextsFit(Node* root, const std::vector<Rect>& panels) {
  int checked = 0;
  forEachLabel(root, [&](Label* label) {
    if (label->getString().empty() || !label->isVisible()) return;
    ++checked;
    const std::string what = "'" + label->getString() + "'";
    const Size& box = label->getDimensions();
    if (box.width > 0) {
      for (size_t i = 0; i < label->getLineCount(); ++i)
        EXPECT_LE(label->getLineWidth(i), box.width) << what << " line " << i << " is wider than its box";
    }
    if (box.height > 0) {
      EXPECT_LE(label->getLineHeight() * float(label->getLineCount()), box.height) << what << " is taller than its box";
    }
    const Rect text = worldRect(label);
    const Node* parent = label->getParent();
    if (dynamic_cast<const Sprite*>(parent) || dynamic_cast<const LayerColor*>(parent)) {
      EXPECT_TRUE(inside(text, worldRect(parent))) << what << " leaves the button or panel it sits on";
    } else {
      const bool placed = std::any_of(panels.begin(), panels.end(), [&](const Rect& p) { return inside(text, p); });
      EXPECT_TRUE(placed) << what << " lies outside every panel";
    }
  });
  return checked;
}

}  // namespace eng::test
