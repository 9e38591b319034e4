// Small text helpers of the toolkit: splitting, number text and the device-language test.
#pragma once

#include <string>
#include <vector>

// Each piece ends at a separator: text after the last separator is not returned ("a,b" gives only "a";
// "a,b," gives "a" and "b"; ",x," gives "" and "x"). An empty text or separator gives nothing.
std::vector<std::string> splitString(const std::string& text, const std::string& separator);
std::string toStr(int n);
// True when the device language is simplified Chinese (zh-CN, zh-SG, zh-Hans, or plain zh).
bool isChinese();
// The same test on a locale text: "zh_CN.UTF-8", "zh-Hans-HK" and "zh" are simplified, "zh_TW" and
// "zh-Hant" are not.
bool isSimplifiedChineseLocale(const std::string& locale);
