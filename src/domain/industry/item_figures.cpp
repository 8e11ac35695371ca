#include "domain/industry/item_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/format.hpp"
#include "base/numeric.hpp"

namespace brelvix::domain {
namespace {

double units_per_run(const CostedItem& item) { return static_cast<double>(std::max<int64_t>(1, item.blueprint.product_qty)); }

// Runs of one run's worth of units each that cover `units`, at least 1 (not a number gives 1).
int64_t runs_covering(double units, double per_run) {
  double runs = std::ceil(units / per_run);
  return runs >= 1 ? base::saturating_i64(runs) : 1;
}

// Units of a type the stock holds; none for a type it lacks or a negative count.
int64_t held_units(const LocationStock& stock, int64_t type_id) {
  auto held = stock.find(type_id);
  return held == stock.end() ? 0 : std::max<int64_t>(0, held->second);
}

}  // namespace

std::string scan_name_or(const IndustryScanResult& result, int64_t id, std::string_view unknown) {
  auto found = result.names.find(id);
  return found == result.names.end() ? std::string(unknown) : found->second;
}

double margin_of(const CostBreakdown& cost) {
  return cost.output_value > 0 ? run_profit(cost) / cost.output_value : 0;
}

double ore_percent(const CostedItem& item) { return item.all_from_ore ? 100 : std::min(99.0, 100 * item.ore_share); }

double capital_a_day(const CostedItem& item) {
  return item.cost.material_cost / static_cast<double>(std::max<int64_t>(1, item.cost.units)) * item.units_per_day;
}

int64_t runs_on_hand(const CostedItem& item, const LocationStock& home_stock) {
  std::optional<int64_t> fewest;
  for (const CostLine& line : item.cost.lines) {
    if (line.quantity <= 0) continue;
    int64_t runs = held_units(home_stock, line.type_id) / line.quantity;
    fewest = std::min(fewest.value_or(runs), runs);
  }
  return fewest.value_or(0);
}

int64_t runs_a_day(const CostedItem& item) {
  int64_t runs = runs_covering(item.units_per_day, units_per_run(item));
  if (!item.copy_units) return runs;
  int64_t copies_make = std::max<int64_t>(1, *item.copy_units / std::max<int64_t>(1, item.blueprint.product_qty));
  return std::min(runs, copies_make);
}

double materials_to_buy(const CostedItem& item, const LocationStock& home_stock) {
  const int64_t runs = runs_a_day(item);
  double cost = 0;
  for (const CostLine& line : item.cost.lines) {
    int64_t short_by =
        std::max<int64_t>(0, base::saturating_mul(line.quantity, runs) - held_units(home_stock, line.type_id));
    cost += static_cast<double>(short_by) * line.unit_price;
  }
  return cost;
}

int64_t runs_to_plan(const CostedItem& item) {
  int64_t runs = runs_covering(item.units_per_day, units_per_run(item));
  if (!item.copies.empty() && item.copies.front().runs > 0) runs = std::min(runs, item.copies.front().runs);
  return runs;
}

std::string hours_text(double hours) {
  if (hours >= 48) return base::format_whole_number(hours / 24) + " days";
  if (hours >= 1) return base::format_whole_number(hours) + " h";
  return base::format_whole_number(hours * 60) + " min";
}

std::optional<std::string> payback_time(const CostedItem& item) {
  if (!(item.isk_per_day > 0) || !item.blueprint_price) return std::nullopt;
  return hours_text(*item.blueprint_price / item.isk_per_day * 24);
}

}  // namespace brelvix::domain
