/*
 * Reads ledger elements from either JSON library, adds them up per day, type and solar system, and
 * works out the growth over stored figures. The map from mining_normalize_entries is the fresh
 * side that mining_ledger_increases compares with a stored one. Nothing is kept between calls, so
 * the stored figures stay with the caller.
 */
#include "domain/finance/mining_ledger.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "base/text.hpp"
#include "domain/finance/day_text.hpp"
#include "domain/json_access.hpp"

namespace brelvix::domain {
namespace {

template <class Value>
MiningEntry mining_entry(const Value& element) {
  using Access = JsonAccess<Value>;
  MiningEntry entry;
  // A value that does not read as its type becomes 0 or an empty date, so one bad field does not
  // lose the entry.
  Access::each_member(element, [&entry](std::string_view key, const Value& value) {
    if (key == "date") {
      entry.date = base::utf8_prefix(Access::text(value).value_or(""), 10);
    } else if (key == "type_id") {
      entry.type_id = Access::integer(value).value_or(0);
    } else if (key == "solar_system_id") {
      entry.solar_system_id = Access::integer(value).value_or(0);
    } else if (key == "quantity") {
      entry.quantity = Access::integer(value).value_or(0);
    }
  });
  return entry;
}

}  // namespace

std::optional<MiningEntry> read_mining_entry(const nlohmann::json& element) { return mining_entry(element); }
std::optional<MiningEntry> read_mining_entry(const simdjson::dom::element& element) { return mining_entry(element); }

LedgerMap mining_normalize_entries(std::span<const MiningEntry> entries) {
  LedgerMap fresh;
  for (const MiningEntry& entry : entries) {
    int64_t& quantity = fresh[LedgerKey{entry.date, entry.type_id, entry.solar_system_id}];
    quantity = base::saturating_add(quantity, entry.quantity);
  }
  return fresh;
}

std::vector<LedgerIncrease> mining_ledger_increases(const LedgerMap& stored, const LedgerMap& fresh) {
  std::vector<LedgerIncrease> increases;
  for (const auto& [key, quantity] : fresh) {
    auto found = stored.find(key);
    int64_t before = found == stored.end() ? 0 : found->second;
    // An unstored key counts from 0: fresh 300 gives growth 300, but stored 500 with fresh 300
    // gives no row.
    if (quantity > before) increases.push_back({key, base::saturating_sub(quantity, before)});
  }
  return increases;
}

// Stored 500 and fresh 300 keep 500; with nothing stored the fresh figure is kept.
int64_t mining_kept_figure(std::optional<int64_t> stored, int64_t fresh) { return std::max(stored.value_or(fresh), fresh); }

std::expected<std::string, std::string> parse_mining_date(std::string_view date, int days) {
  if (date.size() < 10) return std::unexpected("expected YYYY-MM-DD");
  return finance_parse_date(date, days);
}

}  // namespace brelvix::domain
