#include "domain/industry/pilot_answers.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/applied_skill_level.hpp"
#include "domain/json_access.hpp"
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

// ESI marks reactions 9, and 11 on older jobs; they run in reaction slots, not science ones.
bool is_reaction(int64_t activity_id) { return activity_id == 9 || activity_id == 11; }

// Every member met is assigned, a mistyped one its default, so of a key named twice the last
// counts whichever JSON reader met it. Levels and efficiencies keep the low half, as above.
template <class Value>
PilotBlueprint blueprint_row(const Value& element) {
  using Access = JsonAccess<Value>;
  PilotBlueprint blueprint;
  Access::each_member(element, [&blueprint](std::string_view key, const Value& value) {
    int64_t read = Access::integer(value).value_or(0);
    if (key == "type_id") {
      blueprint.type_id = read;
    } else if (key == "item_id") {
      blueprint.item_id = read;
    } else if (key == "runs") {
      blueprint.runs = read;
    } else if (key == "material_efficiency") {
      blueprint.material_efficiency = static_cast<int32_t>(read);
    } else if (key == "time_efficiency") {
      blueprint.time_efficiency = static_cast<int32_t>(read);
    }
  });
  return blueprint;
}

template <class Value>
std::optional<IssuedCourierContract> courier_contract(const Value& element) {
  using Access = JsonAccess<Value>;
  IssuedCourierContract issued;
  CourierContract& contract = issued.contract;
  bool courier = false;
  Access::each_member(element, [&](std::string_view key, const Value& value) {
    if (key == "type") {
      courier = Access::text(value) == "courier";
    } else if (key == "issuer_id") {
      issued.issuer_id = Access::integer(value).value_or(0);
    } else if (key == "date_issued") {
      contract.issued = std::string(Access::text(value).value_or("").substr(0, 10));
    } else if (key == "status") {
      contract.status = Access::text(value).value_or("");
    } else if (key == "date_expired") {
      contract.date_expired = Access::text(value).value_or("");
    } else if (key == "start_location_id") {
      contract.start_location_id = Access::integer(value).value_or(0);
    } else if (key == "end_location_id") {
      contract.end_location_id = Access::integer(value).value_or(0);
    } else if (key == "volume") {
      contract.volume = Access::number(value).value_or(0);
    } else if (key == "collateral") {
      contract.collateral = Access::number(value).value_or(0);
    } else if (key == "reward") {
      contract.reward = Access::number(value).value_or(0);
    }
  });
  if (!courier) return std::nullopt;
  return issued;
}

}  // namespace

void read_skills_answer(const nlohmann::json& answer, IndustryPilot& pilot) {
  const nlohmann::json* skills = json_member(answer, "skills");
  if (!skills || !skills->is_array()) return;
  for (const nlohmann::json& skill : *skills) {
    pilot.skills.insert_or_assign(json_i64(skill, "skill_id"), json_i32(skill, applied_skill_level_member(skill)));
  }
}

void read_standings_answer(const nlohmann::json& answer, IndustryPilot& pilot) {
  for (const nlohmann::json& standing : elements_of(answer)) {
    pilot.standings.insert_or_assign(json_i64(standing, "from_id"), json_f64(standing, "standing"));
  }
}

std::optional<PilotBlueprint> read_blueprint_row(const nlohmann::json& element) { return blueprint_row(element); }
std::optional<PilotBlueprint> read_blueprint_row(const simdjson::dom::element& element) {
  return blueprint_row(element);
}

void read_blueprints_answer(const nlohmann::json& answer, IndustryPilot& pilot) {
  for (const nlohmann::json& element : elements_of(answer)) {
    PilotBlueprint& blueprint = pilot.blueprints.emplace_back(blueprint_row(element));
    blueprint.owner = pilot.name;
  }
}

void add_asset_row(const AssetRow& row, PilotAssets& assets) {
  assets.holders.insert(row.location_id);
  enter_asset_location(row, assets.locations);
  assets.stacks.push_back(
      {.item_id = row.item_id, .location_id = row.location_id, .type_id = row.type_id, .quantity = row.quantity});
}

void add_asset_page(const nlohmann::json& rows, PilotAssets& assets) {
  for (const nlohmann::json& element : elements_of(rows)) add_asset_row(*read_asset_row(element), assets);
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
    } else if (!is_reaction(listed.activity_id)) {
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

std::optional<IssuedCourierContract> read_courier_contract(const nlohmann::json& element) {
  return courier_contract(element);
}
std::optional<IssuedCourierContract> read_courier_contract(const simdjson::dom::element& element) {
  return courier_contract(element);
}

void add_pilot_courier(IssuedCourierContract&& issued, const std::unordered_set<int64_t>& pilot_ids,
                       std::vector<CourierContract>& contracts) {
  if (pilot_ids.contains(issued.issuer_id)) contracts.push_back(std::move(issued.contract));
}

void read_contracts_answer(const nlohmann::json& answer, const std::unordered_set<int64_t>& pilot_ids,
                           std::vector<CourierContract>& contracts) {
  for (const nlohmann::json& element : elements_of(answer)) {
    if (auto issued = courier_contract(element)) add_pilot_courier(std::move(*issued), pilot_ids, contracts);
  }
}

}  // namespace brelvix::domain
