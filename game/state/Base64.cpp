// Base64 encoding and the lenient decoding the saved scores rely on.
#include "game/state/Base64.h"

#include <array>
#include <cstdint>

namespace blockgrid {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeDecodeTable() {
  std::array<int, 256> table{};
  // Zero is the value of "A", so unused entries need a mark outside 0 to 63.
  for (int& entry : table) entry = kNotInAlphabet;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  // The exact length, as each started group of three bytes gives four characters: 5 bytes give 7 /
  // 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to unsigned char keep a byte above 127 from being sign-extended over its
    // neighbours' bits.
    const std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t tail = bytes.size() - i;
  if (tail == 0) return out;
  // The missing bytes stay zero bits. The single byte "7" (0x37) gives the sextets 13 and 48, so
  // the result is "Nw==".
  std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
  if (tail == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
  out += kAlphabet[(group >> 18) & 63];
  out += kAlphabet[(group >> 12) & 63];
  out += tail == 2 ? kAlphabet[(group >> 6) & 63] : '=';
  out += '=';
  return out;
}

std::string base64Decode(std::string_view text) {
  std::string out;
  // Whole groups give three bytes each and a left-over group at most two, so the string does not
  // grow in the loop.
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t group = 0;
  int sextets = 0;
  for (const char c : text) {
    const int value = kDecodeTable[static_cast<unsigned char>(c)];
    if (value == kNotInAlphabet) break;  // "=" is not in the alphabet either
    group = group << 6 | static_cast<std::uint32_t>(value);
    if (++sextets == 4) {
      out += static_cast<char>((group >> 16) & 0xFF);
      out += static_cast<char>((group >> 8) & 0xFF);
      out += static_cast<char>(group & 0xFF);
      group = 0;
      sextets = 0;
    }
  }
  // Left-over characters carry 12 or 18 bits: one or two whole bytes; a single one carries none.
  if (sextets == 2) {
    // The lowest 4 of the 12 bits are the encoder's filling and are dropped: "Nw" is 13 * 64 + 48
    // = 880, and 880 >> 4 is 55, the character "7".
    out += static_cast<char>((group >> 4) & 0xFF);
  } else if (sextets == 3) {
    out += static_cast<char>((group >> 10) & 0xFF);
    out += static_cast<char>((group >> 2) & 0xFF);
  }
  return out;
}

}  // namespace blockgrid
