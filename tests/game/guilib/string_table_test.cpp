// The toolkit's string table (lookups, a missing or broken file, duplicate keys, the file switch) and the
// text helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Device.h"
#include "game/guilib/Classes/gui/zubHelper.h"

// Checks text lookups against string files that each test writes itself, and then the toolkit's
// helpers for splitting, number text and locales. Lookups go through one shared table that is
// filled from its file on first use, so the file must be written and chosen before the first
// lookup. Reading another file afterwards takes a purge of the instance. The helper tests need no
// fixture.
class StringTableTest : public GuiFixture {
 protected:
  // Copies the result into a std::string so that the checks compare characters, not pointers.
  static std::string lookup(const char* key) { return getLocalString(key); }
};

TEST_F(StringTableTest, WithoutAFileEveryKeyIsItsOwnText) {
  EXPECT_EQ(lookup("saveTip"), "saveTip");
  EXPECT_EQ(lookup(""), "");
  EXPECT_EQ(CSingleton<CStrinCfg>::getInstance()->size(), 0u);
  EXPECT_STREQ(getLocalString(nullptr), "");
}

TEST_F(StringTableTest, ReadsItemsInOrderAndTheLaterOfTwoKeysWins) {
  writeAsset("config/strMap.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<string>
  <item key="saveTip" value="The picture was saved to your photos."/>
  <item key="saveFaild" value="first"/>
  <other key="saveFaild" value="not an item"/>
  <item key="saveFaild" value="second"/>
  <item key="noValue"/>
  <item value="no key"/>
  <item key="unicode" value="Фото сохранено"/>
</string>)");
  CStrinCfg& table = *CSingleton<CStrinCfg>::getInstance();
  EXPECT_EQ(lookup("saveTip"), "The picture was saved to your photos.");
  EXPECT_EQ(lookup("saveFaild"), "second");
  // An item without a value is stored as empty text, which differs from an absent key, whose
  // lookup gives back the key itself.
  EXPECT_EQ(lookup("noValue"), "");
  // The item without a key is stored under the empty key, so here an empty lookup finds a text.
  EXPECT_EQ(lookup(""), "no key");
  EXPECT_EQ(lookup("unicode"), "Фото сохранено");
  EXPECT_EQ(lookup("absent"), "absent");
  EXPECT_STREQ(table["saveFaild"], "second");
  // Six items leave five entries, because the two with the same key share one; the element with
  // another name is not counted.
  EXPECT_EQ(table.size(), 5u);
}

TEST_F(StringTableTest, ABrokenFileGivesAnEmptyTable) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not closed", "<string><item key=\"saveTip\" value=\"x\"/>"},
      {"not XML", "saveTip=hello"},
      {"empty file", ""},
      {"another root", "<strings><item key=\"saveTip\" value=\"x\"/></strings>"},
      {"binary", std::string("\0\xff\xfe<string>", 11)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    writeAsset("config/strMap.xml", text);
    // Without this the table from the previous case would stay in use and the new file would not
    // be read.
    CStrinCfg::purgeInstance();
    EXPECT_EQ(lookup("saveTip"), "saveTip");
    EXPECT_EQ(CSingleton<CStrinCfg>::getInstance()->size(), 0u);
  }
}

TEST_F(StringTableTest, TheFileIsChosenBeforeFirstUseAndReadOnce) {
  writeAsset("config/strMap.xml", R"(<string><item key="k" value="default"/></string>)");
  writeAsset("config/other.xml", R"(<string><item key="k" value="other"/></string>)");
  CStrinCfg::setStringFile("config/other.xml");
  EXPECT_EQ(lookup("k"), "other");
  CStrinCfg::setStringFile("config/strMap.xml");
  writeAsset("config/other.xml", R"(<string><item key="k" value="changed"/></string>)");
  // "default" would mean that the later switch took effect, and "changed" that the file was read
  // again.
  EXPECT_EQ(lookup("k"), "other") << "the table is not read again";
}

TEST(SplitString, EachPieceEndsAtASeparator) {
  using Pieces = std::vector<std::string>;
  // Text after the last separator is dropped, so "a,b" gives just "a". Separators side by side
  // give empty pieces, and an empty separator gives no pieces at all.
  const std::vector<std::tuple<std::string, std::string, Pieces>> cases = {
      {"a,b,", ",", {"a", "b"}},
      {"a,b", ",", {"a"}},
      {",x,", ",", {"", "x"}},
      {"", ",", {}},
      {"a,b,", "", {}},
      {"no separator", ",", {}},
      {"one::two::", "::", {"one", "two"}},
      {",,", ",", {"", ""}},
  };
  for (const auto& [text, separator, expected] : cases) EXPECT_EQ(splitString(text, separator), expected) << text;
}

TEST(ToStr, IsDecimalText) {
  EXPECT_EQ(toStr(0), "0");
  EXPECT_EQ(toStr(-42), "-42");
  EXPECT_EQ(toStr(2147483647), "2147483647");
}

TEST(IsChinese, IsTrueForSimplifiedChineseOnly) {
  struct Case {
    const char* locale;
    // Case, the kind of dash and the encoding suffix make no difference. A script outranks the
    // region: "zh-Hant-CN" is not simplified, "zh-Hans-HK" is.
    bool simplified;
  } cases[] = {{"zh_CN.UTF-8", true}, {"zh_SG", true},      {"zh-Hans", true},    {"zh-Hans-HK", true},
               {"zh", true},          {"ZH_cn", true},      {"zh_TW.UTF-8", false}, {"zh_HK", false},
               {"zh-Hant", false},    {"zh-Hant-CN", false}, {"zh_MO@euro", false}, {"pt_BR", false},
               {"", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isSimplifiedChineseLocale(c.locale), c.simplified) << c.locale;
    eng::Device::setLanguageOverride(c.locale);
    // An empty override means no choice, so the answer would depend on the locale of the machine
    // running the test.
    if (*c.locale) {
      EXPECT_EQ(isChinese(), c.simplified) << "the device set to " << c.locale;
    }
  }
  eng::Device::setLanguageOverride("");
  // Without a host choice the desktop's locale is read whole, region included.
  const char* saved = std::getenv("LC_ALL");
  // Copied because later setenv calls may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_FALSE(isChinese());
  setenv("LC_ALL", "zh_CN.UTF-8", 1);
  EXPECT_TRUE(isChinese());
  if (saved) {
    setenv("LC_ALL", keep.c_str(), 1);
  } else {
    // A variable that was not set is removed again rather than left behind as empty text.
    unsetenv("LC_ALL");
  }
}
