// Default drawing: note the node, draw nothing.
#include "engine/core/Renderer.h"

#include "engine/core/Sprite.h"

namespace eng {

// Each default draw passes only the node's address to the virtual noteDrawn and drops the rest, so
// a renderer overriding noteDrawn alone still sees these draws in call order.
void Renderer::drawSprite(const Sprite& sprite, const AffineTransform&) { noteDrawn(&sprite); }

void Renderer::drawColorRect(const Node& node, const Size&, const Color4B&, const AffineTransform&) {
  noteDrawn(&node);
}

void Renderer::drawTriangles(const Node& node, const DrawState&, const Vertex2D*, size_t, const uint16_t*, size_t) {
  noteDrawn(&node);
}

void Renderer::drawQuads(const Node& node, const DrawState&, const Vertex2D*, size_t) { noteDrawn(&node); }

}  // namespace eng
