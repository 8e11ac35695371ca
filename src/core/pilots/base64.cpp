/*
 * Encodes bytes three at a time into four characters through one shared routine for both
 * alphabets, and decodes the standard alphabet through a table built at compile time. Both
 * directions pass each group through a 24-bit integer, first byte or character in the highest
 * bits.
 */
#include "core/pilots/base64.hpp"

#include <array>
#include <cstdint>

namespace brelvix::core {
namespace {

constexpr std::string_view STANDARD = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view URL_SAFE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// A last group of one or two bytes gives two or three characters, then "=" if pad is set. "Ma"
// makes the group 0x4D6100, whose six-bit parts 19, 22 and 4 give "TWE", or "TWE=" padded.
std::string encode(std::string_view bytes, std::string_view alphabet, bool pad) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t left = bytes.size() - i;
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended over the
    // rest of the group.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(group >> 18) & 63];
    out += alphabet[(group >> 12) & 63];
    if (left > 1) out += alphabet[(group >> 6) & 63];
    else if (pad) out += '=';
    if (left > 2) out += alphabet[group & 63];
    else if (pad) out += '=';
  }
  return out;
}

// Maps a character to its six-bit value, and -1 marks characters outside the standard alphabet,
// "=" included.
constexpr std::array<int8_t, 256> decode_table() {
  std::array<int8_t, 256> table{};
  table.fill(-1);
  for (size_t i = 0; i < STANDARD.size(); ++i) table[static_cast<unsigned char>(STANDARD[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> DECODE = decode_table();

}  // namespace

std::string base64_encode(std::string_view bytes) { return encode(bytes, STANDARD, true); }

std::string base64url_encode(std::string_view bytes) { return encode(bytes, URL_SAFE, false); }

// Empty text decodes to an empty string. Unpadded text such as "TWE" fails the length check.
std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    int padding = 0;
    for (size_t k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      int value = DECODE[c];
      // In the first two places "=" falls through to the table's -1 and is refused, since one byte
      // already needs two characters.
      if (c == '=' && k >= 2) {
        ++padding;
        value = 0;
      } else if (value < 0) {
        return std::nullopt;
      }
      group = (group << 6) | static_cast<uint32_t>(value);
    }
    out += static_cast<char>((group >> 16) & 0xff);
    if (padding <= 1) out += static_cast<char>((group >> 8) & 0xff);
    if (padding == 0) out += static_cast<char>(group & 0xff);
  }
  return out;
}

}  // namespace brelvix::core
