// The second half of the PI scan: with the pilots, the measured extraction and the priced
// chains in hand, it scores every known-space system with planets, ranks them around the
// industry home, settles the systems the player plans in and plans the colonies and their
// templates.
#pragma once

#include <chrono>
#include <expected>
#include <string>

#include <SQLiteCpp/Database.h>

#include "domain/industry/industry_settings.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/pi_settings.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::app {

inline constexpr const char* PI_PLANETS_NOT_LOADED =
    "The SDE hasn't loaded planets yet. It updates on start (status bar); try again in a few minutes.";

// What the first half of the scan read and priced.
struct PiPricedScan {
  // So far: the pilots, the notes, the type names, the recipes, the schematic tiers, the
  // highest level in play and the trading fee.
  domain::PiScanResult result;
  domain::PiSettings settings;
  domain::IndustrySettings courier;  // read once for the whole scan
  domain::TypeIdsByName type_ids;
  domain::MeasuredYields measured;
  domain::PricedChainMap chains;
  std::chrono::steady_clock::time_point started;  // on the clock seam's monotonic clock
};

// The finished result, or PI_PLANETS_NOT_LOADED when the universe has no known-space planets.
std::expected<domain::PiScanResult, std::string> rank_and_plan_pi_scan(PiPricedScan scan, SQLite::Database& universe);

}  // namespace brelvix::app
