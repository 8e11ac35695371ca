#include "core/pilots/utf8.hpp"

namespace brelvix::core {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

struct Sequence {
  size_t length;  // bytes taken
  bool valid;
};

// The sequence that starts at `i`: a whole valid character, or the longest start of one
// that breaks off (at least one byte), which counts as one invalid sequence.
Sequence sequence_at(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return {1, true};
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return {1, false};
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return {k, false};
    unsigned char next = byte(i + k);
    bool fits = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
    if (!fits) return {k, false};
  }
  return {length, true};
}

}  // namespace

std::optional<size_t> first_invalid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    Sequence s = sequence_at(text, i);
    if (!s.valid) return i;
    i += s.length;
  }
  return std::nullopt;
}

std::string utf8_lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Sequence s = sequence_at(text, i);
    if (s.valid) out.append(text.substr(i, s.length));
    else out.append(REPLACEMENT);
    i += s.length;
  }
  return out;
}

}  // namespace brelvix::core
