// The Slots tab: the slot plan of the pilots who build, each pilot with its slots, how many
// are free now and when its running jobs finish, then one row per planned job (blueprint,
// runs to queue, job time, what it makes), under the kinds bar and the Slot plan form.
#pragma once

#include <span>
#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Reads the slot settings, the sales share, the hidden kinds and the running jobs archived in
// the app database.
std::string render_industry_slots_tab(const domain::IndustryScanResult& result);

// An end date still to come, as a span the shell's script counts down to ("in 3h 20m"); the
// date itself without the script.
std::string render_finish_times(std::span<const std::string> end_dates);

}  // namespace brelvix::app
