// Clipping through the renderer's stencil steps.
#include "engine/render/ClippingNode.h"

#include "engine/core/Renderer.h"

namespace eng {

// Visiting picks one of three ways: children drawn plainly without a stencil, cut at a rectangle's
// edges, or masked by the stencil's drawn shape. Since the stencil is not among the children, its
// reference count and its enter, exit and cleanup calls are handled here by hand.
ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

ClippingNode::~ClippingNode() {
  if (stencil_) stencil_->release();
}

bool ClippingNode::init() { return Node::init(); }

bool ClippingNode::init(Node* stencil) {
  if (!init()) return false;
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_) return;
  if (stencil) stencil->retain();
  if (stencil_) {
    // Stopped before the release, which may destroy it.
    if (stencil_->isRunning()) stencil_->onExit();
    stencil_->release();
  }
  stencil_ = stencil;
  // A node already running will get no onEnter of its own for the new stencil, so it is started
  // here.
  if (stencil_ && running_ && !stencil_->isRunning()) {
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
  // Reverse of onEnter: the stencil stops before the node does.
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

// Without a stencil there is nothing to clip against, and the children show as usual.
void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!visible_) return;
  if (!stencil_) {
    Node::visit(renderer, parentTransform);
    return;
  }
  // Used for the stencil alone; Node::visit is given the parent's transform.
  AffineTransform world = parentTransform.after(getNodeToParentTransform());
  if (stencilIsRectangle_ && !inverted_) {
    const AffineTransform stencilWorld = world.after(stencil_->getNodeToParentTransform());
    const Size& size = stencil_->getContentSize();
    // Corners go around the edge, unlike a quad's zigzag vertices, because beginGeometryClip draws
    // an edge from each corner to the next.
    const Vec2 corners[4] = {stencilWorld.apply({0, 0}), stencilWorld.apply({size.width, 0}),
                             stencilWorld.apply({size.width, size.height}), stencilWorld.apply({0, size.height})};
    renderer.beginGeometryClip(corners);
    Node::visit(renderer, parentTransform);
    renderer.endGeometryClip();
    return;
  }
  renderer.beginClip(alphaThreshold_, inverted_);
  // What is drawn between beginClip and beginClipContent shapes the mask; the children must come
  // after.
  stencil_->visit(renderer, world);
  renderer.beginClipContent();
  Node::visit(renderer, parentTransform);
  renderer.endClip();
}

}  // namespace eng
