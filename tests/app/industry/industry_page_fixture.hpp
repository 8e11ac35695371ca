// What the industry page tests share: costed items built in memory with a profitable run, a
// scan result around them planted as the last good scan, and the counting of what a page shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/industry/industry_page.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "industry_fixture.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

using domain::CostedItem;
using domain::IndustryScanResult;

// A frigate built from 100 Tritanium a run: costs 600, sells for 1,000, 100 sold a day, 20
// made a day by Ava, who owns the original.
inline CostedItem costed(int64_t product, std::string name, double isk_per_day) {
  CostedItem item;
  item.blueprint.product_id = product;
  item.blueprint.bp_id = product + 1;
  item.blueprint.product_qty = 1;
  item.name = std::move(name);
  item.group_name = "Frigate";
  item.category_name = "Ship";
  item.copies = {{"Ava", 1, -1, 10, 20}};
  item.builders = {"Ava"};
  item.cost = {.lines = {{34, 100, 5}}, .missing = {}, .units = 1, .material_cost = 500, .job_fee = 50, .material_hauling = 10,
               .product_hauling = 10, .sales_fees = 30, .output_value = 1000};
  item.unit_price = 1000;
  item.daily_volume = 100;
  item.units_per_day = 20;
  item.isk_per_day = isk_per_day;
  item.run_time = 3600;
  return item;
}

inline IndustryScanResult scan_of(std::vector<CostedItem> items) {
  IndustryScanResult result;
  result.items = std::move(items);
  result.trader = "Bo";
  result.home_station = JITA_STATION;
  result.materials_hub_station = JITA_STATION;
  result.names = {{34, "Tritanium"}, {JITA_STATION, "Jita IV - Moon 4 - Caldari Navy Assembly Plant"}};
  result.finished_at = 1'700'000'000.5;
  result.elapsed = 61.6;
  return result;
}

using brelvix::testing::occurrences;

class IndustryPageTest : public IndustryTest {
 protected:
  static void plant(IndustryScanResult result, bool running = false, std::string status = "", std::string error = "") {
    auto state = domain::lock_industry_scan_state();
    state->last = std::make_shared<const IndustryScanResult>(std::move(result));
    state->running = running;
    state->status = std::move(status);
    state->error = std::move(error);
  }
  static std::string page(std::string_view tab = "", std::optional<int64_t> type_id = std::nullopt,
                          std::string_view note = "") {
    return render_industry_page(tab, type_id, note);
  }
};

}  // namespace brelvix::app
