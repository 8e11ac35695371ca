// Feeds one outside JSON document to the readers of the seven ESI answers the industry scan
// takes from each pilot (skills, standings, blueprints, assets, jobs, orders, contracts): none
// may throw or crash, and every stack they count holds at least one unit.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "domain/industry/pilot_answers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded()) return 0;
  using namespace brelvix::domain;
  IndustryPilot pilot;
  pilot.name = "Ava";
  read_skills_answer(answer, pilot);
  read_standings_answer(answer, pilot);
  read_blueprints_answer(answer, pilot);
  PilotAssets assets;
  add_asset_page(answer, assets);
  add_asset_page(answer, assets);
  Hangars hangars;
  count_assets(assets, hangars);
  for (const auto& [location, stock] : hangars) {
    for (const auto& [type, units] : stock) {
      if (units < 1) __builtin_trap();
    }
  }
  std::vector<PilotJob> jobs;
  read_jobs_answer(answer, pilot, jobs);
  if (pilot.active_manufacturing_jobs + pilot.active_other_jobs > jobs.size()) __builtin_trap();
  std::unordered_map<int64_t, int64_t> sell_orders;
  read_orders_answer(answer, 60003760, sell_orders);
  std::vector<CourierContract> contracts;
  read_contracts_answer(answer, {90000001, 0}, contracts);
  for (const CourierContract& contract : contracts) {
    if (contract.issued.size() > 10) __builtin_trap();
  }
  return 0;
}
