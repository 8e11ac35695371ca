// Reads a mission's identity (name, variant, level) from a wiki page title such as
// "The Blockade (Guristas) (Level 4)" and from the page's Missiondetails template. Used by
// the mission search and the mission guide; an answer that cannot be read is absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace brelvix::domain {

struct MissionSearchHit {
  std::string title;  // trimmed
  std::string name;  // without level and variant
  std::string variant;  // usually the faction met; empty when there is none
  uint32_t level = 0;  // 0 when none was found
  bool operator==(const MissionSearchHit&) const = default;
};

// For titles ending in "(Level N)" with one digit, any letter case.
std::optional<MissionSearchHit> split_mission_title(std::string_view title);

// For titles ending in a variant such as "(Guristas)" and without a level part; level 0.
std::optional<MissionSearchHit> split_variant_title(std::string_view title);

// From the page's first Missiondetails call, falling back on the title for name and variant.
std::optional<MissionSearchHit> parse_missiondetails_template(std::string_view title, std::string_view wikitext);

// The level 1 to 5 of the page's first Missiondetails call.
std::optional<uint32_t> read_missiondetails_level(std::string_view wikitext);

// The first digit 1 to 5 that follows the word "level" somewhere later in the text.
std::optional<uint32_t> level_from_text(std::string_view text);

// "Base (inside)" as (base, inside); the inside holds no parentheses, the base may be empty.
std::optional<std::pair<std::string_view, std::string_view>> split_paren_suffix(std::string_view text);

// "1 of 3": the parentheses of a multi-part mission, not a variant.
bool is_part_n_of_m(std::string_view text);

// "Level 4 ..." in any case.
bool starts_with_level_word(std::string_view text);

}  // namespace brelvix::domain
