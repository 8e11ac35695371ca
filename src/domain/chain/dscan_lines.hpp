// One saved d-scan as the system panel lists it: its age and object count, the ships by group
// with how many are on grid, then structures, probes or bubbles, and drones. Pure.
#pragma once

#include <string>
#include <string_view>

#include "domain/gank/dscan_summary.hpp"

namespace brelvix::domain {

// The `li` of one scan; every name escaped.
std::string render_dscan_item(const DscanSummary& summary, std::string_view age_text);

}  // namespace brelvix::domain
