// Readers of the seven ESI answers the industry scan takes from each pilot: skills,
// standings, blueprints, assets, industry jobs, market orders and contracts. Lenient as the
// industry engine reads outside data: a missing or mistyped field reads as 0, 0.0 or empty
// text, and an answer of another shape adds nothing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/industry/industry_pilot.hpp"

namespace brelvix::domain {

// How many containers up an item is followed to find where it sits.
inline constexpr int ASSET_NESTING_STEPS = 9;

using Hangars = std::unordered_map<int64_t, LocationStock>;  // top-level location → stock

// {"skills": [{"skill_id", "trained_skill_level"}, ...]}; a later entry replaces an earlier one.
void read_skills_answer(const nlohmann::json& answer, IndustryPilot& pilot);

// [{"from_id", "standing"}, ...]
void read_standings_answer(const nlohmann::json& answer, IndustryPilot& pilot);

// [{"type_id", "item_id", "runs", "material_efficiency", "time_efficiency"}, ...], owned by the
// pilot's name.
void read_blueprints_answer(const nlohmann::json& answer, IndustryPilot& pilot);

// Every "location_id" of the rows.
void collect_asset_locations(const nlohmann::json& rows, std::unordered_set<int64_t>& locations);

// Adds what one pilot holds to `hangars` at each item's top-level location. An item that holds
// others (a ship, a container) is not counted itself; a stack below 2 counts 1.
void read_assets_answer(const nlohmann::json& rows, Hangars& hangars);

// Every job goes to `jobs`; active and paused ones count, manufacturing ones also by product.
void read_jobs_answer(const nlohmann::json& answer, IndustryPilot& pilot, std::vector<PilotJob>& jobs);

// The units of sell orders still open at the hub station, by type.
void read_orders_answer(const nlohmann::json& answer, int64_t hub_station,
                        std::unordered_map<int64_t, int64_t>& hub_sell_orders);

// The courier contracts one of the pilots issued; duplicates are kept.
void read_contracts_answer(const nlohmann::json& answer, const std::unordered_set<int64_t>& pilot_ids,
                           std::vector<CourierContract>& contracts);

}  // namespace brelvix::domain
