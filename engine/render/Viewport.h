// Fitting the design resolution into a window: the whole design area scaled uniformly and centred
// ("show all"), and the way back from window coordinates to design coordinates for input.
#pragma once

#include "engine/core/Geometry.h"

namespace eng {

// In framebuffer pixels, origin bottom left (as the GPU counts them).
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Viewport& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

Viewport showAllViewport(const Size& framebufferPixels, const Size& designSize);

// A window point (origin top left, in window units, which high-DPI screens scale to more framebuffer
// pixels) to design coordinates (origin bottom left). Points on the letterbox map outside the design area.
Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, const Size& framebufferPixels,
                    const Size& designSize);

}  // namespace eng
