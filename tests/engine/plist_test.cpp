// Property lists and Value: round trips, the written form, malformed input, reads through FileLoader.
#include "engine/core/Plist.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/core/FileLoader.h"
#include "engine/services_fixtures.h"

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;
using testing_support::LogCapture;

namespace {

// Sends values through the property list writer and parser and compares what comes back, both as
// values and as text. parse returns an empty optional on bad input and logs one line, so tests
// assert the result before using it and count lines with LogCapture. Files are read through the
// shared FileLoader, whose settings a test must put back. The sample built here gathers awkward
// cases: blank strings, line endings, markup characters, control characters, extreme numbers and
// nested or empty containers.
Value sampleSheet() {
  ValueMap frame{{"frame", "{{2,2},{80,80}}"}, {"rotated", false}, {"offset", 0.5}, {"index", -3}};
  ValueVector tricky{"", "   ", "\t\n", "a\r\nb", "<tag> & \"q\" 'a'", "  padded  ", "ünïcødé ✓",
                     "]]>", "&amp;", "ctrl\x01\x1f", Value(1e300), Value(-0.0), Value(0.1f),
                     Value(std::numeric_limits<int>::min()), Value(std::numeric_limits<int>::max()), true};
  return Value(ValueMap{
      {"frames", ValueMap{{"game_block_1.png", frame}, {"game_block_2.png", ValueMap{}}}},
      {"metadata", ValueMap{{"format", 3}, {"textureFileName", "game.png"}}},
      {"tricky", tricky},
      {"", ValueVector{}},
      {" spaced key ", ValueVector{ValueVector{ValueVector{1}}}},
  });
}

}  // namespace

TEST(Plist, WriteThenParseGivesAnEqualValue) {
  Value original = sampleSheet();
  auto parsed = eng::plist::parse(eng::plist::write(original));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, original);
  // Writing the parsed value again must give the same text, which also shows that the output does
  // not depend on how the value was built.
  EXPECT_EQ(eng::plist::write(*parsed), eng::plist::write(original));  // deterministic
}

TEST(Plist, NonFiniteRealsRoundTrip) {
  double inf = std::numeric_limits<double>::infinity();
  Value original(ValueVector{inf, -inf, std::nan("")});
  auto parsed = eng::plist::parse(eng::plist::write(original));
  ASSERT_TRUE(parsed);
  // NaN differs from itself as a plain double, so this holds only because Value's comparison
  // treats two NaNs as equal.
  EXPECT_EQ(*parsed, original);
}

TEST(Plist, WrittenFormSortsKeysAndUsesThePlainElements) {
  // The keys are given as b, a, c to show the sorting. The number 1 becomes an integer element and
  // 2.5 a real one, which keeps the kinds apart when read back.
  Value value(ValueMap{{"b", ValueVector{1, 2.5, true}}, {"a", "x<y"}, {"c", ValueMap{}}});
  EXPECT_EQ(eng::plist::write(value),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "\t<key>a</key>\n"
            "\t<string>x&lt;y</string>\n"
            "\t<key>b</key>\n"
            "\t<array>\n"
            "\t\t<integer>1</integer>\n"
            "\t\t<real>2.5</real>\n"
            "\t\t<true/>\n"
            "\t</array>\n"
            "\t<key>c</key>\n"
            "\t<dict/>\n"
            "</dict>\n"
            "</plist>\n");
}

TEST(Plist, ParsesHandWrittenDocuments) {
  auto parsed = eng::plist::parse(R"(<?xml version="1.0"?>
    <!-- a sheet written by hand -->
    <plist version="1.0"><dict>
      <key>count</key> <integer> +12 </integer>
      <key>scale</key><real>-1.5e2</real>
      <key>name</key><string>a<!-- note -->b &amp; c</string>
      <key>empty</key><string/>
      <key>on</key><true/>
      <key>count</key><integer>13</integer>
    </dict></plist>)");
  ASSERT_TRUE(parsed);
  // The earlier " +12 " still has to parse, with its spaces and plus sign, or the whole document
  // would be rejected.
  EXPECT_EQ(parsed->get("count").asInt(), 13);  // a repeated key keeps its last value
  EXPECT_EQ(parsed->get("scale").asDouble(), -150.0);
  // The comment splits the text in two; the parts "a" and "b & c" are joined and the entity
  // decoded.
  EXPECT_EQ(parsed->get("name").asString(), "ab & c");
  EXPECT_EQ(parsed->get("empty").type(), Value::Type::String);
  EXPECT_TRUE(parsed->get("on").asBool());
  // A missing key gives a null value, so callers can tell it from an empty string.
  EXPECT_TRUE(parsed->get("absent").isNull());
}

TEST(Plist, MalformedInputIsRejectedWithOneLogLine) {
  const char* cases[] = {
      "",
      "not xml at all",
      "<plist><dict><key>a</key>",                                  // truncated
      "<dict><key>a</key><string>b</string></dict>",                // no plist root
      "<plist></plist>",                                            // no value
      "<plist><string>a</string><string>b</string></plist>",        // two values
      "<plist><dict><key>a</key></dict></plist>",                   // key without value
      "<plist><dict><string>a</string></dict></plist>",             // value without key
      "<plist><dict>text<key>a</key><true/></dict></plist>",        // stray text
      "<plist><date>2024-03-07</date></plist>",                     // unknown element
      "<plist><integer>12abc</integer></plist>",
      "<plist><integer>2147483648</integer></plist>",               // beyond int
      "<plist><integer></integer></plist>",
      "<plist><integer>+-1</integer></plist>",
      "<plist><real>1.5.2</real></plist>",
      "<plist><string><b/></string></plist>",                       // element inside text
      "<plist><true>yes</true></plist>",
      "<plist><dict><key><x/></key><true/></dict></plist>",
  };
  for (const char* xml : cases) {
    SCOPED_TRACE(xml);
    // Created anew for each case, so the count below covers one parse.
    LogCapture capture;
    EXPECT_EQ(eng::plist::parse(xml), std::nullopt);
    EXPECT_EQ(capture.lines().size(), 1u);
  }
}

TEST(Plist, DeepNestingIsRejectedNotRecursedInto) {
  // The tags are balanced, so depth is the one thing wrong with this input. A parser that called
  // itself for each level would use 5000 nested calls.
  std::string xml = "<plist>";
  for (int i = 0; i < 5000; ++i) xml += "<array>";
  for (int i = 0; i < 5000; ++i) xml += "</array>";
  xml += "</plist>";
  LogCapture capture;
  EXPECT_EQ(eng::plist::parse(xml), std::nullopt);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Plist, NulBytesAreDroppedOnWriteWithALogLine) {
  LogCapture capture;
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold just "a".
  auto parsed = eng::plist::parse(eng::plist::write(Value(std::string("a\0b", 3))));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->asString(), "ab");
  // The capture covers both the write and the parse, so the pair logs one line in total.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(Plist, ReadFileGoesThroughTheLoaderAndItsDecodeHook) {
  testing_support::TempDir tmp;
  std::string text = eng::plist::write(Value(ValueMap{{"k", 1}}));
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is read. The three extra bytes are what the decode hook must cut off.
  std::ofstream(tmp.path() / "sheet.plist", std::ios::binary) << text << "TAG";
  std::ofstream(tmp.path() / "broken.plist", std::ios::binary) << "<plist><dict>";
  auto& loader = eng::FileLoader::shared();
  loader.setSearchPaths({tmp.path().string()});
  // Shortens the data through the size pointer: taking off 3 removes "TAG" and leaves the written
  // document.
  loader.setDecodeFunction([](const std::string&, unsigned char*, size_t* size, int) { *size -= 3; });
  loader.setDecodeKey("plist", 0);

  auto parsed = eng::plist::readFile("sheet.plist");
  // Undone before the assertion, because a failed ASSERT leaves the function at once and the
  // loader is shared with other tests. It also lets broken.plist be read without losing its last
  // three bytes.
  loader.clearDecodeKeys();
  loader.setDecodeFunction(nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->get("k").asInt(), 1);

  LogCapture capture;
  EXPECT_EQ(eng::plist::readFile("broken.plist"), std::nullopt);
  EXPECT_EQ(eng::plist::readFile("missing.plist"), std::nullopt);
  // Must be an ASSERT: the two lines are indexed next. Each failed read logs once and names its
  // file.
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_NE(capture.lines()[0].find("broken.plist"), std::string::npos);
  EXPECT_NE(capture.lines()[1].find("missing.plist"), std::string::npos);
  // The temporary directory goes away with this test, so the shared loader must not keep its path.
  loader.setSearchPaths({});
}

TEST(Value, ConversionsBetweenKinds) {
  struct Case {
    Value value;
    bool b;
    int i;
    double d;
    std::string s;
  };
  // Reals lose their fraction towards zero, so -2.75 gives -2, not -3, and 1e20 is held at the
  // largest int. A string converts by its leading number: "12.5kg" gives 12 and 12.5. As a bool, "
  // YES " counts as true despite its spaces and capitals, while "word" and "0" are false. A map
  // gives false, zeros and no text.
  const Case cases[] = {
      {Value(), false, 0, 0.0, ""},
      {Value(true), true, 1, 1.0, "true"},
      {Value(-7), true, -7, -7.0, "-7"},
      {Value(2.75), true, 2, 2.75, "2.75"},
      {Value(-2.75), true, -2, -2.75, "-2.75"},
      {Value(1e20), true, std::numeric_limits<int>::max(), 1e20, "1e+20"},
      {Value("12.5kg"), true, 12, 12.5, "12.5kg"},
      {Value(" YES "), true, 0, 0.0, " YES "},
      {Value("0"), false, 0, 0.0, "0"},
      {Value("word"), false, 0, 0.0, "word"},
      {Value(ValueMap{{"a", 1}}), false, 0, 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(c.value.asBool(), c.b);
    EXPECT_EQ(c.value.asInt(), c.i);
    EXPECT_EQ(c.value.asDouble(), c.d);
    EXPECT_EQ(c.value.asString(), c.s);
  }
}

TEST(Value, CopiesAreDeepAndMovedFromValuesAreNull) {
  Value original(ValueMap{{"list", ValueVector{1, 2}}});
  Value copy = original;
  Value moved = std::move(original);
  EXPECT_EQ(copy, moved);
  EXPECT_TRUE(original.isNull());  // NOLINT(bugprone-use-after-move): the moved-from state is specified
  EXPECT_TRUE(original.asValueMap().empty());
  // The copy still has both elements after the original was emptied, so the two share no storage.
  EXPECT_EQ(copy.get("list").asValueVector().size(), 2u);
  // Asking for the wrong kind gives an empty container, so callers can loop over the result
  // without checking the type.
  EXPECT_TRUE(Value(3).asValueVector().empty());
  EXPECT_NE(Value(1), Value(1.0));  // same number, different kinds
}
