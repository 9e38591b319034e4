// A label drawn from one sprite frame holding a row of equally wide glyphs, the first for `firstCharacter`
// and each next one for the next character code (digits and the like). One sprite per character shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace eng {
class Sprite;
class SpriteFrame;
}  // namespace eng

class zubUILabel : public eng::Node {
 public:
  enum HAlign { H_LEFT = 0, H_CENTER = 1, H_RIGHT = 2 };
  enum VAlign { V_BELOW = 0, V_CENTER = 1, V_ABOVE = 2 };

  static zubUILabel* create(eng::SpriteFrame* frame, float glyphWidth, float glyphHeight, char firstCharacter);
  // The frame through zub_GetSpriteFrame (a cached frame or an image file).
  static zubUILabel* create(const std::string& frameName, float glyphWidth, float glyphHeight, char firstCharacter);
  bool init(eng::SpriteFrame* frame, float glyphWidth, float glyphHeight, char firstCharacter);

  // Content size becomes (length × glyph width, glyph height).
  void setString(const std::string& text);
  const std::string& getString() const { return text; }
  // H_LEFT starts the text at the origin, H_CENTER centres it there, H_RIGHT ends it there; V_BELOW hangs
  // the glyphs below the origin (centres at -h/2), V_CENTER centres them on it, V_ABOVE stands them on it.
  void setAlignment(HAlign horizontal, VAlign vertical);
  void setColor(const eng::Color3B& color) override;
  const std::vector<eng::Sprite*>& getGlyphs() const { return glyphs; }

 private:
  eng::SpriteFrame* glyphFrame(char character) const;
  void layout();

  eng::RefPtr<eng::SpriteFrame> frame;
  float glyphWidth = 0, glyphHeight = 0;
  char firstCharacter = '0';
  std::string text;
  HAlign hAlign = H_LEFT;
  VAlign vAlign = V_CENTER;
  std::vector<eng::Sprite*> glyphs;  // children, one per character of text
};
