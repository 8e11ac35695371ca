// The player's industry set-up (build station, materials hub, courier terms, market share) as
// stored in the "industry" preference, and the lenient reader every industry screen and scan
// uses: a missing, mistyped or out-of-range value falls back to its default or is clamped.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct IndustrySettings {
  int64_t home = 0;  // below 1: no build station chosen
  int64_t buy_hub = 60008494;  // the Amarr hub station
  std::string facility = "npc";
  std::string me_rig = "none";
  std::string te_rig = "none";
  double per_jump = 1100000;  // ISK a courier charges per high-security jump
  double load_m3 = 18000;
  double collateral_cap = 1500000000;
  double own_per_m3 = 0;  // 0: the player hauls that leg personally
  double share = 0.1;  // fraction of the hub's daily volume the player expects to sell
  double structure_tax = 0;
};

// The hauling terms of one route: the courier settings plus the route's high-security jumps
// (a negative count counts as 0 wherever the terms are used).
struct CourierCosts {
  double per_jump = 0;
  double load_m3 = 0;
  double collateral_cap = 0;
  double own_per_m3 = 0;
  int32_t jumps = 0;
};

// Reads the stored "industry" document; anything but a JSON object gives every default.
IndustrySettings industry_settings_from_json(const nlohmann::json& stored);

CourierCosts courier_costs(const IndustrySettings& settings, int32_t jumps);

// One unit's share of the courier contracts its route needs, by volume or by collateral,
// whichever is tighter (a side of size 0 takes no share), without the player's own hauling.
double courier_cost_per_unit(double unit_volume, double unit_price, const CourierCosts& courier);

}  // namespace brelvix::domain
