#include "domain/industry/pilot_answers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

// Levels and efficiencies are kept in 32 bits: the low half of the value read.
int32_t json_i32(const nlohmann::json& object, std::string_view name) {
  return static_cast<int32_t>(json_i64(object, name));
}

double json_f64(const nlohmann::json& object, std::string_view name) { return json_number(object, name).value_or(0); }

std::string json_string(const nlohmann::json& object, std::string_view name) {
  const std::string* text = json_text(object, name);
  return text ? *text : std::string();
}

// The elements of an array answer; nothing for any other.
const nlohmann::json& elements_of(const nlohmann::json& answer) {
  static const nlohmann::json none = nlohmann::json::array();
  return answer.is_array() ? answer : none;
}

}  // namespace

void read_skills_answer(const nlohmann::json& answer, IndustryPilot& pilot) {
  const nlohmann::json* skills = json_member(answer, "skills");
  if (!skills || !skills->is_array()) return;
  for (const nlohmann::json& skill : *skills) {
    pilot.skills.insert_or_assign(json_i64(skill, "skill_id"), json_i32(skill, "trained_skill_level"));
  }
}

void read_standings_answer(const nlohmann::json& answer, IndustryPilot& pilot) {
  for (const nlohmann::json& standing : elements_of(answer)) {
    pilot.standings.insert_or_assign(json_i64(standing, "from_id"), json_f64(standing, "standing"));
  }
}

void read_blueprints_answer(const nlohmann::json& answer, IndustryPilot& pilot) {
  for (const nlohmann::json& blueprint : elements_of(answer)) {
    pilot.blueprints.push_back({.type_id = json_i64(blueprint, "type_id"),
                                .owner = pilot.name,
                                .item_id = json_i64(blueprint, "item_id"),
                                .runs = json_i64(blueprint, "runs"),
                                .material_efficiency = json_i32(blueprint, "material_efficiency"),
                                .time_efficiency = json_i32(blueprint, "time_efficiency")});
  }
}

void collect_asset_locations(const nlohmann::json& rows, std::unordered_set<int64_t>& locations) {
  for (const nlohmann::json& row : elements_of(rows)) locations.insert(json_i64(row, "location_id"));
}

void add_asset_page(const nlohmann::json& rows, PilotAssets& assets) {
  collect_asset_locations(rows, assets.holders);
  for (const nlohmann::json& row : elements_of(rows)) {
    read_asset_row(row, assets.locations);
    assets.stacks.push_back({.item_id = json_i64(row, "item_id"),
                             .location_id = json_i64(row, "location_id"),
                             .type_id = json_i64(row, "type_id"),
                             .quantity = json_i64(row, "quantity")});
  }
}

void count_assets(const PilotAssets& assets, Hangars& hangars) {
  for (const AssetStack& stack : assets.stacks) {
    if (assets.holders.contains(stack.item_id)) continue;
    int64_t location = stack.location_id;
    for (int step = 0; step < ASSET_NESTING_STEPS; ++step) {
      auto holder = assets.locations.find(location);
      if (holder == assets.locations.end()) break;
      location = holder->second.location_id;
    }
    int64_t& held = hangars[location][stack.type_id];
    held = base::saturating_add(held, std::max<int64_t>(stack.quantity, 1));
  }
}

void read_jobs_answer(const nlohmann::json& answer, IndustryPilot& pilot, std::vector<PilotJob>& jobs) {
  for (const nlohmann::json& job : elements_of(answer)) {
    PilotJob& listed = jobs.emplace_back(PilotJob{.facility_id = json_i64(job, "facility_id"),
                                                  .activity_id = json_i64(job, "activity_id"),
                                                  .end_date = json_string(job, "end_date")});
    std::string status = json_string(job, "status");
    if (status != "active" && status != "paused") continue;
    if (listed.activity_id == 1) {
      ++pilot.active_manufacturing_jobs;
      int64_t& runs = pilot.building[json_i64(job, "product_type_id")];
      runs = base::saturating_add(runs, json_i64(job, "runs"));
    } else {
      ++pilot.active_other_jobs;
    }
  }
}

void read_orders_answer(const nlohmann::json& answer, int64_t hub_station,
                        std::unordered_map<int64_t, int64_t>& hub_sell_orders) {
  for (const nlohmann::json& order : elements_of(answer)) {
    const nlohmann::json* buy = json_member(order, "is_buy_order");
    if (buy && buy->is_boolean() && buy->get<bool>()) continue;
    if (json_i64(order, "location_id") != hub_station) continue;
    int64_t& units = hub_sell_orders[json_i64(order, "type_id")];
    units = base::saturating_add(units, json_i64(order, "volume_remain"));
  }
}

void read_contracts_answer(const nlohmann::json& answer, const std::unordered_set<int64_t>& pilot_ids,
                           std::vector<CourierContract>& contracts) {
  for (const nlohmann::json& contract : elements_of(answer)) {
    if (json_string(contract, "type") != "courier" || !pilot_ids.contains(json_i64(contract, "issuer_id"))) continue;
    contracts.push_back({.issued = json_string(contract, "date_issued").substr(0, 10),
                         .status = json_string(contract, "status"),
                         .jumps = std::nullopt,
                         .start_location_id = json_i64(contract, "start_location_id"),
                         .end_location_id = json_i64(contract, "end_location_id"),
                         .volume = json_f64(contract, "volume"),
                         .collateral = json_f64(contract, "collateral"),
                         .reward = json_f64(contract, "reward")});
  }
}

}  // namespace brelvix::domain
