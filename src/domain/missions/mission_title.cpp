/*
 * Splits a mission's name, variant and level out of two sources: the parentheses that close a page
 * title, and the parameters of the page's first Missiondetails call. The title readers all go
 * through last_paren_group and peel from the right, since the level part stands last and the
 * variant before it. The template reader prefers what the call says and asks the title for a name
 * or variant the call lacks. Helpers pass views into the caller's text, so these must not outlive
 * it; a MissionSearchHit owns copies.
 */
#include "domain/missions/mission_title.hpp"

#include <fmt/format.h>

#include <limits>

#include "base/text.hpp"
#include "domain/missions/wiki_templates.hpp"
#include "domain/missions/wikitext.hpp"

namespace brelvix::domain {
namespace {

using base::equals_ignore_ascii_case;
using base::trim;

bool holds_paren(std::string_view text) { return text.find_first_of("()") != std::string_view::npos; }

// "before (inside)" at the end of the text, split at the last " (".
std::optional<std::pair<std::string_view, std::string_view>> last_paren_group(std::string_view text) {
  // The group must close the text and have a space before its "(". In "The Blockade (Guristas)",
  // 23 bytes long, open is 12, so the inside starts at 14 and runs 23 - 1 - 14 = 8 bytes. The
  // final ")" lies after the " (" found, so that length cannot go below zero.
  if (!text.ends_with(')')) return std::nullopt;
  size_t open = text.rfind(" (");
  if (open == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, open), text.substr(open + 2, text.size() - 1 - (open + 2))};
}

// Parentheses that name a version of the mission rather than a level, a part or a
// disambiguation page.
bool is_variant_text(std::string_view inside) {
  return !starts_with_level_word(inside) && !is_part_n_of_m(inside) &&
         !equals_ignore_ascii_case(inside, "disambiguation");
}

struct TitleParts {
  std::string_view name;
  std::string_view variant;
};

// The title without a trailing level part and without a trailing variant.
TitleParts title_parts(std::string_view title) {
  // The level has to go first, because split_paren_suffix sees only the last group: "The Blockade
  // (Guristas) (Level 4)" becomes "The Blockade (Guristas)" and then "The Blockade" with variant
  // "Guristas". A closing "(1 of 3)" is no variant and stays in the name.
  TitleParts parts{trim(title), {}};
  if (auto level = split_paren_suffix(parts.name); level && starts_with_level_word(level->second)) {
    parts.name = level->first;
  }
  if (auto variant = split_paren_suffix(parts.name); variant && is_variant_text(variant->second)) {
    parts.name = variant->first;
    parts.variant = variant->second;
  }
  return parts;
}

std::optional<TemplateParams> first_missiondetails_params(std::string_view wikitext) {
  auto calls = find_wiki_templates(wikitext, "Missiondetails");
  // Absent means the page has no such call; a call without parameters still gives an (empty) set.
  if (calls.empty()) return std::nullopt;
  return split_template_params(calls.front().params);
}

std::optional<int32_t> parse_i32(std::string_view text) {
  auto value = base::parse_i64(text);
  // The range is checked before narrowing, as a cast alone could turn 4294967300 into 4, which
  // would pass for a level.
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

std::optional<uint32_t> level_from_param(std::string_view raw) {
  std::string cleaned = clean_wikitext(raw);
  std::string_view value = trim(cleaned);
  // A number decides by itself: "4" gives 4 and "7" gives nothing. Only text that is no number,
  // such as "Level 4", is searched for the word.
  if (auto number = parse_i32(value)) {
    if (*number >= 1 && *number <= 5) return static_cast<uint32_t>(*number);
    return std::nullopt;
  }
  return level_from_text(value);
}

// "Dread Pirate Scarlet, Level 3" names the mission "Dread Pirate Scarlet".
std::string strip_level_suffix(std::string_view name) {
  std::string lowered = base::ascii_lower(name);
  for (int level = 1; level <= 5; ++level) {
    // The form with the comma is tried first, so the usual comma leaves with the suffix: 29 bytes
    // less the 9 of ", level 3" keep the 20 of "Dread Pirate Scarlet".
    for (const char* form : {", level {}", " level {}"}) {
      std::string suffix = fmt::format(fmt::runtime(form), level);
      if (!std::string_view(lowered).ends_with(suffix)) continue;
      std::string_view kept = trim(name.substr(0, name.size() - suffix.size()));
      // Drops commas still left, as when two spaces followed one. If nothing but commas is kept,
      // npos + 1 wraps to 0 and the result is empty.
      kept = kept.substr(0, kept.find_last_not_of(',') + 1);
      return std::string(trim(kept));
    }
  }
  return std::string(name);
}

// The pointer leads into `named` and is good only as long as that is. Keys that differ only in
// case can stand side by side; the first in iteration order wins.
const std::string* first_named_ci(const NamedParams& named, std::string_view key) {
  for (const auto& [k, value] : named) {
    if (equals_ignore_ascii_case(k, key)) return &value;
  }
  return nullptr;
}

}  // namespace

std::optional<MissionSearchHit> split_mission_title(std::string_view title) {
  std::string_view t = trim(title);
  size_t at = base::ascii_lower(t).rfind(" (level ");
  // " (level " takes 8 bytes, the digit and ")" one each, so the part must start exactly 10 bytes
  // before the end. This turns away "(Level 10)" and level parts with text after them. Lowering
  // only ASCII letters keeps offsets valid for `t`.
  if (at == std::string::npos || !t.ends_with(')') || t.size() != at + 10) return std::nullopt;
  char digit = t[at + 8];
  if (digit < '0' || digit > '9') return std::nullopt;
  std::string_view name = t.substr(0, at);
  if (name.empty()) return std::nullopt;
  std::string_view variant;
  if (auto group = last_paren_group(name); group && !group->second.empty() && !holds_paren(group->second)) {
    if (group->first.empty()) return std::nullopt;
    name = group->first;
    variant = group->second;
  }
  return MissionSearchHit{std::string(t), std::string(name), std::string(variant),
                          static_cast<uint32_t>(digit - '0')};
}

std::optional<MissionSearchHit> split_variant_title(std::string_view title) {
  std::string_view t = trim(title);
  // Titles with a one-digit level belong to split_mission_title. Others such as "(Level 10)" get
  // past this line but are refused by is_variant_text.
  if (split_mission_title(t)) return std::nullopt;
  auto group = last_paren_group(t);
  if (!group) return std::nullopt;
  auto [base, inside] = *group;
  // Just one group is accepted: with "A (B) (C)" the base still holds parentheses and there is no
  // answer.
  if (base.empty() || inside.empty() || holds_paren(base) || holds_paren(inside)) return std::nullopt;
  if (!is_variant_text(inside)) return std::nullopt;
  return MissionSearchHit{std::string(t), std::string(base), std::string(inside), 0};
}

std::optional<std::pair<std::string_view, std::string_view>> split_paren_suffix(std::string_view text) {
  auto group = last_paren_group(trim(text));
  if (!group || group->second.empty() || holds_paren(group->second)) return std::nullopt;
  return std::pair{trim(group->first), group->second};
}

bool is_part_n_of_m(std::string_view text) {
  auto digits_word = [](std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Digits and "of" hold no white space, so the words are what lies between the gaps.
  std::string_view rest = trim(text);
  size_t first_end = rest.find_first_not_of("0123456789");
  if (first_end == 0 || first_end == std::string_view::npos) return false;
  std::string_view after_first = rest.substr(first_end);
  std::string_view second = trim(after_first);
  // An unchanged size after trimming means no gap followed the digits, so "1of 3" fails. `rest` is
  // already trimmed at its end, hence a shorter view can only have lost leading white space. For
  // "1 of 3" the views are " of 3", "of 3", " 3" and "3".
  if (second.size() == after_first.size() || !base::equals_ignore_ascii_case(second.substr(0, 2), "of")) {
    return false;
  }
  std::string_view after_second = second.substr(2);
  std::string_view third = trim(after_second);
  return third.size() < after_second.size() && digits_word(third);
}

bool starts_with_level_word(std::string_view text) {
  // The space is part of the test, so "Levels" does not count.
  return text.size() > 5 && base::ascii_lower(text.substr(0, 6)) == "level ";
}

std::optional<uint32_t> level_from_text(std::string_view text) {
  std::string lowered = base::ascii_lower(text);
  // Occurrences before the same digit all find that digit, so it is looked up once for them.
  size_t digit = std::string::npos;
  for (size_t at = lowered.find("level"); at != std::string::npos; at = lowered.find("level", at + 1)) {
    if (digit == std::string::npos || digit < at + 5) digit = lowered.find_first_of("0123456789", at + 5);
    // With no digit left in the text, later occurrences of "level" cannot have one either.
    if (digit == std::string::npos) return std::nullopt;
    // A digit outside 1 to 5 does not end the search: in "Level 7, level 3" the 7 is refused and
    // the second "level" leads to 3.
    if (lowered[digit] >= '1' && lowered[digit] <= '5') return static_cast<uint32_t>(lowered[digit] - '0');
  }
  return std::nullopt;
}

std::optional<uint32_t> read_missiondetails_level(std::string_view wikitext) {
  auto params = first_missiondetails_params(wikitext);
  if (!params) return std::nullopt;
  // Every spelling of the level key is tried before the name is looked at, and an unusable value
  // does not stop the loop. The name then serves for calls that state the level only there, as in
  // "Dread Pirate Scarlet, Level 3".
  for (const auto& [key, value] : params->named) {
    if (!equals_ignore_ascii_case(key, "level")) continue;
    if (auto level = level_from_param(value)) return level;
  }
  for (const auto& [key, value] : params->named) {
    if (!equals_ignore_ascii_case(key, "name")) continue;
    if (auto level = level_from_text(value)) return level;
  }
  return std::nullopt;
}

std::optional<MissionSearchHit> parse_missiondetails_template(std::string_view title, std::string_view wikitext) {
  auto params = first_missiondetails_params(wikitext);
  if (!params) return std::nullopt;
  TitleParts from_title = title_parts(title);

  std::string name;
  const std::string* name_param = first_named_ci(params->named, "name");
  std::string cleaned_name = name_param ? clean_wikitext(*name_param) : std::string();
  if (!cleaned_name.empty()) {
    name = strip_level_suffix(trim(cleaned_name));
  } else {
    name = from_title.name;
  }
  // A template name that is nothing but its level part names no mission; the title is not asked.
  if (name.empty()) return std::nullopt;

  std::string variant;
  // A Faction that is missing or cleans to nothing lets Faction1 answer, and after both the
  // title's variant.
  for (std::string_view key : {"Faction", "Faction1"}) {
    const std::string* faction = first_named_ci(params->named, key);
    if (faction) variant = clean_wikitext(*faction);
    if (!variant.empty()) break;
  }
  if (variant.empty()) variant = from_title.variant;

  // The level comes from the template alone: a title ending in "(Level 4)" still gives 0 when the
  // call states none.
  return MissionSearchHit{std::string(trim(title)), std::move(name), std::move(variant),
                          read_missiondetails_level(wikitext).value_or(0)};
}

}  // namespace brelvix::domain
