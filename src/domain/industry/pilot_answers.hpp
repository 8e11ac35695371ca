// Readers of the seven ESI answers the industry scan takes from each pilot: skills,
// standings, blueprints, assets, industry jobs, market orders and contracts. Lenient as the
// industry engine reads outside data: a missing or mistyped field reads as 0, 0.0 or empty
// text, and an answer of another shape adds nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/industry/esi_readers.hpp"
#include "domain/industry/industry_pilot.hpp"

namespace brelvix::domain {

// How many containers up an item is followed to find where it sits.
inline constexpr int ASSET_NESTING_STEPS = 9;

using Hangars = std::unordered_map<int64_t, LocationStock>;  // top-level location → stock

// {"skills": [{"skill_id", "active_skill_level", "trained_skill_level"}, ...]}: the level the game
// applies; a later entry replaces an earlier one.
void read_skills_answer(const nlohmann::json& answer, IndustryPilot& pilot);

// [{"from_id", "standing"}, ...]
void read_standings_answer(const nlohmann::json& answer, IndustryPilot& pilot);

// One element of [{"type_id", "item_id", "runs", "material_efficiency", "time_efficiency"}, ...],
// with no owner; every element is one, an element that is no object all 0. Of a key named twice
// the last counts, from nlohmann's value as from a streamed page's simdjson element.
std::optional<PilotBlueprint> read_blueprint_row(const nlohmann::json& element);
std::optional<PilotBlueprint> read_blueprint_row(const simdjson::dom::element& element);

// Every element of the answer as read_blueprint_row reads it, owned by the pilot's name.
void read_blueprints_answer(const nlohmann::json& answer, IndustryPilot& pilot);

struct AssetStack {
  int64_t item_id = 0;
  int64_t location_id = 0;
  int64_t type_id = 0;
  int64_t quantity = 0;  // as ESI sends it
};

// What one pilot's asset pages leave for counting, without the pages themselves.
struct PilotAssets {
  AssetLocations locations;  // item id → where it sits
  std::unordered_set<int64_t> holders;  // every location named: items among them hold others
  std::vector<AssetStack> stacks;
};

// Takes in one row of the pilot's asset list.
void add_asset_row(const AssetRow& row, PilotAssets& assets);

// Takes in one page of the pilot's asset list, every element as read_asset_row reads it.
void add_asset_page(const nlohmann::json& rows, PilotAssets& assets);

// Adds what the pilot holds to `hangars` at each item's top-level location. An item that holds
// others (a ship, a container) is not counted itself; a stack below 2 counts 1.
void count_assets(const PilotAssets& assets, Hangars& hangars);

// Every job goes to `jobs`; active and paused ones count, manufacturing ones also by product,
// reactions not at all.
void read_jobs_answer(const nlohmann::json& answer, IndustryPilot& pilot, std::vector<PilotJob>& jobs);

// The units of sell orders still open at the hub station, by type.
void read_orders_answer(const nlohmann::json& answer, int64_t hub_station,
                        std::unordered_map<int64_t, int64_t>& hub_sell_orders);

// A courier contract and who issued it.
struct IssuedCourierContract {
  int64_t issuer_id = 0;
  CourierContract contract;
  friend bool operator==(const IssuedCourierContract&, const IssuedCourierContract&) = default;
};

// None for an element that is no courier contract. Of a key named twice the last counts, from
// nlohmann's value as from a streamed page's simdjson element.
std::optional<IssuedCourierContract> read_courier_contract(const nlohmann::json& element);
std::optional<IssuedCourierContract> read_courier_contract(const simdjson::dom::element& element);

// Keeps the contract when one of the pilots issued it; duplicates are kept.
void add_pilot_courier(IssuedCourierContract&& issued, const std::unordered_set<int64_t>& pilot_ids,
                       std::vector<CourierContract>& contracts);

// The courier contracts of the answer one of the pilots issued.
void read_contracts_answer(const nlohmann::json& answer, const std::unordered_set<int64_t>& pilot_ids,
                           std::vector<CourierContract>& contracts);

}  // namespace brelvix::domain
