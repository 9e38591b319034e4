// Text nodes: bitmap-font labels (.fnt text format with page images) and TrueType labels. Headless runs lay
// bitmap text out from the .fnt metrics; TrueType text is rasterised by the backend that installs one.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/text/FontRasterizer.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
 public:
  // Null (and one log line) when the font file is missing or malformed.
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text);
  // fontNameOrFile: a .ttf path, or a family name looked up on the system ("Arial" → a metric-compatible face).
  static Label* createWithTTF(const std::string& text, const std::string& fontNameOrFile, float fontSize,
                              const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                              TextVAlignment v = TextVAlignment::TOP);
  static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::LEFT,
                                     TextVAlignment v = TextVAlignment::TOP);
  Label();
  ~Label() override;

  virtual void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getFontFile() const { return fontFile_; }
  float getFontSize() const { return fontSize_; }
  bool isBitmapFont() const { return bitmap_; }
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return dimensions_; }
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }

  // The laid-out lines (after wrapping), for layout checks and tests.
  size_t getLineCount() const;
  std::string getLine(size_t index) const;
  float getLineWidth(size_t index) const;
  float getLineHeight() const;
  // TrueType labels with a rasteriser installed: the text's coverage over the content box (empty otherwise).
  const GlyphBitmap& getTextBitmap() const;

  void draw(Renderer& renderer, const AffineTransform& transform) override;
  // Keeps its font, text and box; everything a node has goes back to what a new label has.
  void resetForReuse() override;

 protected:
  bool initBitmap(const std::string& fntFile, const std::string& text);
  bool initTrueType(const std::string& text, const std::string& font, float size, const Size& dimensions,
                    TextHAlignment h, TextVAlignment v);
  void relayout();
  void layoutBitmap();
  void layoutTrueType();
  void placeLines(float lineHeight);
  void drawBitmap(Renderer& renderer, const AffineTransform& transform);
  void drawTrueType(Renderer& renderer, const AffineTransform& transform);

  std::string text_, fontFile_;
  float fontSize_ = 0;
  bool bitmap_ = false;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::LEFT;
  TextVAlignment vAlign_ = TextVAlignment::TOP;
  Color4B textColor_{255, 255, 255, 255};
  struct Layout;
  Layout* layout_ = nullptr;
};

}  // namespace eng
