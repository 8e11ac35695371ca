// Reads the game's directional-scanner window as copied by the player: tab-separated rows of
// type id, name, type name and distance, in the number formats of the English, German, French
// and Russian clients. Never fails: what doesn't read as a row is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

struct DscanRow {
  std::optional<int64_t> type_id;  // older copies have no type column
  std::optional<double> distance_km;
  std::string name;
  std::string type_name;  // never empty
};

std::vector<DscanRow> parse_dscan_text(std::string_view text);

std::optional<DscanRow> parse_dscan_line(std::string_view line);

// Kilometres from texts such as "1,234 km", "1.234,5 km", "12 345 km", "500 m" or "2,5 AU";
// none for a bare number, a hyphen or an unknown unit.
std::optional<double> parse_dscan_distance(std::string_view text);

// The text without blanks, no-break, thin and narrow no-break spaces (digit-group separators).
std::string strip_number_spaces(std::string_view text);

}  // namespace brelvix::domain
