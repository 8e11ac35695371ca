// How planets are named: the type id of a planet type name, and a planet's display name from
// its system and its position in the system ("Amarr VIII").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::domain {

// Exact, case-sensitive names ("Temperate" is 11); nothing for any other name.
std::optional<int64_t> planet_type_id(std::string_view planet_type);

// The name of the planet type with that id; nothing for any other id.
std::optional<std::string_view> planet_type_name(int64_t type_id);

// The system name, a blank and the index in roman numerals; the name alone below index 1.
std::string roman_numeral(std::string_view system_name, int64_t celestial_index);

}  // namespace brelvix::domain
