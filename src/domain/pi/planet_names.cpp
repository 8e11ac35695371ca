/*
 * Translates planet type names to ids and back, and builds display names with roman numerals. Both
 * lookups scan one table, so they agree as long as names and ids in it stay unique.
 */
#include "domain/pi/planet_names.hpp"

#include <array>
#include <utility>

namespace brelvix::domain {
namespace {

// The names are literals, so the views that planet_type_name returns stay valid for the whole run
// of the program.
constexpr std::array<std::pair<std::string_view, int64_t>, 8> PLANET_TYPE_IDS = {{
    {"Temperate", 11},
    {"Ice", 12},
    {"Gas", 13},
    {"Oceanic", 2014},
    {"Lava", 2015},
    {"Barren", 2016},
    {"Storm", 2017},
    {"Plasma", 2063},
}};

// Values must stay in descending order, with the subtractive pairs as rows of their own: 14 takes
// X, then IV, rather than XIIII.
constexpr std::array<std::pair<int64_t, std::string_view>, 13> NUMERALS = {{
    {1000, "M"},
    {900, "CM"},
    {500, "D"},
    {400, "CD"},
    {100, "C"},
    {90, "XC"},
    {50, "L"},
    {40, "XL"},
    {10, "X"},
    {9, "IX"},
    {5, "V"},
    {4, "IV"},
    {1, "I"},
}};

}  // namespace

std::optional<int64_t> planet_type_id(std::string_view planet_type) {
  for (const auto& [name, id] : PLANET_TYPE_IDS) {
    if (name == planet_type) return id;
  }
  return std::nullopt;
}

std::optional<std::string_view> planet_type_name(int64_t type_id) {
  for (const auto& [name, id] : PLANET_TYPE_IDS) {
    if (id == type_id) return name;
  }
  return std::nullopt;
}

// Greedy from the largest value down, with no upper limit: 4000 is MMMM.
std::string roman_numeral(std::string_view system_name, int64_t celestial_index) {
  std::string name(system_name);
  if (celestial_index < 1) return name;
  name += ' ';
  int64_t rest = celestial_index;
  for (const auto& [value, numeral] : NUMERALS) {
    for (; rest >= value; rest -= value) name += numeral;
  }
  return name;
}

}  // namespace brelvix::domain
