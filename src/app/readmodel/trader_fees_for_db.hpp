// The broker fee and sales tax that every profit figure applies, in percent: the player's own
// `trader_fees` setting first, then (for the app's own database) the fees worked out from the
// trader pilot's skills at the market hub, then 1.5 % and 3.375 %. Never fails.
#pragma once

#include <filesystem>
#include <string_view>

namespace brelvix::app {

inline constexpr double DEFAULT_BROKER_PCT = 1.5;
inline constexpr double DEFAULT_SALES_TAX_PCT = 3.375;

struct FeePercents {
  double broker_pct = DEFAULT_BROKER_PCT;
  double sales_tax_pct = DEFAULT_SALES_TAX_PCT;
  friend bool operator==(const FeePercents&, const FeePercents&) = default;
};

FeePercents trader_fees_for_db(const std::filesystem::path& db_path);

// Compared as written, component by component: "\" and "/" both separate, repeated and
// trailing separators and "." after the first component don't count, and nothing is resolved
// on disk.
bool same_path_text(std::string_view a, std::string_view b);

}  // namespace brelvix::app
