// The Fit tab's Stats panel: whether the chosen pilot can fly the pasted fit, its fitting
// resources, layers with resists and EHP, capacitor and damage, the best other version of
// each module within the limit per module and a plan that spends the total budget. The
// figures come from the dogma engine, the skills from ESI, the prices from the hub.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/readmodel/hub_prices.hpp"
#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/fit_upgrades.hpp"
#include "domain/fitting/fitting_last.hpp"

namespace brelvix::app {

// The panel's HTML, or the player's sentence why there is none.
std::expected<std::string, std::string> render_fit_tab(std::string_view eft, std::string_view pilot,
                                                       const domain::FitTabOptions& options);

// The Damage section: DPS by weapon kind with the volley and the damage types; a sentence when
// nothing deals damage, naming why where the fit's drones can't be launched.
std::string render_damage_section(const domain::FitDamage& damage, std::string_view pilot_label);

// One figure of a `FitStats` as the comparisons show it.
struct StatRow {
  std::string_view label;
  double value = 0;
  unsigned decimals = 0;
  bool lower_is_better = false;
  std::string_view unit;
};
std::vector<StatRow> fit_stat_rows(const domain::FitStats& stats);

// What changed by half a percent or more, and the capacitor when its score moved; empty when
// nothing did.
std::string render_stat_cell(const domain::FitStats& before, const domain::FitStats& after);

// "stable 62%" or "lasts 2m 30s".
std::string capacitor_text(const domain::FitStats& stats);

// Now / After / Change rows of the figures either side has.
std::string render_stat_compare_rows(std::span<const StatRow> before, std::span<const StatRow> after);

std::string render_layer_row(std::string_view label, const domain::LayerStats& layer);

// The price of `multiplier` modules, compact, "~" in front of an average price; "no market
// price" when there is none.
std::string format_module_price(const MarkedPriceMap& prices, int64_t type_id, double multiplier);

// What the plan's swaps cost, compact; "an unknown price" when no swap has a price, and the
// priced sum "plus modules without a price" when only some have one.
std::string plan_cost_text(const domain::BudgetUpgrade& plan);
// "1 swap for 4.00M makes", "2 swaps for 4.00M make": the lead of the plan's sentence.
std::string plan_swaps_text(const domain::BudgetUpgrade& plan);

// "Name level" per missing skill, ascending by skill id, joined with ", "; escaped.
std::string format_missing_skills(const domain::DogmaTables& tables, const std::map<int64_t, int32_t>& missing);

// The type's name, else its id.
std::string type_label(const domain::DogmaTables& tables, int64_t type_id);

}  // namespace brelvix::app
