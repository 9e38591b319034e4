// Greedy line breaking: the longest prefix that fits, preferring the last space or ideograph boundary.
#include "engine/text/TextLayout.h"

namespace eng {

namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces may break between any two characters.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

size_t trimEnd(const std::vector<char32_t>& text, size_t begin, size_t end) {
  while (end > begin && isSpace(text[end - 1])) --end;
  return end;
}

void pushLine(std::vector<TextLine>& lines, const std::vector<char32_t>& text, size_t begin, size_t end,
              const MeasureRange& measure) {
  end = trimEnd(text, begin, end);
  lines.push_back({begin, end, end > begin ? measure(text, begin, end) : 0});
}

void breakParagraph(std::vector<TextLine>& lines, const std::vector<char32_t>& text, size_t begin, size_t end,
                    float maxWidth, const MeasureRange& measure) {
  size_t start = begin;
  while (start < end) {
    size_t lastBreak = start;  // start of the text after the last break opportunity
    size_t j = start;
    for (; j < end; ++j) {
      if (breaksAnywhere(text[j]) && j > start) lastBreak = j;
      // Spaces may hang past the edge: they are trimmed from the line's end.
      bool fits = maxWidth <= 0 || isSpace(text[j]) || measure(text, start, j + 1) <= maxWidth;
      if (!fits && j > start) break;
      if (isSpace(text[j]) || breaksAnywhere(text[j])) lastBreak = j + 1;
    }
    if (j >= end) {
      pushLine(lines, text, start, end, measure);
      return;
    }
    size_t cut = lastBreak > start ? lastBreak : j;  // no opportunity: break between characters
    pushLine(lines, text, start, cut, measure);
    start = cut;
    while (start < end && isSpace(text[start])) ++start;
  }
}

}  // namespace

std::vector<TextLine> breakLines(const std::vector<char32_t>& text, float maxWidth, const MeasureRange& measure) {
  std::vector<TextLine> lines;
  breakLinesInto(lines, text, maxWidth, measure);
  return lines;
}

void breakLinesInto(std::vector<TextLine>& lines, const std::vector<char32_t>& text, float maxWidth,
                    const MeasureRange& measure) {
  lines.clear();
  size_t paragraph = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    if (i == paragraph) lines.push_back({i, i, 0});
    else breakParagraph(lines, text, paragraph, i, maxWidth, measure);
    paragraph = i + 1;
  }
}

}  // namespace eng
