#include "domain/missions/wiki_scan.hpp"

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

// Bytes that are not UTF-8 count as characters of their own, so no ASCII byte is ever taken
// into a broken multi-byte character.
size_t utf8_char_length(std::string_view text, size_t index) {
  char32_t ignored;
  size_t len = base::decode_utf8_char(text, index, ignored);
  return len == 0 ? 1 : len;
}

// One character is white space exactly when trimming leaves nothing of it.
bool is_white_space_at(std::string_view text, size_t index, size_t len) {
  return base::trim(text.substr(index, len)).empty();
}

}  // namespace

size_t push_char_at(std::string& out, std::string_view text, size_t index) {
  size_t len = utf8_char_length(text, index);
  out.append(text.substr(index, len));
  return index + len;
}

bool is_ascii_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

size_t skip_ascii_blanks(std::string_view text, size_t index) {
  while (index < text.size() && is_ascii_blank(text[index])) ++index;
  return index;
}

bool has_ascii_ci_at(std::string_view text, size_t index, std::string_view prefix) {
  return index <= text.size() && text.size() - index >= prefix.size() &&
         base::equals_ignore_ascii_case(text.substr(index, prefix.size()), prefix);
}

std::string_view trim_start(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t len = utf8_char_length(text, i);
    if (!is_white_space_at(text, i, len)) break;
    i += len;
  }
  return text.substr(i);
}

size_t find_white_space(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size();) {
    size_t len = utf8_char_length(text, i);
    if (is_white_space_at(text, i, len)) return i;
    i += len;
  }
  return std::string_view::npos;
}

TemplateCallEnds::TemplateCallEnds(std::string_view text)
    : size_(text.size()), end_from_(text.size(), std::string_view::npos) {
  const size_t n = text.size();
  // Brace pairs read from the start of the text: each "{{" is matched by the "}}" that brings
  // the count back to where it was before it.
  std::vector<size_t> open;
  for (size_t i = 0; i + 1 < n;) {
    if (text[i] == '{' && text[i + 1] == '{') {
      open.push_back(i);
      i += 2;
    } else if (text[i] == '}' && text[i + 1] == '}') {
      if (!open.empty()) {
        end_from_[open.back()] = i + 2;
        open.pop_back();
      }
      i += 2;
    } else {
      ++i;
    }
  }
  // A call may also start at an odd offset in a run of "{". Counted from there, the run gives
  // (run end - start) / 2 levels, after which the pairs are the same as those read from the
  // start, so it closes where the matching pair opened at the same depth in the run closes.
  for (size_t run = 0; run < n;) {
    if (text[run] != '{') {
      ++run;
      continue;
    }
    size_t run_end = run;
    while (run_end < n && text[run_end] == '{') ++run_end;
    const size_t pairs = (run_end - run) / 2;
    for (size_t start = run; start + 2 <= run_end; ++start) {
      size_t levels = (run_end - start) / 2;
      end_from_[start] = end_from_[run + 2 * (pairs - levels)];
    }
    run = run_end;
  }
}

size_t ForwardSearch::next_from(size_t from) {
  bool still_first = searched_ && searched_from_ <= from && (found_ == std::string_view::npos || found_ >= from);
  if (!still_first) {
    searched_ = true;
    searched_from_ = from;
    found_ = text_.find(needle_, from);
  }
  return found_;
}

}  // namespace brelvix::domain
