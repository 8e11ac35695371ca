// The Settings tab: the form that edits the stored industry set-up (build station, materials
// hub, courier terms, market share, structure, rigs and tax) and posts to /industry/settings,
// with the home station's name and the facility factors of the last scan when there is one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// The values the structure and rig selects offer.
inline constexpr std::array<std::string_view, 4> FACILITY_CHOICES = {"npc", "raitaru", "azbel", "sotiyo"};
inline constexpr std::array<std::string_view, 3> RIG_CHOICES = {"none", "t1", "t2"};

// Renders with or without a scan: the settings come from the preference, read afresh.
std::string render_industry_settings_tab(const domain::IndustryScanResult* result);

}  // namespace brelvix::app
