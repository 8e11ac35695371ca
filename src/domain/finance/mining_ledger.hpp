// A pilot's ESI mining ledger (units of each ore mined per day and solar system) and how much
// each day's figure grew since the pilot's previous check. The mining sync reads the ledger
// with these and stores the growth as ticks; the day arithmetic of the mining figures is here
// too.
#pragma once

#include <compare>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace simdjson::dom {
class element;
}

namespace brelvix::domain {

struct MiningEntry {
  std::string date;  // the first ten characters of ESI's date
  int64_t type_id = 0;
  int64_t solar_system_id = 0;
  int64_t quantity = 0;
};

// Every element is an entry, one that is no object an entry of defaults.
std::optional<MiningEntry> read_mining_entry(const nlohmann::json& element);
std::optional<MiningEntry> read_mining_entry(const simdjson::dom::element& element);

struct LedgerKey {
  std::string date;
  int64_t type_id = 0;
  int64_t solar_system_id = 0;

  auto operator<=>(const LedgerKey&) const = default;
};

using LedgerMap = std::map<LedgerKey, int64_t>;

// Entries of one key added up (stopping at the 64-bit limits).
LedgerMap mining_normalize_entries(std::span<const MiningEntry> entries);

struct LedgerIncrease {
  LedgerKey key;
  int64_t growth = 0;  // always above 0
};

// Each fresh figure above the stored one (0 when the key is not stored), with the difference,
// in the fresh map's order.
std::vector<LedgerIncrease> mining_ledger_increases(const LedgerMap& stored, const LedgerMap& fresh);

// The figure to keep for a key: ESI can answer from a stale copy, and a figure that went down
// and then up again would count the same ore twice, so a stored figure never goes down.
int64_t mining_kept_figure(std::optional<int64_t> stored, int64_t fresh);

// The day `days` after `date` (YYYY-MM-DD; separators not looked at, anything after the
// tenth byte ignored). Fails with "expected YYYY-MM-DD" for a text under ten bytes, else with
// the field that does not read: "year", "month" or "day".
std::expected<std::string, std::string> parse_mining_date(std::string_view date, int days);

}  // namespace brelvix::domain
