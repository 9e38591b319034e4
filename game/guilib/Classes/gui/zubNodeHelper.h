// The toolkit's node helpers: sprites and labels that never fail, placement, visibility and cache cleanup.
// What they return is autoreleased unless said otherwise: add it to a parent or retain it.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace eng {
class Label;
class Node;
class Scale9Sprite;
class Sprite;
class SpriteFrame;
}  // namespace eng

// A sprite of the cached frame of that name, else of the image file, else empty; its node name is name.
eng::Sprite* zub_CreateSprite(const std::string& name);
// The same as a nine-slice sprite; a size with both sides above 0 becomes its preferred size.
eng::Scale9Sprite* zub_CreateScale9Sprite(const std::string& name, const eng::Size& size);
// A label in the shared style (zubUiGlobalData): a bitmap font when the font name is a ".fnt" file that
// loads, else a TrueType or system font. Null only when no label can be made at all.
eng::Label* zub_CreateLabel(const std::string& text);

// Centre of reference's content size (the window's when reference is null).
void zub_ToNodeCenter(eng::Node* node, eng::Node* reference);
// Only the x position, half of reference's width (the window's when null).
void zub_ToNodeWidthCenter(eng::Node* node, eng::Node* reference);
// Scales x and y apart so the node's content covers the window. A node without size is left alone.
void zub_ToWinSize(eng::Node* node);
// False for null; else true only when the node and every ancestor are visible.
bool isVisibleInScene(const eng::Node* node);

// The image twice, the second copy mirrored: side by side when horizontal (twice as wide), else the first
// standing on the origin and the second hanging below it (twice as high). Wrapped in one more node.
eng::Node* zub_CreateFlipSprite(const std::string& name, bool horizontal);
// Drops the texture of that name from the texture cache, and first the frame of that name when asked.
void zub_RemoveTexture(const std::string& name, bool removeFrame);
// The frame of one shared empty sprite, kept for the whole run.
eng::SpriteFrame* zub_EmptySpriteFrame();
