// Line breaking shared by bitmap and TrueType labels: explicit newlines, word wrap at spaces, and breaks
// between characters for text without spaces (or a word wider than the box).
#pragma once

#include <functional>
#include <vector>

namespace eng {

struct TextLine {
  size_t begin = 0, end = 0;  // code-point range of the text, trailing spaces excluded
  float width = 0;
};

// Width of the code points [begin, end) set on one line.
using MeasureRange = std::function<float(const std::vector<char32_t>& text, size_t begin, size_t end)>;

// maxWidth <= 0 means no wrapping. A line always takes at least one character, so a box narrower than a
// glyph still terminates.
std::vector<TextLine> breakLines(const std::vector<char32_t>& text, float maxWidth, const MeasureRange& measure);
// The same into `lines`, whose storage is kept.
void breakLinesInto(std::vector<TextLine>& lines, const std::vector<char32_t>& text, float maxWidth,
                    const MeasureRange& measure);

}  // namespace eng
