// The Ledger tab: per product, the units the pilots' finished jobs built and the wallet sales
// matched to them first in, first out, with cost, profit, margin, unsold stock at cost and the
// difference from the scan's estimate; all job fees paid; the pilots' courier contracts.
#pragma once

#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Renders with or without a scan (`result` null before the first); reads the app database and
// the universe database on connections of its own. Without a scan, `unread` is why the courier
// contracts are missing when an outside service is the reason, shown in their place.
std::string render_ledger_tab(const domain::IndustryScanResult* result, std::string_view unread = {});

}  // namespace brelvix::app
