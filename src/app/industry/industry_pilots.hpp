// What every pilot in the character store brings to industry, read from ESI at the start of
// each industry scan: skills, standings, blueprints, jobs, and across all pilots their hangars,
// courier contracts and the trading pilots' sell orders at the market hub. Each endpoint is
// read only when the pilot granted its scope; a read that couldn't be made, for a missing scope, a
// failed request or a login to renew, is a gap on its pilot.
#pragma once

#include <expected>

#include "core/esi/esi_error.hpp"
#include "domain/industry/industry_pilot.hpp"

namespace brelvix::app {

// Fails only when a read finds ESI down, with that read's failure, as a scan built on the
// rest would show what wasn't read: an unreadable store gives no pilots, a pilot that can't be
// read is listed with its gaps. Sets the industry scan's status once per pilot.
std::expected<domain::PilotIndustryData, core::EsiError> read_industry_pilots();

}  // namespace brelvix::app
