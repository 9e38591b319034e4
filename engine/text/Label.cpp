// Labels: line layout in node space, glyph quads for bitmap fonts, one rasterised image for TrueType text.
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture2D.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace eng {

// Lays text out as lines in node space and draws it, with one textured quad per glyph for bitmap
// fonts or a single image for TrueType text. A change of text, box or alignment goes through
// relayout(), which decodes the string, breaks it into lines, lets placeLines() set the content
// size and line origins, and builds the quads or the coverage image. Layout keeps these results
// between frames; draw() reads them and creates the TrueType texture when it is due. Colour and
// opacity go into the vertices at draw time, so changing them needs no new layout.
struct Label::Layout {
  std::shared_ptr<BitmapFont> font;  // bitmap labels
  std::string fontPath;              // TrueType labels: the resolved file; "" uses fallback metrics
  std::vector<char32_t> text;
  std::vector<TextLine> lines;
  std::vector<Vec2> lineOrigins;  // left end of each line's top edge, node space
  float lineHeight = 0;

  struct GlyphQuad {
    Rect local;  // node space
    Rect source;  // page pixels, origin top left
    size_t page = 0;
  };
  std::vector<GlyphQuad> glyphs;

  GlyphBitmap bitmap;  // TrueType text over the content box
  RefPtr<Texture2D> texture;
  bool textureDirty = false;
  // Compared by address only, never followed. It keeps drawTrueType() from building the image anew
  // each frame for a renderer that returned no texture, while another renderer still gets its try.
  const Renderer* refusedBy = nullptr;  // a renderer that could not make the texture (the null renderer)
};

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text) {
  auto* label = new (std::nothrow) Label();
  if (label && label->initBitmap(fntFile, text)) return static_cast<Label*>(label->autorelease());
  delete label;
  return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontNameOrFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  auto* label = new (std::nothrow) Label();
  if (label && label->initTrueType(text, fontNameOrFile, fontSize, dimensions, h, v))
    return static_cast<Label*>(label->autorelease());
  delete label;
  return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
  return createWithTTF(text, fontName, fontSize, dimensions, h, v);
}

Label::Label() : layout_(new Layout()) {
  anchorPoint_ = Vec2(0.5f, 0.5f);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
}

Label::~Label() { delete layout_; }

bool Label::initBitmap(const std::string& fntFile, const std::string& text) {
  if (!Node::init()) return false;
  layout_->font = BitmapFont::load(fntFile);
  if (!layout_->font) return false;  // the font loader has logged
  bitmap_ = true;
  fontFile_ = fntFile;
  fontSize_ = layout_->font->getFontSize();
  text_ = text;
  relayout();
  return true;
}

bool Label::initTrueType(const std::string& text, const std::string& font, float size, const Size& dimensions,
                         TextHAlignment h, TextVAlignment v) {
  if (!Node::init()) return false;
  // Written as a negation so that NaN is refused too.
  if (!(size > 0) || size > 1000) {
    log("Label: font size %g for '%s' is out of range", double(size), font.c_str());
    return false;
  }
  bitmap_ = false;
  fontFile_ = font;
  fontSize_ = size;
  dimensions_ = dimensions;
  hAlign_ = h;
  vAlign_ = v;
  text_ = text;
  if (FontRasterizer* rasterizer = getFontRasterizer()) {
    // The path is resolved once, here. When it is empty, or no rasteriser is installed, the text
    // is still measured with the fallback metrics but gets no image.
    layout_->fontPath = rasterizer->resolveFont(font);
    if (layout_->fontPath.empty()) log("Label: no font file for '%s'; text is not drawn", font.c_str());
  }
  relayout();
  return true;
}

void Label::resetForReuse() {
  Node::resetForReuse();
  anchorPoint_ = Vec2(0.5f, 0.5f);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  relayout();  // the content size, which the node's reset cleared
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setDimensions(const Size& dimensions) {
  dimensions_ = dimensions;
  relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  hAlign_ = h;
  vAlign_ = v;
  relayout();
}

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

size_t Label::getLineCount() const { return layout_->lines.size(); }

std::string Label::getLine(size_t index) const {
  if (index >= layout_->lines.size()) return {};
  const TextLine& line = layout_->lines[index];
  return utf8::encode(layout_->text, line.begin, line.end);
}

float Label::getLineWidth(size_t index) const {
  return index < layout_->lines.size() ? layout_->lines[index].width : 0;
}

float Label::getLineHeight() const { return layout_->lineHeight; }

const GlyphBitmap& Label::getTextBitmap() const { return layout_->bitmap; }

void Label::relayout() {
  utf8::decodeInto(text_, layout_->text);
  layout_->glyphs.clear();
  if (bitmap_) layoutBitmap();
  else layoutTrueType();
}

// Sets the content size from the lines and the box, and where each line starts.
void Label::placeLines(float lineHeight) {
  Layout& l = *layout_;
  l.lineHeight = lineHeight;
  // Empty text counts as no lines, so a label without fixed dimensions becomes 0 by 0.
  if (text_.empty()) l.lines.clear();
  float widest = 0;
  for (const TextLine& line : l.lines) widest = std::max(widest, line.width);
  float textHeight = lineHeight * float(l.lines.size());
  Size content(dimensions_.width > 0 ? dimensions_.width : widest,
               dimensions_.height > 0 ? dimensions_.height : textHeight);
  float top = content.height;
  // y grows upwards, and top is the upper edge of the first line. Two lines of 20 in a box 100
  // high start at 100 for top, 70 for centre and 40 for bottom alignment; centred, they span 70
  // down to 30.
  if (vAlign_ == TextVAlignment::CENTER) top = (content.height + textHeight) / 2;
  else if (vAlign_ == TextVAlignment::BOTTOM) top = textHeight;
  l.lineOrigins.clear();
  for (size_t i = 0; i < l.lines.size(); ++i) {
    // Negative when a line is wider than the box: 120 in 100 leaves -20, so a centred line starts
    // at -10 and sticks out equally on both sides.
    float spare = content.width - l.lines[i].width;
    float x = hAlign_ == TextHAlignment::CENTER ? spare / 2 : hAlign_ == TextHAlignment::RIGHT ? spare : 0;
    l.lineOrigins.emplace_back(x, top - lineHeight * float(i));
  }
  setContentSize(content);
}

void Label::layoutBitmap() {
  Layout& l = *layout_;
  const BitmapFont& font = *l.font;
  breakLinesInto(l.lines, l.text, dimensions_.width, [&font](const std::vector<char32_t>& t, size_t b, size_t e) {
    return font.measure(t, b, e);
  });
  placeLines(font.getLineHeight());
  for (size_t i = 0; i < l.lines.size(); ++i) {
    float pen = l.lineOrigins[i].x, top = l.lineOrigins[i].y;
    for (size_t k = l.lines[i].begin; k < l.lines[i].end; ++k) {
      const BitmapFont::Glyph* g = font.glyph(l.text[k]);
      if (!g) continue;
      // A glyph with an empty rectangle, as a space may have, gets no quad but still moves the
      // pen.
      if (g->rect.size.width > 0 && g->rect.size.height > 0) {
        // yOffset runs down from the line's top while node space runs up: top 100, offset 5 and
        // height 20 put the quad's lower edge at 75.
        Rect local(pen + g->xOffset, top - g->yOffset - g->rect.size.height, g->rect.size.width,
                   g->rect.size.height);
        l.glyphs.push_back({local, g->rect, size_t(g->page)});
      }
      pen += g->xAdvance;
      if (k + 1 < l.lines[i].end) pen += font.kerning(l.text[k], l.text[k + 1]);
    }
  }
}

void Label::layoutTrueType() {
  Layout& l = *layout_;
  FontRasterizer* rasterizer = l.fontPath.empty() ? nullptr : getFontRasterizer();
  const std::string& path = l.fontPath;
  float size = fontSize_;
  MeasureRange measure = [&](const std::vector<char32_t>& t, size_t b, size_t e) {
    return rasterizer ? rasterizer->measure(path, size, utf8::encode(t, b, e)) : fallbackMeasure(t, b, e, size);
  };
  l.lines = breakLines(l.text, dimensions_.width, measure);
  float lineHeight = rasterizer ? rasterizer->lineHeight(path, size) : 0;
  // Sets contentSize_, from which the image size and the rows below are worked out, so it has to
  // run before them. A line height of 0 selects the fallback spacing.
  placeLines(lineHeight > 0 ? lineHeight : fallbackLineHeight(size));
  l.bitmap = GlyphBitmap();
  l.textureDirty = true;
  l.refusedBy = nullptr;
  if (!rasterizer) return;
  GlyphBitmap& image = l.bitmap;
  image.width = int(std::ceil(contentSize_.width));
  image.height = int(std::ceil(contentSize_.height));
  // The product is taken in 64 bits, as two large sides would overflow an int. An image of more
  // than 4096 * 4096 pixels is given up: lines and content size stay, but nothing is drawn.
  if (image.width <= 0 || image.height <= 0 || int64_t(image.width) * image.height > 4096 * 4096) {
    image = GlyphBitmap();
    return;
  }
  image.coverage.assign(size_t(image.width) * size_t(image.height), 0);
  for (size_t i = 0; i < l.lines.size(); ++i) {
    GlyphBitmap line;
    if (l.lines[i].end == l.lines[i].begin ||
        !rasterizer->renderLine(path, size, getLine(i), line))
      continue;
    // Lines outside the box are cut, as a fixed-size text box shows them.
    int left = int(std::lround(l.lineOrigins[i].x));
    // Turns the upward origin into a row counted from the top: content 100 high and an origin at
    // 70 give row 30.
    int top = int(std::lround(contentSize_.height - l.lineOrigins[i].y));
    for (int y = 0; y < line.height; ++y) {
      int row = top + y;
      if (row < 0 || row >= image.height) continue;
      for (int x = 0; x < line.width; ++x) {
        int column = left + x;
        if (column < 0 || column >= image.width) continue;
        uint8_t& dst = image.coverage[size_t(row) * size_t(image.width) + size_t(column)];
        // Neighbouring lines may cover the same pixels; the stronger coverage wins, so the blank
        // parts of one line do not erase the other.
        dst = std::max(dst, line.coverage[size_t(y) * size_t(line.width) + size_t(x)]);
      }
    }
  }
}

namespace {

// Scales rgb by the combined alpha of text colour and opacity. Opaque white text with a white tint
// at opacity 128 gives a = 0.502 and 128 in all four channels.
Color4B premultiplied(const Color4B& text, const Color3B& tint, uint8_t opacity) {
  float a = text.a / 255.0f * opacity / 255.0f;
  auto channel = [a](uint8_t c, uint8_t t) { return uint8_t(std::lround(c * (t / 255.0f) * a)); };
  return {channel(text.r, tint.r), channel(text.g, tint.g), channel(text.b, tint.b), uint8_t(std::lround(a * 255))};
}

void appendQuad(std::vector<Vertex2D>& vertices, std::vector<uint16_t>& indices, const AffineTransform& t,
                const Rect& local, float u0, float v0, float u1, float v1, const Color4B& color) {
  // Taken before the corners are added, so a second quad indexes from 4: 4 5 6, 6 5 7.
  auto base = uint16_t(vertices.size());
  const Vec2 corners[4] = {{local.getMinX(), local.getMinY()}, {local.getMaxX(), local.getMinY()},
                           {local.getMinX(), local.getMaxY()}, {local.getMaxX(), local.getMaxY()}};
  // Corners run bottom left, bottom right, top left, top right. Texture rows start at the top, so
  // the bottom corners take v1.
  const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
  for (int i = 0; i < 4; ++i) {
    Vec2 at = t.apply(corners[i]);
    vertices.push_back(Vertex2D{at.x, at.y, uv[i].x, uv[i].y, color});
  }
  for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(uint16_t(base + i));
}

}  // namespace

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
  if (bitmap_) drawBitmap(renderer, transform);
  else drawTrueType(renderer, transform);
}

void Label::drawBitmap(Renderer& renderer, const AffineTransform& transform) {
  Layout& l = *layout_;
  Color4B color = premultiplied(textColor_, displayedColor_, displayedOpacity_);
  bool drewAny = false;
  // One draw call per page, since a draw state carries one texture.
  for (size_t page = 0; page < l.font->pageCount(); ++page) {
    Texture2D* texture = l.font->pageTexture(page);
    if (!texture) continue;
    // Source pixels are divided by the loaded image's own size, not the size named in the font
    // file; the 1 prevents a division by zero.
    float w = float(std::max(1, texture->getPixelsWide())), h = float(std::max(1, texture->getPixelsHigh()));
    // Scratch kept from frame to frame: drawing is main-thread only and the renderer copies what it gets.
    static std::vector<Vertex2D> vertices;
    static std::vector<uint16_t> indices;
    vertices.clear();
    indices.clear();
    for (const Layout::GlyphQuad& g : l.glyphs) {
      // Indices are 16 bits wide, so a page's draw takes at most 16383 quads, or 65532 vertices;
      // glyphs beyond that are left out.
      if (g.page != page || vertices.size() + 4 > 65535) continue;
      appendQuad(vertices, indices, transform, g.local, g.source.getMinX() / w, g.source.getMinY() / h,
                 g.source.getMaxX() / w, g.source.getMaxY() / h, color);
    }
    if (indices.empty()) continue;
    DrawState state;
    state.texture = texture;
    renderer.drawTriangles(*this, state, vertices.data(), vertices.size(), indices.data(), indices.size());
    drewAny = true;
  }
  if (!drewAny) renderer.noteDrawn(this);
}

void Label::drawTrueType(Renderer& renderer, const AffineTransform& transform) {
  Layout& l = *layout_;
  const GlyphBitmap& image = l.bitmap;
  // Normally runs once per layout. With empty coverage the flag is cleared and no texture is made,
  // so later frames go straight to noteDrawn().
  if (l.textureDirty && l.refusedBy != &renderer) {
    l.textureDirty = false;
    l.texture.reset();
    if (!image.coverage.empty()) {
      // White text with the coverage as alpha, premultiplied; colour comes from the vertices.
      std::vector<uint8_t> rgba(image.coverage.size() * 4);
      // Coverage 128 becomes 128 in all four bytes, which is white at that alpha, so the vertex
      // colour can tint it without a new upload.
      for (size_t i = 0; i < image.coverage.size(); ++i) std::fill_n(&rgba[i * 4], 4, image.coverage[i]);
      l.texture.reset(renderer.createTexture(image.width, image.height, rgba.data()));
      if (!l.texture) {
        l.textureDirty = true;
        l.refusedBy = &renderer;
      }
    }
  }
  if (!l.texture) {
    renderer.noteDrawn(this);
    return;
  }
  Color4B color = premultiplied(textColor_, displayedColor_, displayedOpacity_);
  // The image is rounded up to whole pixels and aligned at the top edge: content 28.8 high gives
  // 29 rows and a lower edge at -0.2.
  Rect local(0, contentSize_.height - float(image.height), float(image.width), float(image.height));
  std::vector<Vertex2D> vertices;
  std::vector<uint16_t> indices;
  appendQuad(vertices, indices, transform, local, 0, 0, 1, 1, color);
  DrawState state;
  state.texture = l.texture.get();
  renderer.drawTriangles(*this, state, vertices.data(), vertices.size(), indices.data(), indices.size());
}

}  // namespace eng
