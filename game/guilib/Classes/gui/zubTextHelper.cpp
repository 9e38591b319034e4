// Text helpers.
#include "game/guilib/Classes/gui/zubTextHelper.h"

#include "engine/core/Device.h"

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty() || separator.empty()) return pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return pieces;
}

std::string toStr(int n) { return std::to_string(n); }

bool isChinese() { return eng::Device::getLanguageCode() == "zh"; }
