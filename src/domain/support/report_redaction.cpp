/*
 * Rewrites a report text in a chain of passes, each working on the output of the one before:
 * percent decoding, e-mails, pilot names and ids, the home folder, private words, Windows profile
 * paths and last token-like words. The order matters, because one pass can insert or remove
 * characters that the next one matches on. The passes share no state, and most of them copy the
 * untouched stretches and the replacements into a new string from left to right.
 */
#include "domain/support/report_redaction.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "base/text.hpp"
#include "domain/support/hex_text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

// Log lines hold request addresses, so an encoded name or e-mail is decoded before matching.
std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && hex_digit_value(text[i + 1]) >= 0 && hex_digit_value(text[i + 2]) >= 0) {
      // "%40" gives 4 * 16 + 0 = 64, the "@" that the e-mail pass looks for. An incomplete escape
      // such as "%4" at the end is copied as it stands.
      bytes.push_back(static_cast<char>(hex_digit_value(text[i + 1]) * 16 + hex_digit_value(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  // Escapes can spell any byte sequence, so the result goes through the UTF-8 decoder and encoder
  // once before later passes read it as characters.
  return base::encode_utf8(base::decode_utf8(bytes));
}

// `word` must not be empty: the search would then find the same position forever. replace_ci
// returns early for an empty word, and an id in decimal has at least one digit. Replacements
// aren't searched again.
std::string replace_exact(std::string_view text, std::string_view word, std::string_view replacement) {
  std::string out;
  size_t at = 0;
  for (size_t found = text.find(word); found != std::string_view::npos; found = text.find(word, at)) {
    out.append(text.substr(at, found - at)).append(replacement);
    at = found + word.size();
  }
  out.append(text.substr(at));
  return out;
}

// Byte length of the Unicode white space at `at`, 0 when there is none.
size_t white_space_at(std::string_view text, size_t at) {
  char32_t c = 0;
  size_t length = base::decode_utf8_char(text, at, c);
  return length > 0 && base::is_white_space(c) ? length : 0;
}

std::optional<size_t> find_ascii_ci(std::string_view text, std::string_view pattern, size_t from) {
  // Adding on the left avoids the unsigned wrap that text.size() - pattern.size() would give for a
  // text shorter than the pattern.
  for (size_t at = from; at + pattern.size() <= text.size(); ++at) {
    if (base::equals_ignore_ascii_case(text.substr(at, pattern.size()), pattern)) return at;
  }
  return std::nullopt;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// C:\Users\Name and c:/users/name up to the next separator, quote or line end.
std::string redact_windows_profiles(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (true) {
    auto backslash = find_ascii_ci(text, ":\\users\\", at);
    auto slash = find_ascii_ci(text, ":/users/", at);
    // Takes the earlier of the two matches. The missing cases are handled first because an empty
    // optional compares below every position and std::min would pick it.
    std::optional<size_t> found = !backslash ? slash : !slash ? backslash : std::min(backslash, slash);
    if (!found) break;
    // The drive letter goes with the path, but never from before `at`: that part is already
    // written, and start - at would wrap around.
    size_t start = *found > at && is_ascii_letter(text[*found - 1]) ? *found - 1 : *found;
    // Both patterns are 8 characters long, so the search begins at the profile name. In
    // "C:\Users\Ann\x.log" the match is at 1, the name starts at 9 and ends at 12, which leaves
    // "%USERPROFILE%\x.log".
    size_t end = text.find_first_of("\n\r\"'/\\", *found + 8);
    if (end == std::string_view::npos) end = text.size();
    out.append(text.substr(at, start - at)).append(PROFILE_PLACEHOLDER);
    at = end;
  }
  out.append(text.substr(at));
  return out;
}

bool is_path_name_char(char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '_' || c == '-'; }

// The home folder as a whole path component, so /home/ann does not touch /home/anna.
std::string redact_home_prefix(std::string_view text, std::string_view home_dir) {
  while (home_dir.size() > 1 && home_dir.back() == '/') home_dir.remove_suffix(1);
  // A home of "/" would match at every slash in the text, so it counts as no home at all.
  if (home_dir.size() <= 1) return std::string(text);
  std::string out;
  size_t at = 0;
  for (size_t found = text.find(home_dir); found != std::string_view::npos; found = text.find(home_dir, at)) {
    size_t end = found + home_dir.size();
    bool whole = end == text.size() || !is_path_name_char(text[end]);
    // A partial match is copied back unchanged, and the search still moves on behind it.
    out.append(text.substr(at, found - at)).append(whole ? PROFILE_PLACEHOLDER : home_dir);
    at = end;
  }
  out.append(text.substr(at));
  return out;
}

// Letters, digits and the signs of both base64 alphabets. A dot is not among them, so a dotted
// token is judged piece by piece.
bool is_token_char(char c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '/' || c == '=' || c == '_';
}

std::string redact_tokens(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    if (!is_token_char(text[at])) {
      out.push_back(text[at++]);
      continue;
    }
    size_t start = at;
    while (at < text.size() && is_token_char(text[at])) ++at;
    redact_token_word(text.substr(start, at - start), out);
  }
  return out;
}

// Longest first, so a name that contains another is replaced whole; ties keep their order.
template <class T, class Key>
std::vector<T> longest_first(std::vector<T> items, Key key) {
  std::stable_sort(items.begin(), items.end(),
                   [&](const T& a, const T& b) { return key(a).size() > key(b).size(); });
  return items;
}

}  // namespace

std::string replace_ci(std::string_view text, std::string_view word, std::string_view replacement) {
  if (word.empty()) return std::string(text);
  std::string lower_text = base::utf8_lower(text);
  std::string lower_word = base::utf8_lower(word);
  // Positions found in the lowered text are used to cut the original, so the lengths must agree.
  // Some letters change size, such as the Kelvin sign with 3 bytes and its lower case "k" with 1.
  if (lower_text.size() != text.size() || lower_word.size() != word.size()) {
    return replace_exact(text, word, replacement);
  }
  std::string out;
  size_t at = 0;
  for (size_t found = lower_text.find(lower_word); found != std::string::npos;
       found = lower_text.find(lower_word, at)) {
    out.append(text.substr(at, found - at)).append(replacement);
    at = found + word.size();
  }
  out.append(text.substr(at));
  return out;
}

std::string redact_emails(std::string_view text) {
  std::string out;
  size_t at = 0;
  // Each round takes one word and the white space after it, so `at` moves on even when the text
  // starts with a blank and the word is empty. The white space is copied unchanged.
  while (at < text.size()) {
    size_t start = at;
    while (at < text.size() && white_space_at(text, at) == 0) ++at;
    std::string_view word = text.substr(start, at - start);
    size_t space_start = at;
    for (size_t length = 0; at < text.size() && (length = white_space_at(text, at)) > 0;) at += length;
    size_t mark = word.find('@');
    bool email = mark != std::string_view::npos && mark > 0 && word.find('.', mark + 1) != std::string_view::npos;
    // The whole word is replaced, including brackets or commas that touch the address.
    out.append(email ? std::string_view("[email]") : word).append(text.substr(space_start, at - space_start));
  }
  return out;
}

void redact_token_word(std::string_view word, std::string& out) {
  bool all_hex = std::all_of(word.begin(), word.end(), [](char c) { return hex_digit_value(c) >= 0; });
  bool digit = std::any_of(word.begin(), word.end(), is_ascii_digit);
  bool upper = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  bool lower = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  bool slash = word.find('/') != std::string_view::npos;
  // Three signs of a token: 32 or more hex digits, 20 or more characters mixing digits with both
  // letter cases, or 40 or more of any kind without a slash. The slash exception keeps long
  // lower-case paths readable.
  bool token = (word.size() >= 32 && all_hex) || (word.size() >= 20 && digit && upper && lower) ||
               (word.size() >= 40 && !slash);
  out.append(token ? std::string_view("[redacted]") : word);
}

std::string redact_report(std::string_view text, const std::vector<ReportPilot>& pilots,
                          const std::vector<std::string>& private_words, std::string_view home_dir) {
  std::string out = redact_emails(percent_decode(text));

  struct Numbered {
    const ReportPilot* pilot;
    size_t number;
  };
  std::vector<Numbered> numbered;
  // Numbers are given before sorting by length, so a label follows the place in `pilots`. Of "Ann"
  // and "Anna Lee" the second is replaced first but stays pilot 2.
  for (size_t i = 0; i < pilots.size(); ++i) numbered.push_back({&pilots[i], i + 1});
  for (const Numbered& entry : longest_first(numbered, [](const Numbered& n) -> const std::string& { return n.pilot->name; })) {
    std::string label = fmt::format("pilot {}", entry.number);
    out = replace_ci(out, base::trim(entry.pilot->name), label);
    out = replace_exact(out, std::to_string(entry.pilot->character_id), label);
  }

  // Before the private words, which hold the user name that the home folder ends with.
  out = redact_home_prefix(out, home_dir);
  std::vector<std::string> words;
  for (const std::string& word : private_words) {
    // Words of one or two bytes are left out, as they would match inside ordinary words: "ab" in
    // "table".
    if (base::trim(word).size() > 2) words.push_back(word);
  }
  for (const std::string& word : longest_first(words, [](const std::string& w) -> const std::string& { return w; })) {
    out = replace_ci(out, base::trim(word), "[private]");
  }

  // Profile paths go before tokens, since "/" counts as a token character and a long path could be
  // swallowed with its "/Users/" mark. A user name already turned into "[private]" is no
  // hindrance: the path pass removes whatever stands up to the next separator.
  return redact_tokens(redact_windows_profiles(out));
}

}  // namespace brelvix::domain
