// Chain text, the plain form in which players hand each other their chains: a header line,
// then one line per link with the two systems by name, their signatures, the hole's code,
// its times, marks and kind, and the note. Writing, and reading another player's text with
// what it may carry held to what this system itself would store. Pure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

inline constexpr std::string_view CHAIN_TEXT_HEADER = "Brelvix chain v1";

// The lines of the links in the given order after the header; `name_of` gives the text
// written for a system.
std::string export_chain_text(std::span<const WhLink> links, const std::function<std::string(int64_t)>& name_of);

// The system's name, or its id in decimal when the map is absent or doesn't know it.
std::string starmap_name_or_id(const StarMap* map, int64_t system_id);

// A decimal id the map knows, else the system of that name without regard to ASCII case
// (the smallest id when names repeat).
std::optional<int64_t> resolve_chain_system_ref(const StarMap& map, std::string_view text);

// The two trimmed sides of the first " > ".
std::optional<std::pair<std::string, std::string>> split_chain_pair(std::string_view text);

// The value of the first blank-separated token "key=value" (the value may be empty).
std::optional<std::string> find_chain_field(std::string_view field, std::string_view key);

struct ChainTextParse {
  std::vector<WhLink> links;
  // "Line {}: ..." for each line that gave no link, in line order.
  std::vector<std::string> errors;
};

// Lines count from 1, blank ones and the header included. A life is held to the longest
// lifetime the map knows, a code to a known wormhole type, a signature to the scanner's
// form, and a kind to "unconfirmed" or "wormhole".
ChainTextParse parse_chain_text(std::string_view text, const StarMap& map, double now);

// The parsed links worth saving: not expired, times in order and not over a day ahead, and
// newer than a stored live link of the same systems.
std::vector<WhLink> links_to_import(std::span<const WhLink> parsed, const LinkMap& stored, double now);

}  // namespace brelvix::domain
