// The Settings tab: the form that edits the stored industry set-up (build station, materials
// hub, courier terms, market share, structure, rigs and tax) and posts to /industry/settings,
// with the home station's name and the facility factors of the last scan when there is one.
#pragma once

#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Renders with or without a scan: the settings come from the preference, read afresh.
std::string render_industry_settings_tab(const domain::IndustryScanResult* result);

}  // namespace brelvix::app
