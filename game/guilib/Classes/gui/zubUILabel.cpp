// Glyph label: one sub-frame per character, laid out in a row.
#include "game/guilib/Classes/gui/zubUILabel.h"

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "game/guilib/Classes/gui/zubHelper.h"

// Turns a string into a row of child sprites, each cut from one strip frame by character code.
// init stores the strip, the glyph size and the first character, and glyphFrame relies on these to
// compute a sub-rectangle. setString brings the sprite list in step with the text, reusing sprites
// it already has, and then calls layout. setAlignment runs that same layout again, so positions
// come from one place.
zubUILabel* zubUILabel::create(eng::SpriteFrame* frame, float glyphWidth, float glyphHeight, char firstCharacter) {
  return eng::createAutoreleased<zubUILabel>(frame, glyphWidth, glyphHeight, firstCharacter);
}

zubUILabel* zubUILabel::create(const std::string& frameName, float glyphWidth, float glyphHeight,
                               char firstCharacter) {
  return create(zub_GetSpriteFrame(frameName), glyphWidth, glyphHeight, firstCharacter);
}

bool zubUILabel::init(eng::SpriteFrame* glyphs, float width, float height, char first) {
  if (!Node::init()) return false;
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones.
  if (!glyphs || !(width > 0) || !(height > 0)) {
    eng::log("zubUILabel: needs a frame and a glyph size above 0 (got %g x %g)", double(width), double(height));
    return false;
  }
  frame = glyphs;
  glyphWidth = width;
  glyphHeight = height;
  firstCharacter = first;
  return true;
}

// Glyphs lie side by side from the frame's left edge, in the frame's pixels (origin top left).
eng::SpriteFrame* zubUILabel::glyphFrame(char character) const {
  // Both codes go through unsigned char so that characters above 127 do not turn negative. With
  // first '0' and width 20, '7' gives index 7 and x = 140.
  const int index = int(static_cast<unsigned char>(character)) - int(static_cast<unsigned char>(firstCharacter));
  const float x = glyphWidth * float(index);
  const eng::Rect& whole = frame->getRect();
  eng::Rect rect(whole.getMinX() + x, whole.getMinY(), glyphWidth, glyphHeight);
  return eng::SpriteFrame::create(frame->getName(), frame->getTexture(), rect, false, eng::Vec2(),
                                  eng::Size(glyphWidth, glyphHeight));
}

void zubUILabel::setString(const std::string& newText) {
  text = newText;
  while (glyphs.size() > text.size()) {
    glyphs.back()->removeFromParentAndCleanup(true);
    glyphs.pop_back();
  }
  for (size_t i = 0; i < text.size(); ++i) {
    eng::SpriteFrame* glyph = glyphFrame(text[i]);
    if (i < glyphs.size()) {
      glyphs[i]->setSpriteFrame(glyph);
      continue;
    }
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(glyph);
    if (!sprite) return;
    // setColor reaches just the sprites that exist when it is called, so a later one must pick up
    // the label's colour here.
    sprite->setColor(getColor());
    addChild(sprite);
    glyphs.push_back(sprite);
  }
  setContentSize(eng::Size(glyphWidth * float(text.size()), glyphHeight));
  layout();
}

void zubUILabel::setAlignment(HAlign horizontal, VAlign vertical) {
  hAlign = horizontal;
  vAlign = vertical;
  layout();
}

void zubUILabel::layout() {
  const float length = glyphWidth * float(glyphs.size());
  // Three glyphs of width 20 make a length of 60; centred, the shift is -30 and the glyph centres
  // fall at -20, 0 and 20.
  const float shift = hAlign == H_CENTER ? -length / 2 : hAlign == H_RIGHT ? -length : 0;
  const float y = vAlign == V_BELOW ? -glyphHeight / 2 : vAlign == V_ABOVE ? glyphHeight / 2 : 0;
  for (size_t i = 0; i < glyphs.size(); ++i)
    glyphs[i]->setPosition(glyphWidth / 2 + glyphWidth * float(i) + shift, y);
}

void zubUILabel::setColor(const eng::Color3B& color) {
  eng::Node::setColor(color);
  for (eng::Sprite* glyph : glyphs) glyph->setColor(color);
}
