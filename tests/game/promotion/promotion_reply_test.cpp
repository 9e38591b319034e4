// Reading the promotion service's list replies: valid lists, the status code, missing and mistyped fields,
// hostile sizes, and the URL and file-name rules that keep the service's data inside its bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/promotion/PromotionReply.h"
#include "support/LogCapture.h"

namespace {

using promotion::parseGamesReply;
using ::testing::ElementsAre;

// The base has no trailing slash, and the icon paths below come both with and without a leading
// one, so the expected URLs also show that exactly one slash joins the two.
constexpr const char* kBase = "https://promo.example.test";

using eng::test::LogCapture;

// Pastes its arguments into the JSON without escaping, so a quote or backslash in a name would
// break the reply itself. An empty serial leaves the SN key out instead of writing an empty
// string, which is how the absent-serial case is made.
std::string game(const std::string& name, const std::string& image, const std::string& sn = "") {
  std::string text = R"({"Name":")" + name + R"(","StoreUrl":"https://store.example.test/)" + name +
                     R"(","ImgUrlSmall":")" + image + "\"";
  if (!sn.empty()) text += R"(,"SN":")" + sn + "\"";
  return text + "}";
}

// Reduces the games to their names, so that one comparison covers which games survived, how many,
// and in what order.
std::vector<std::string> names(const std::vector<sGamesInfo>& games) {
  std::vector<std::string> result;
  for (const sGamesInfo& g : games) result.push_back(g.name);
  return result;
}

TEST(PromotionReply, ValidListKeepsOrderAndResolvesIconsOnTheService) {
  std::string text = R"({"Code":200,"Data":[)" + game("Alpha", "/img/a.png", "SN-A") + "," +
                     game("Beta", "img/b.png") + "]}";
  auto games = parseGamesReply(text, kBase, false);
  ASSERT_TRUE(games);
  ASSERT_EQ(games->size(), 2u);
  EXPECT_EQ((*games)[0].sn, "SN-A");
  EXPECT_EQ((*games)[0].name, "Alpha");
  EXPECT_EQ((*games)[0].storeUrl, "https://store.example.test/Alpha");
  EXPECT_EQ((*games)[0].imageUrl, "https://promo.example.test/img/a.png");
  EXPECT_EQ((*games)[0].localPath, "");
  EXPECT_EQ((*games)[1].sn, "");  // absent serial
  EXPECT_EQ((*games)[1].imageUrl, "https://promo.example.test/img/b.png");
}

// A Code that is a JSON number must equal 200 exactly, while one of another type is ignored. So
// the string "500" passes, 200.0 passes because its value is equal, and 200.5 fails, which shows
// that the number is not cut to an integer first.
TEST(PromotionReply, StatusCodeRejectsOnlyANumberOtherThan200) {
  struct Case {
    const char* code;
    bool accepted;
  };
  for (const Case& c : {Case{"200", true}, Case{"200.0", true}, Case{"\"500\"", true}, Case{"null", true},
                        Case{"500", false}, Case{"0", false}, Case{"200.5", false}, Case{"-200", false}}) {
    // Made anew before each parse, so the count belongs to this one reply and not to the cases
    // before it.
    LogCapture log;
    std::string text = std::string(R"({"Code":)") + c.code + R"(,"Data":[)" + game("A", "a.png") + "]}";
    auto games = parseGamesReply(text, kBase, false);
    EXPECT_EQ(games.has_value(), c.accepted) << c.code;
    if (!c.accepted) {
      EXPECT_EQ(log.count(), 1u) << c.code;
    }
  }
}

TEST(PromotionReply, RepliesThatAreNoListAreRefusedWithOneLogLine) {
  // The inputs run from text that is not JSON to valid JSON of the wrong shape: an array at the
  // top, a lower-case "data" key, no Data at all, and Data as object, string or null. Text after
  // the closing brace also spoils an otherwise valid reply.
  for (const std::string text : {"", "HttpError", "not json", "{", R"([{"Data":[]}])", R"({"data":[]})",
                                 R"({"Code":200})", R"({"Data":{"Name":"A"}})", R"({"Data":"[]"})",
                                 R"({"Data":null})", "{\"Data\":[]} trailing", "\xff\xfe{}"}) {
    LogCapture log;
    EXPECT_FALSE(parseGamesReply(text, kBase, false)) << text;
    EXPECT_EQ(log.count(), 1u) << text;
  }
  // An empty list is a valid answer and differs from a refusal: the result holds a value whose
  // vector is empty. A caller must therefore test for the value first and for emptiness second.
  // This reply also has no Code, which is accepted.
  auto empty = parseGamesReply(R"({"Data":[]})", kBase, false);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(PromotionReply, GamesWithMissingOrMistypedFieldsAreSkippedAndLogged) {
  // The first three entries lack one required field, the next three give one the wrong type, and
  // the last two are not objects. SN may be absent, but once present it must be a string, so the
  // number 12 costs the game its place.
  const std::vector<std::string> bad = {
      R"({"StoreUrl":"s","ImgUrlSmall":"x.png"})",
      R"({"Name":"N","ImgUrlSmall":"x.png"})",
      R"({"Name":"N","StoreUrl":"s"})",
      R"({"Name":7,"StoreUrl":"s","ImgUrlSmall":"x.png"})",
      R"({"Name":"N","StoreUrl":["s"],"ImgUrlSmall":"x.png"})",
      R"({"Name":"N","StoreUrl":"s","ImgUrlSmall":null})",
      R"({"Name":"N","StoreUrl":"s","ImgUrlSmall":"x.png","SN":12})",
      R"("just text")",
      R"(42)",
  };
  // The bad element sits between two good ones, so a parser that stopped at it would lose "After",
  // and one that refused the whole reply would return no value.
  for (const std::string& element : bad) {
    LogCapture log;
    std::string text =
        R"({"Data":[)" + game("Before", "b.png") + "," + element + "," + game("After", "a.png") + "]}";
    auto games = parseGamesReply(text, kBase, false);
    ASSERT_TRUE(games) << element;
    EXPECT_THAT(names(*games), ElementsAre("Before", "After")) << element;
    EXPECT_EQ(log.count(), 1u) << element;
  }
}

// The limits have different outcomes: too many games shortens the list, too many bytes refuses the
// reply, and an overlong field drops just that game.
TEST(PromotionReply, HostileSizesAreRefusedWithoutACrash) {
  // A long list is cut to its first games rather than refused whole.
  std::string many = R"({"Data":[)";
  // The loop runs up to and including kMaxGames, which makes one game more than the cap. The last
  // one, numbered kMaxGames, is the one that has to go.
  for (size_t i = 0; i <= promotion::kMaxGames; ++i)
    many += (i ? "," : "") + game("G" + std::to_string(i), "g" + std::to_string(i) + ".png");
  auto cut = parseGamesReply(many + "]}", kBase, false);
  ASSERT_TRUE(cut);
  ASSERT_EQ(cut->size(), promotion::kMaxGames);
  EXPECT_EQ(cut->front().name, "G0");
  EXPECT_EQ(cut->back().name, "G" + std::to_string(promotion::kMaxGames - 1));

  // The padding alone is as long as the cap, so the surrounding JSON pushes the reply over it.
  // Apart from its size this is a valid empty list, so nothing but the size can cause the refusal.
  std::string padded = R"({"Pad":")" + std::string(promotion::kMaxReplyBytes, 'x') + R"(","Data":[]})";
  EXPECT_FALSE(parseGamesReply(padded, kBase, false));

  // One byte over the field limit. The helper puts the name into StoreUrl as well, so that field
  // is too long too.
  std::string longName(promotion::kMaxFieldBytes + 1, 'n');
  auto skipped = parseGamesReply(R"({"Data":[)" + game(longName, "g.png") + "," + game("Ok", "o.png") + "]}",
                                 kBase, false);
  ASSERT_TRUE(skipped);
  EXPECT_THAT(names(*skipped), ElementsAre("Ok"));

  // Deep nesting within the size cap must neither overflow the stack nor be taken for a list.
  const size_t depth = 100000;
  // The brackets and their wrapper come to 200,011 bytes. Data is a real array whose single
  // element is another array and not a game, so the element is skipped and an empty list comes
  // back.
  std::string deep = R"({"Data":[)" + std::string(depth, '[') + std::string(depth, ']') + "]}";
  auto nested = parseGamesReply(deep, kBase, false);
  ASSERT_TRUE(nested);
  EXPECT_TRUE(nested->empty());
}

TEST(PromotionReply, NameIsSplitAtTheFirstSemicolonByDeviceLanguage) {
  struct Case {
    const char* name;
    bool chinese;
    const char* shown;
  };
  // With the Chinese flag the part before the semicolon is shown, otherwise everything after it,
  // so "a;b;c" gives "b;c". A name without a semicolon is shown whole in both cases, but an empty
  // half is returned as it is, with no fallback to the other half.
  for (const Case& c : {Case{"方块;Blocks", false, "Blocks"}, Case{"方块;Blocks", true, "方块"},
                        Case{"Blocks", false, "Blocks"}, Case{"Blocks", true, "Blocks"},
                        Case{"a;b;c", false, "b;c"}, Case{";Only", true, ""}}) {
    EXPECT_EQ(promotion::displayName(c.name, c.chinese), c.shown) << c.name << " chinese=" << c.chinese;
  }
}

TEST(PromotionReply, IconAddressesStayOnTheServiceHost) {
  EXPECT_EQ(promotion::joinUrl("https://h.test", "img/a.png"), "https://h.test/img/a.png");
  EXPECT_EQ(promotion::joinUrl("https://h.test/", "/img/a.png"), "https://h.test/img/a.png");
  // Two leading slashes would start a new host if the path were resolved as a relative URL. Both
  // are dropped and one is put back, so the text becomes a folder on the service.
  EXPECT_EQ(promotion::joinUrl("https://h.test", "//evil.test/a.png"), "https://h.test/evil.test/a.png");
  EXPECT_EQ(promotion::joinUrl("https://h.test", "@evil.test/a.png"), "https://h.test/@evil.test/a.png");
  EXPECT_EQ(promotion::joinUrl("https://h.test/promo", "a.png"), "https://h.test/promo/a.png");
}

TEST(PromotionReply, IconFileNamesCannotLeaveTheIconFolder) {
  struct Case {
    const char* url;
    const char* name;
  };
  // The query is cut before the last segment is taken, otherwise "icon.png?v=../../x" would yield
  // "x". Escapes are decoded after that split and the result is checked again, so "a%2Fb.png" is
  // refused instead of becoming "b.png". A malformed or cut-off escape also refuses the name.
  for (const Case& c : {Case{"https://h/img/icon_1-a.png", "icon_1-a.png"},
                        Case{"https://h/img/icon.png?v=../../x", "icon.png"},
                        Case{"https://h/../../etc/passwd", "passwd"},  // the last segment only, inside the folder
                        // legal names: any character a file name may hold, escapes decoded
                        Case{"https://h/img/a+b~(1).png", "a+b~(1).png"}, Case{"https://h/img/%E6%96%B9.png", "方.png"},
                        Case{"https://h/img/é.png", "é.png"}, Case{"https://h/img/a%20b.png", "a b.png"},
                        Case{"https://h/img/100%25.png", "100%.png"},
                        // names that would leave the folder or are no plain file
                        Case{"https://h/img/..", ""}, Case{"https://h/img/.", ""}, Case{"https://h/img/", ""},
                        Case{"https://h/img/.bashrc", ""}, Case{"https://h/img/%2e%2e", ""},
                        Case{"https://h/img/..%2f..%2fx.png", ""}, Case{"https://h/img/a%2Fb.png", ""},
                        Case{"https://h/img/a%5Cb.png", ""}, Case{"https://h/img/a%00b.png", ""},
                        Case{"https://h/img/a\\..\\b.png", ""}, Case{"https://h/img/a%zzb.png", ""},
                        Case{"https://h/img/a%4", ""}, Case{"https://h/img/a\nb.png", ""}}) {
    EXPECT_EQ(promotion::iconFileName(c.url), c.name) << c.url;
  }
  // 255 characters is the longest name accepted. One more gives an empty name, not a shortened
  // one, which could make two icons share a file.
  EXPECT_EQ(promotion::iconFileName("https://h/" + std::string(255, 'a')), std::string(255, 'a'));
  EXPECT_EQ(promotion::iconFileName("https://h/" + std::string(256, 'a')), "");
  EXPECT_EQ(promotion::iconPathIn("/cache/promotion", "https://h/img/%E6%96%B9.png"), "/cache/promotion/方.png");
  EXPECT_EQ(promotion::iconPathIn("/cache/promotion/", "https://h/img/a.png"), "/cache/promotion/a.png");
  // A refused name must give an empty path. Joining the folder with an empty name would give the
  // folder itself.
  EXPECT_EQ(promotion::iconPathIn("/cache/promotion", "https://h/img/%2e%2e"), "");
  EXPECT_EQ(promotion::iconFileName(std::string("https://h/a\0b.png", 17)), "");

  // A game whose icon would have no usable name is not listed at all.
  auto games = parseGamesReply(R"({"Data":[)" + game("Dots", "img/..") + "," + game("Ok", "ok.png") + "]}", kBase,
                               false);
  ASSERT_TRUE(games);
  EXPECT_THAT(names(*games), ElementsAre("Ok"));
}

TEST(PromotionReply, QueryValuesArePercentEncoded) {
  EXPECT_EQ(promotion::urlEncode("Android_x"), "Android_x");
  // A space becomes %20 and not a plus sign, and the hex digits are upper case.
  EXPECT_EQ(promotion::urlEncode("a b&c=d,e"), "a%20b%26c%3Dd%2Ce");
  EXPECT_EQ(promotion::urlEncode("\n#"), "%0A%23");
  // The scheme is returned in lower case, so callers can compare it directly. Text without a
  // scheme gives an empty string, not a default.
  EXPECT_EQ(promotion::urlScheme("HTTPS://h/x"), "https");
  EXPECT_EQ(promotion::urlScheme("h/x"), "");
}

}  // namespace
