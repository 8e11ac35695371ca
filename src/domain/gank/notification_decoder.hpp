// Turns an in-game notification (its ESI type name and YAML-like text) into one readable line
// for a pilot's Alerts tab: a title, a kind, the ids it refers to and its ISK amount. Fixed
// tables only; nothing is looked up, and no input makes it fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::domain {

struct DecodedNotice {
  bool has_amount = false;  // an amount above 0 was read
  double amount = 0;
  std::string title;
  std::vector<std::pair<std::string, int64_t>> references;  // (label, id), each id once
  std::string kind;
};

DecodedNotice notification_title(std::string_view type, std::string_view text);

// "CorpKickedByCEO" gives "Corp kicked by CEO": words split at capitals, acronyms kept.
std::string humanize_notification_type(std::string_view type);

// Without the single and double quotes around the text.
std::string_view trim_quotes(std::string_view text);

}  // namespace brelvix::domain
