// libFuzzer target for the Base64 wrapping of saved scores: decoding any text must not crash, must be
// stable under re-encoding, and a score written the game's way must read back as the same number.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "game/state/Base64.h"
#include "game/state/DecimalText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::asText(data, size);

  // Stored text as the loader meets it.
  const std::string decoded = blockgrid::base64Decode(text);
  if (decoded.size() > text.size() / 4 * 3 + 2) fuzz::fail("decoding produced more bytes than the text holds");
  if (blockgrid::base64Decode(blockgrid::base64Encode(decoded)) != decoded)
    fuzz::fail("decoded bytes do not survive a second encoding");
  (void)blockgrid::atoiText(decoded);

  // The input as bytes to wrap: encoding must be exact and invertible.
  const std::string encoded = blockgrid::base64Encode(text);
  if (encoded.size() != (size + 2) / 3 * 4) fuzz::fail("encoded length is not 4 per 3 bytes, padded");
  if (blockgrid::base64Decode(encoded) != text) fuzz::fail("encoding does not decode to the same bytes");

  // A score stored as wrapped decimal text reads back unchanged.
  int score = 0;
  std::memcpy(&score, data, size < sizeof score ? size : sizeof score);
  const std::string stored = blockgrid::base64Encode(std::to_string(score));
  if (blockgrid::atoiText(blockgrid::base64Decode(stored)) != score) fuzz::fail("a stored score changed on reading");
  return 0;
}
