// Read-only lookups over the universe database: item type names, the market type search,
// system names and security, and the system of a station. Each call opens its own connection
// (except `system_names_securities`, which borrows the caller's); a missing database or a
// failed query gives the empty or absent answer, never an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace brelvix::app {

struct TypeHit {
  int64_t type_id = 0;
  std::string name;
  std::string group;  // the type's group ("Mineral", "Frigate"); empty when the universe has none
  friend bool operator==(const TypeHit&, const TypeHit&) = default;
};

struct SystemEntry {
  int64_t system_id = 0;
  std::string name;
  double security = 0;
  friend bool operator==(const SystemEntry&, const SystemEntry&) = default;
};

std::unordered_map<int64_t, std::string> market_type_names(std::span<const int64_t> type_ids);

// Names containing the trimmed query (ASCII case ignored; "%", "_" and "!" match
// themselves): the exact name first, then names starting with it, then shorter names, then
// byte order. Empty for a query under 2 bytes once trimmed.
std::vector<TypeHit> search_market_types(std::string_view query, int64_t limit);

// "%", "_" and "!" escaped with "!" for LIKE ... ESCAPE '!'.
std::string escape_like_pattern(std::string_view text);

struct NameSecurity {
  std::string name;
  double security = 0;
  friend bool operator==(const NameSecurity&, const NameSecurity&) = default;
};

std::optional<NameSecurity> system_name_security(int64_t system_id);

// The systems found, in the order asked; on the caller's connection.
std::vector<SystemEntry> system_names_securities(SQLite::Database& db, std::span<const int64_t> system_ids);
std::optional<NameSecurity> query_system_name_security(SQLite::Database& db, int64_t system_id);

// The NPC station's system, else the system of an agent at that station.
std::optional<int64_t> station_system(int64_t station_id);
std::optional<int64_t> agent_station_system(int64_t station_id);

}  // namespace brelvix::app
