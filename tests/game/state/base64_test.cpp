// Base64 wrapping of saved scores: round trips, the lenient decoding rules, and reading wrapped integers.
#include "game/state/Base64.h"

#include <climits>
#include <string>

#include "support/StoreFixture.h"

namespace {

struct Encoded {
  std::string bytes;
  std::string text;
};

TEST(Base64, EncodesEveryTailLengthAndRoundTrips) {
  const Encoded cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"7", "Nw=="},
      {"1234", "MTIzNA=="},
      {std::string("\0", 1), "AA=="},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xff\xfe\xfd", "//79"},
      {"\xfb\xff", "+/8="},
  };
  for (const Encoded& c : cases) {
    EXPECT_EQ(blockgrid::base64Encode(c.bytes), c.text) << "bytes of " << c.text;
    EXPECT_EQ(blockgrid::base64Decode(c.text), c.bytes) << c.text;
    const auto* raw = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(GameData::meroSaveData(raw, static_cast<unsigned>(c.bytes.size())), c.text);
    EXPECT_EQ(GameData::meroParseData(c.text), c.bytes);
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (std::size_t length = 0; length <= all.size(); length += 1 + length / 7) {
    const std::string bytes = all.substr(0, length);
    EXPECT_EQ(blockgrid::base64Decode(blockgrid::base64Encode(bytes)), bytes) << "length " << length;
  }
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacterAndDropsALoneLeftover) {
  const Encoded cases[] = {
      {"foo", "Zm9v=Zm9v"},  // stops at the first "="
      {"f", "Zg==Zm9v"},
      {"foo", "Zm9v!Zm9v"},  // a character outside the alphabet
      {"f", "Zm 9v"},        // blanks are foreign too
      {"foo", "Zm9v\nZm9v"},
      {"foo", "Zm9v\xc3\xa9"},  // a byte above 127
      {"foo", "Zm9vY"},         // a single left-over character gives nothing
      {"", "0"},                // so the one-character text "0" decodes to nothing
      {"", "="},
      {"", "-"},           // the URL-safe alphabet is not ours
      {"foob", "Zm9vYg"},  // unpadded tails still give their bytes
      {"fooba", "Zm9vYmE"},
  };
  for (const Encoded& c : cases) EXPECT_EQ(blockgrid::base64Decode(c.text), c.bytes) << c.text;
}

using WrappedValues = StoreFixture;

TEST_F(WrappedValues, SavedIntegerIsStoredAsBase64OfItsDecimalText) {
  gameData().saveDataByKeyValue("game_score_save", 7);
  EXPECT_EQ(store().getString("game_score_save", "absent"), "Nw==");
  EXPECT_EQ(gameData().loadIntDataByKey("game_score_save", 0), 7);
  EXPECT_EQ(gameData().loadStringDataByKey("game_score_save", ""), "7");

  const int values[] = {0, -1, 1234, INT_MAX, INT_MIN};
  for (const int value : values) {
    gameData().saveDataByKeyValue("wrapped", value);
    EXPECT_EQ(gameData().loadIntDataByKey("wrapped", 0), value);
    EXPECT_EQ(gameData().loadStringDataByKey("wrapped", ""), std::to_string(value));
  }
}

TEST_F(WrappedValues, FallbackGoesThroughTheDecodingToo) {
  EXPECT_EQ(gameData().loadIntDataByKey("absent", 0), 0);
  EXPECT_EQ(gameData().loadIntDataByKey("absent", 5), 0);  // "5" is one character: nothing
  EXPECT_EQ(gameData().loadStringDataByKey("absent", "Nw=="), "7");
}

TEST_F(WrappedValues, StoredTextThatIsNotAWrappedNumberReadsLikeAtoi) {
  struct Stored {
    const char* text;
    int value;
  } cases[] = {
      {"1234", 0},  // the plain digits are not the stored form
      {"", 0},
      {"YWJj", 0},                    // "abc"
      {"NTVhYmM=", 55},               // "55abc": leading digits
      {"ICA0Mg==", 42},               // "  42"
      {"LTU=", -5},                   // "-5"
      {"OTk5OTk5OTk5OTk5", INT_MAX},  // "999999999999" saturates instead of overflowing
      {"LTk5OTk5OTk5OTk5OQ==", INT_MIN},
      {"AAAx", 0},  // a NUL before the digit
      {"!!!", 0},
  };
  for (const Stored& c : cases) {
    store().setString("wrapped", c.text);
    EXPECT_EQ(gameData().loadIntDataByKey("wrapped", 0), c.value) << c.text;
  }
  store().setInt("wrapped", 99);  // a number where text belongs reads as the fallback
  EXPECT_EQ(gameData().loadIntDataByKey("wrapped", 0), 0);
}

}  // namespace
