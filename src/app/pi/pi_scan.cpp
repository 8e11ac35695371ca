/*
 * Runs one scan from start to finish, gathering everything in a PiPricedScan that the ranking step
 * then takes over. Recipes and pilots come first, because the command center levels and extraction
 * rates found there decide which layouts the catalogue holds. The catalogue's products then decide
 * which prices and sales are fetched, and the priced chains go on to the ranking. Failures differ
 * in weight: missing hub prices leave a note, while missing recipes, sales figures or ESI end the
 * scan.
 */
#include "app/pi/pi_scan.hpp"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/market/hub_sales_velocity.hpp"
#include "app/pi/pi_prefs.hpp"
#include "app/pi/pi_prices.hpp"
#include "app/pi/pi_recipes_db.hpp"
#include "app/pi/pi_scan_pilots.hpp"
#include "app/pi/pi_scan_ranking.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/pi/pi_universe.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "core/esi/esi_client.hpp"
#include "core/log.hpp"
#include "domain/pi/chain_catalogue.hpp"

namespace brelvix::app {
namespace {

using namespace domain;

// Filled by position, so the order must match the fields of PiSkillIds. All three have the same
// type, and a swap would compile and read one skill's level as another's.
PiSkillIds skill_ids_of(const TypeIdsByName& type_ids) {
  return {type_id_from_names(type_ids, "Command Center Upgrades"),
          type_id_from_names(type_ids, "Interplanetary Consolidation"),
          type_id_from_names(type_ids, "Customs Code Expertise")};
}

// Every layout the hub prices; a layout without a price is dropped, and every key keeps its
// (perhaps empty) list.
PricedChainMap price_catalogue(PiChainCatalogue catalogue, const SalesVelocity& velocity, const HubPriceMap& prices,
                               const PiScanResult& result, const TierMap& tiers, SQLite::Database& universe) {
  PricedChainMap chains;
  for (auto& [key, layouts] : catalogue) {
    std::vector<PricedChain>& priced = chains[key];
    for (PiChainLayout& layout : layouts) {
      // The layout is moved from, so the catalogue is spent after this loop; it was taken by value
      // for that.
      auto chain = price_chain_product(std::move(layout), velocity, prices, result.type_names, tiers,
                                       result.trade_fee, universe);
      if (chain) priced.push_back(std::move(*chain));
    }
  }
  return chains;
}


}  // namespace

std::expected<PiScanResult, std::string> run_pi_scan() {
  PiPricedScan scan;
  // Monotonic, so a change of the system clock during the scan can't distort a duration measured
  // from it.
  scan.started = base::clock().monotonic_now();
  scan.settings = load_pi_settings();
  // The valuation reads the courier terms for every chain of every planet it prices; they can
  // only differ if the player changes them while the scan runs.
  scan.courier = load_industry_settings();
  auto universe = connect_universe_db();
  if (!universe) return std::unexpected(universe.error());
  auto recipes = load_pi_recipes(**universe);
  if (!recipes) return std::unexpected(recipes.error());

  PiScanResult& result = scan.result;
  scan.type_ids = load_type_names(**universe);
  // The names are loaded as name to id; this turns them round to id to name, which price_catalogue
  // later uses to name the products.
  for (const auto& [name, id] : scan.type_ids) result.type_names[id] = name;
  const SchematicsByOutput by_output = schematics_by_output(*recipes);
  // The order of these steps is fixed: commodity tiers need the schematics by output, and the
  // schematics' own tiers need the commodity tiers.
  const TierMap tiers = commodity_tiers(raw_resource_ids(scan.type_ids), by_output);
  result.schematic_tiers = schematic_tiers(*recipes, tiers);

  result.pilots = read_pi_pilots(skill_ids_of(scan.type_ids), result.notes, result.unread);
  const std::vector<uint32_t> levels = pi_levels_in_play(result.pilots);
  // Takes the last level as the highest, so it relies on the list being in rising order and never
  // empty, even when no pilot could be read.
  result.max_cc_level = levels.back();
  report_pi_scan_progress("Reading your extractors…");
  scan.measured = measure_pi_extraction(result.notes);
  // ESI stays down a while once found down: this check and the last one see every read of the
  // scan that met it.
  if (core::esi_down_sentence()) return std::unexpected(std::string(PI_SCAN_ESI_DOWN));
  // Has to follow the measuring, since the measured yields are one of the two sources of the rates
  // that layouts are built for.
  const std::vector<double> rates = pi_rates_in_play(scan.settings, scan.measured);
  PiChainCatalogueRun catalogue =
      build_pi_chain_catalogue(scan.type_ids, by_output, tiers, result.schematic_tiers, levels, rates);

  report_pi_scan_progress("Reading trade hub prices…");
  const std::optional<HubPriceMap> hub_prices = fetch_pi_hub_prices(catalogue.products);
  if (!hub_prices) {
    result.notes.push_back(fmt::format("Couldn't read {} prices from Fuzzwork, so chains are priced at their 30-day "
                                       "average.",
                                       market_hub_from_db(core::app_db_path()).name));
  }
  // With no answer from Fuzzwork this is an empty map, and price_chain_product then finds no hub
  // price and uses the sales history alone.
  const HubPriceMap prices = hub_prices.value_or(HubPriceMap{});
  auto velocity = fetch_hub_sales_velocity(catalogue.products, report_pi_scan_progress);
  if (!velocity) {
    // The detailed error goes to the log, and the player gets the general sentence.
    core::log("brelvix::pi")->warn("PI scan: {}", velocity.error());
    return std::unexpected(std::string(PI_SCAN_STOPPED));
  }
  const FeePercents fees = trader_fees_for_db(core::app_db_path());
  // Percentages become a fraction: 1.5 and 3.5 add up to 5 and give 0.05. It must be set before
  // price_catalogue runs, which reads it from the result; so are the type names.
  result.trade_fee = (fees.broker_pct + fees.sales_tax_pct) / 100;
  scan.chains = price_catalogue(std::move(catalogue.catalogue), *velocity, prices, result, tiers, **universe);
  // Moved into the result this late because the tiers and the catalogue above are worked out from
  // the recipes.
  for (PiSchematic& schematic : *recipes) result.recipes.emplace(schematic.id, std::move(schematic));
  if (core::esi_down_sentence()) return std::unexpected(std::string(PI_SCAN_ESI_DOWN));
  return rank_and_plan_pi_scan(std::move(scan), **universe);
}

}  // namespace brelvix::app
