// The trader's broker fee and sales tax per hub station, kept in the ESI response cache under
// "trader_fees:{station}" so that every scan gets them cheaply: an hour when they came from a
// pilot's skills, five minutes of "none known" otherwise (but not while ESI is down).
#pragma once

#include <optional>
#include <string>

#include "domain/hubs.hpp"
#include "domain/market/trader_fees.hpp"

namespace brelvix::app {

inline constexpr double TRADER_FEES_TTL_SECONDS = 3600;
inline constexpr double NO_TRADER_FEES_TTL_SECONDS = 300;

std::string trader_fees_cache_key(const domain::TradeHub& hub);

// The cached figures (relist discount and slots 0), else freshly worked out and cached; none
// when no fees from skills are known for the hub now, which isn't kept while ESI is down.
std::optional<domain::TraderFees> read_trader_fees(const domain::TradeHub& hub);

// Stores {broker_pct, sales_tax_pct} when `skills_read`, else null; failures are ignored.
void store_trader_fees(const domain::TradeHub& hub, double broker_pct, double sales_tax_pct, bool skills_read);

}  // namespace brelvix::app
