// The market history that the flip scan left in the ESI response cache, summarised per type
// without asking ESI: the hauling scan and the invention scan read it. Expired entries count,
// since a day-old history still says how busy an item is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sde/sde_element.hpp"
#include "domain/hubs.hpp"

namespace brelvix::app {

inline constexpr size_t CACHED_HISTORY_DAYS = 30;

struct HistorySummary {
  int64_t type_id = 0;
  double avg_volume = 0;  // mean units a day
  double avg_price = 0;  // mean of the daily average price
  friend bool operator==(const HistorySummary&, const HistorySummary&) = default;
};

// The summaries of the hub region's cached histories in key order; empty when nothing is
// cached or the cache can't be read.
std::vector<HistorySummary> read_cached_market_history(const domain::TradeHub& hub);

// What the region's history keys start with: The Forge's carry no region.
std::string cached_history_prefix(int64_t region_id);

// The type of a key under the prefix: the rest is a signed 64-bit decimal and nothing else.
std::optional<int64_t> cached_history_type(std::string_view key, std::string_view prefix);

// Summarises cached history bodies one after another, reusing its parse buffers.
class CachedHistoryReader {
 public:
  // The means over the body's last CACHED_HISTORY_DAYS elements (`type_id` left 0); none for
  // a body that is not a JSON array or holds no element. A day's missing or non-numeric
  // figure adds nothing but still counts in the divisor.
  std::optional<HistorySummary> summarize(std::string_view body);

 private:
  core::JsonDomReader parser_;
};

}  // namespace brelvix::app
