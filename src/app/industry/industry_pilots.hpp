// What every pilot in the character store brings to industry, read from ESI at the start of
// each industry scan: skills, standings, blueprints, jobs, and across all pilots their hangars,
// courier contracts and the trading pilots' sell orders at the market hub. Each endpoint is
// read only when the pilot granted its scope; problems the player can act on become notes.
#pragma once

#include "domain/industry/industry_pilot.hpp"

namespace brelvix::app {

// Never fails: an unreadable store gives no pilots, a pilot that can't be read is listed with
// empty data. Sets the industry scan's status once per pilot.
domain::PilotIndustryData read_industry_pilots();

}  // namespace brelvix::app
