// Show-all fitting and its inverse for input.
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Scales the design area by the smaller of the two axis ratios and centres it; windowToDesign
// inverts the same viewport, so input lands where things are drawn.
Viewport showAllViewport(const Size& framebufferPixels, const Size& designSize) {
  if (framebufferPixels.width <= 0 || framebufferPixels.height <= 0) return {};
  if (designSize.width <= 0 || designSize.height <= 0) {
    return {0, 0, int(framebufferPixels.width), int(framebufferPixels.height)};
  }
  // A 1024x768 design in 1920x1080 pixels has ratios 1.875 and 1.40625; the smaller gives
  // 1440x1080 with bars of 240 at the left and right.
  float scale = std::min(framebufferPixels.width / designSize.width, framebufferPixels.height / designSize.height);
  int width = int(std::lround(designSize.width * scale));
  int height = int(std::lround(designSize.height * scale));
  return {int(framebufferPixels.width - width) / 2, int(framebufferPixels.height - height) / 2, width, height};
}

Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, const Size& framebufferPixels,
                    const Size& designSize) {
  if (windowSize.width <= 0 || windowSize.height <= 0) return {};
  Viewport viewport = showAllViewport(framebufferPixels, designSize);
  if (viewport.width <= 0 || viewport.height <= 0) return {};
  float pixelX = windowPoint.x * framebufferPixels.width / windowSize.width;
  float pixelYFromBottom = framebufferPixels.height - windowPoint.y * framebufferPixels.height / windowSize.height;
  // Must match the fallback in showAllViewport: without a design size the viewport fills the
  // framebuffer, so pixels serve as design units.
  Size design = designSize.width > 0 && designSize.height > 0 ? designSize : framebufferPixels;
  return Vec2((pixelX - viewport.x) / viewport.width * design.width,
              (pixelYFromBottom - viewport.y) / viewport.height * design.height);
}

}  // namespace eng
