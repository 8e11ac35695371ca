#include "app/market/cached_market_history.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "app/market/market_fetch.hpp"
#include "base/text.hpp"
#include "core/esi/static_cache.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

using Access = core::SdeJsonAccess<core::SdeElement>;

double figure(const core::SdeElement& day, std::string_view key) {
  std::optional<core::SdeElement> value = Access::member(day, key);
  return value ? Access::f64(*value).value_or(0) : 0;
}

// The first key after every key that starts with `prefix`: its last byte raised. The
// prefixes end in ":", so the byte never overflows.
std::string past_prefix(std::string prefix) {
  prefix.back() = static_cast<char>(prefix.back() + 1);
  return prefix;
}

}  // namespace

std::string cached_history_prefix(int64_t region_id) {
  if (region_id == THE_FORGE_REGION) return "history:";
  return fmt::format("history:{}:", region_id);
}

std::optional<int64_t> cached_history_type(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return std::nullopt;
  return base::parse_i64(key.substr(prefix.size()));
}

std::optional<HistorySummary> CachedHistoryReader::summarize(std::string_view body) {
  auto value = parser_.parse(body);
  if (!value) return std::nullopt;
  simdjson::dom::array days;
  if (value->get_array().get(days) != simdjson::SUCCESS) return std::nullopt;
  size_t count = 0;
  for ([[maybe_unused]] core::SdeElement day : days) ++count;
  if (count == 0) return std::nullopt;
  const size_t taken = std::min(count, CACHED_HISTORY_DAYS);
  const size_t first = count - taken;
  double volume = 0;
  double price = 0;
  size_t index = 0;
  for (core::SdeElement day : days) {
    if (index++ < first) continue;
    volume += figure(day, "volume");
    price += figure(day, "average");
  }
  const auto divisor = static_cast<double>(taken);
  return HistorySummary{0, volume / divisor, price / divisor};
}

std::vector<HistorySummary> read_cached_market_history(const domain::TradeHub& hub) {
  std::vector<HistorySummary> summaries;
  auto db = core::open_static_cache().connect();
  if (!db) return summaries;
  const std::string prefix = cached_history_prefix(hub.region_id);
  CachedHistoryReader reader;
  try {
    // A key range, not LIKE: the primary key serves it, and "_" in a prefix matches itself.
    SQLite::Statement query(**db, "SELECT key, body FROM ttl WHERE key >= ?1 AND key < ?2");
    query.bind(1, prefix);
    query.bind(2, past_prefix(prefix));
    while (query.executeStep()) {
      try {
        SQLite::Column key = query.getColumn(0);
        // The Forge's range also holds the other regions' keys, whose rest has a ":".
        std::optional<int64_t> type_id =
            cached_history_type(std::string_view(key.getText(), static_cast<size_t>(key.getBytes())), prefix);
        if (!type_id) continue;
        SQLite::Column body = query.getColumn(1);
        auto summary = reader.summarize(std::string_view(body.getText(), static_cast<size_t>(body.getBytes())));
        if (!summary) continue;
        summary->type_id = *type_id;
        summaries.push_back(*summary);
      } catch (const SQLite::Exception&) {
        // A row that can't be read is passed over.
      }
    }
  } catch (const SQLite::Exception& error) {
    core::log("brelvix::market")->debug("cached history: {}", error.what());
  }
  return summaries;
}

}  // namespace brelvix::app
