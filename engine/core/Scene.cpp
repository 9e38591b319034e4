// Scene, Layer and LayerColor: full-window nodes placed by their lower-left corner.
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

namespace {
// Centred anchor with the anchor ignored for position: placed by the corner, scaled about the middle.
void makeFullWindow(Node& node) {
  node.setIgnoreAnchorPointForPosition(true);
  node.setAnchorPoint(Vec2(0.5f, 0.5f));
  node.setContentSize(Director::shared().getWinSize());
}
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  makeFullWindow(*this);
  return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  makeFullWindow(*this);
  return true;
}

LayerColor* LayerColor::create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }

bool LayerColor::init() { return init(Color4B{0, 0, 0, 0}); }

bool LayerColor::init(const Color4B& color) {
  if (!Layer::init()) return false;
  setColor(Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
  Color4B shown{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
  renderer.drawColorRect(*this, contentSize_, shown, transform);
}

}  // namespace eng
