// The Supply tab: the build plan as a supply run. What the plan earns and how long it keeps
// the slots busy, the materials still to buy after the home hangars and the ore the pilots can
// reprocess (with a multibuy copy), what that ore yields, the finished products at home split
// into courier contracts for the market hub, and how far each stock target is from being met.
#pragma once

#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Reads the plan, the targets and the products built before (the job archive).
std::string render_supply_tab(const domain::IndustryScanResult& result);

// A button the shell copies `data-copy` from: the value in whole ISK, shown compact.
std::string render_copy_button(double value, std::string_view title);

}  // namespace brelvix::app
