// Taking private data out of the problem report before the player sees it: pilot names and
// ids become "pilot {n}", e-mail-like words "[email]", private words "[private]", profile
// paths "%USERPROFILE%" and token-like words "[redacted]".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct ReportPilot {
  int64_t character_id = 0;
  std::string name;
};

inline constexpr std::string_view PROFILE_PLACEHOLDER = "%USERPROFILE%";

// `pilots` in the character store's order (a pilot's number is its place in it); `private_words`
// sorted without duplicates; `home_dir` is the user's home folder, whose prefix of a path is
// replaced like a Windows profile path (empty: no such rule).
std::string redact_report(std::string_view text, const std::vector<ReportPilot>& pilots,
                          const std::vector<std::string>& private_words, std::string_view home_dir);

// Every occurrence of `word`, ignoring letter case when lower-casing keeps the byte lengths,
// else exactly.
std::string replace_ci(std::string_view text, std::string_view word, std::string_view replacement);

// Words holding "@" after their first character with a "." after it become "[email]".
std::string redact_emails(std::string_view text);

// Appends the word, or "[redacted]" when it looks like a token.
void redact_token_word(std::string_view word, std::string& out);

}  // namespace brelvix::domain
