// The industry scan's smaller decisions around the costing: which station is home when the
// player chose none, the facility's faster job times, who reprocesses best at home and what
// lies there to reprocess, which player structures host the pilots' other jobs, and the
// notes without repeats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "domain/industry/blueprint_effects.hpp"
#include "domain/industry/blueprint_tables.hpp"
#include "domain/industry/industry_pilot.hpp"
#include "domain/industry/industry_scan_result.hpp"
#include "domain/industry/scan_filters.hpp"

namespace brelvix::domain {

// Ids from here up are player structures.
inline constexpr int64_t FIRST_STRUCTURE_ID = 1000000000000;
// The NPC stations a home may be guessed at from the pilots' jobs.
inline constexpr int64_t FIRST_NPC_STATION_ID = 60000001;
inline constexpr int64_t LAST_NPC_STATION_ID = 69999999;

// The configured home when it is 1 or more; else the NPC station of the manufacturing job
// that ends last; else the market hub's station.
int64_t pick_home_station(int64_t configured_home, std::span<const PilotJob> jobs, int64_t market_hub_station);

// A factor below 1 shortens every blueprint's run time, rounded to whole seconds.
void apply_time_factor(BlueprintMap& blueprints, double time_factor);

// Every pilot with skills, best yield after tax first (ties keep pilot order), for ores of
// "Simple Ore Processing".
std::vector<Reprocessor> rank_reprocessors(std::span<const IndustryPilot> pilots, const ReprocessingPlace& place);

// What lies at home and can be reprocessed, largest quantity first (ties by type id), each
// with the pilot who gets most out of it.
std::vector<HomeReprocessable> list_home_reprocessables(const LocationStock& home_hangar, const ReprocessMap& reprocess,
                                                        const TypeInfoMap& types, std::span<const IndustryPilot> pilots,
                                                        const ReprocessingPlace& place);

// The player structures where jobs other than manufacturing ran, ascending, each once.
std::vector<int64_t> structures_of_other_jobs(std::span<const PilotJob> jobs);

// A note equal to the one before it is dropped.
void remove_consecutive_repeats(std::vector<std::string>& notes);

}  // namespace brelvix::domain
