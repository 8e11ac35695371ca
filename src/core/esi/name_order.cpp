/*
 * Splits a text into code points and lower-cases them piece by piece, treating the capital sigma
 * apart because its form depends on the letters around it. Names are then ordered by comparing the
 * lowered strings.
 */
#include "core/esi/name_order.hpp"

#include <vector>

#include "base/unicode.hpp"

namespace brelvix::core {
namespace {

constexpr char32_t CAPITAL_SIGMA = U'\u03A3';
// Lies above U+10FFFF, the last code point, so it can't be mistaken for a decoded character.
constexpr char32_t INVALID_BYTE = 0xFFFFFFFF;

// `bytes` is a view into the split text, which must outlive the pieces.
struct Piece {
  char32_t code_point;  // INVALID_BYTE for a byte that is no UTF-8
  std::string_view bytes;
};

bool is_cased(char32_t c) { return base::is_uppercase_letter(c) || base::is_lowercase_letter(c); }

// The marks and punctuation that a word's letters may carry between them.
bool is_case_ignorable(char32_t c) {
  switch (c) {
    case U'\'': case U'.': case U':': case U'^': case U'`': case U'\u00A8': case U'\u00AD': case U'\u00AF':
    case U'\u00B4': case U'\u00B7': case U'\u00B8': case U'\u2018': case U'\u2019': case U'\u2024':
    case U'\u2027':
      return true;
    default:
      break;
  }
  return (c >= U'\u0300' && c <= U'\u036F') || (c >= U'\u0483' && c <= U'\u0489') ||
         (c >= U'\u200B' && c <= U'\u200F') || (c >= U'\u1AB0' && c <= U'\u1AFF') ||
         (c >= U'\u1DC0' && c <= U'\u1DFF') || (c >= U'\u20D0' && c <= U'\u20FF') || (c >= U'\uFE20' && c <= U'\uFE2F');
}

std::vector<Piece> split_code_points(std::string_view text) {
  std::vector<Piece> pieces;
  for (size_t at = 0; at < text.size();) {
    char32_t c;
    size_t length = base::decode_utf8_char(text, at, c);
    if (length == 0) {
      // Advancing by a single byte keeps the loop moving and lets decoding start afresh at the
      // next one.
      pieces.push_back({INVALID_BYTE, text.substr(at, 1)});
      ++at;
    } else {
      pieces.push_back({c, text.substr(at, length)});
      at += length;
    }
  }
  return pieces;
}

// Final_Sigma: a cased letter before it and none after it, case-ignorable marks skipped.
bool ends_a_word(const std::vector<Piece>& pieces, size_t at) {
  bool cased_before = false;
  // The index is tested before it is lowered, so this visits at-1 down to 0 and doesn't run at all
  // for the first piece.
  for (size_t i = at; i-- > 0;) {
    if (is_case_ignorable(pieces[i].code_point)) continue;
    cased_before = is_cased(pieces[i].code_point);
    break;
  }
  if (!cased_before) return false;
  for (size_t i = at + 1; i < pieces.size(); ++i) {
    if (is_case_ignorable(pieces[i].code_point)) continue;
    return !is_cased(pieces[i].code_point);
  }
  // Nothing but ignorable marks, or nothing at all, follows: the word ends here.
  return true;
}

}  // namespace

std::string lowercase_full(std::string_view text) {
  std::vector<Piece> pieces = split_code_points(text);
  std::string lowered;
  lowered.reserve(text.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    // In "ΣΟΣ" the first sigma has no letter before it and goes to utf8_lower; the last follows a
    // cased letter and ends the text, so it becomes the final form.
    if (pieces[i].code_point == CAPITAL_SIGMA && ends_a_word(pieces, i)) {
      lowered += "\u03C2";
    } else {
      lowered += base::utf8_lower(pieces[i].bytes);
    }
  }
  return lowered;
}

bool compare_names_ignoring_case(std::string_view a, std::string_view b) {
  return lowercase_full(a) < lowercase_full(b);
}

}  // namespace brelvix::core
