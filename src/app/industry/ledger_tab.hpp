// The Ledger tab: per product, the units the pilots' finished jobs built and the wallet sales
// matched to them first in, first out, with cost, profit, margin, unsold stock at cost and the
// difference from the scan's estimate; all job fees paid; the pilots' courier contracts.
#pragma once

#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Renders with or without a scan (`result` null before the first); reads the app database and
// the universe database on connections of its own.
std::string render_ledger_tab(const domain::IndustryScanResult* result);

}  // namespace brelvix::app
