// Scanning primitives that the wiki markup readers share: stepping over UTF-8 characters,
// ASCII blanks and case, and two look-ups that keep a left-to-right scan linear even when a
// page is full of openings that never close.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

// Appends the character that starts at `index` to `out` and gives the index of the next one.
// Bytes that are not UTF-8 are taken one at a time.
size_t push_char_at(std::string& out, std::string_view text, size_t index);

// Space, tab, line feed, form feed and carriage return; a vertical tab is not one.
bool is_ascii_blank(char c);
size_t skip_ascii_blanks(std::string_view text, size_t index);

// True when `text` holds `prefix` at `index`, A-Z and a-z comparing equal.
bool has_ascii_ci_at(std::string_view text, size_t index, std::string_view prefix);

// The text without its leading Unicode white space.
std::string_view trim_start(std::string_view text);

// The first index at or after `from` of a white-space character, or npos.
size_t find_white_space(std::string_view text, size_t from);

// Where the template call opened by the "{{" at a position ends: every "{{" adds a level,
// every "}}" removes one, and the call ends after the "}}" that closes its first level (the
// text length when it never closes). Built once per text, so a scanner that tries a call at
// every "{{" does not count the same braces again for each of them.
class TemplateCallEnds {
 public:
  explicit TemplateCallEnds(std::string_view text);
  // `start` must hold "{{".
  size_t end_of_call_at(size_t start) const { return is_closed(start) ? end_from_[start] : size_; }
  bool is_closed(size_t start) const { return end_from_[start] != std::string_view::npos; }

 private:
  size_t size_;
  std::vector<size_t> end_from_;  // npos for a call that never closes
};

// The first occurrence of `needle` at or after a position. The answer is remembered, so a scan
// that asks from further on (before that occurrence) gets it without searching again.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}
  size_t next_from(size_t from);

 private:
  std::string_view text_;
  std::string_view needle_;
  bool searched_ = false;
  size_t searched_from_ = 0;
  size_t found_ = std::string_view::npos;
};

}  // namespace brelvix::domain
