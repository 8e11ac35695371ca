// Item types by id and by name from the universe database's `market_types`, for the names
// of ESI ids and for typed item names. Opened read-only; a missing file is never created.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::core {

// The names of the ids that are market types; empty when the database is missing.
std::map<int64_t, std::string> type_names_from_universe(const std::vector<int64_t>& ids);

// (type id, group id or 0) of the type with that name, ASCII case ignored, untrimmed.
std::optional<std::pair<int64_t, int64_t>> find_market_type_by_name(std::string_view name);

}  // namespace brelvix::core
