/*
 * Runs one industry scan and returns either a whole result or a sentence saying why there is none.
 * Static data and the pilots' reads come first, as they decide the home station, the buildable
 * blueprints and the types to price. Prices and settings then fill the CostContext, a
 * pre-selection narrows the candidates, and only those left get a sales history and a full
 * costing. Reprocessing, courier contracts and names are added last. The helpers each turn one
 * read into the map or list a later step takes, and the scan's shared status is updated along the
 * way.
 */
#include "app/industry/industry_scan.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include "app/industry/blueprint_tables_db.hpp"
#include "app/industry/cached_public_reads.hpp"
#include "app/industry/hub_sell_prices.hpp"
#include "app/industry/industry_pilots.hpp"
#include "app/industry/industry_sde.hpp"
#include "app/industry/industry_universe.hpp"
#include "app/industry/structure_records.hpp"
#include "app/live/star_map_holder.hpp"
#include "app/market/hub_sales_velocity.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/log.hpp"
#include "domain/industry/esi_readers.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/scan_costing.hpp"
#include "domain/industry/scan_filters.hpp"
#include "domain/industry/scan_steps.hpp"
#include "domain/industry/skill_effects.hpp"

namespace brelvix::app {
namespace {

using namespace domain;

// A fraction, so 0.25 %; a home in a player structure uses the tax from the settings instead.
constexpr double NPC_FACILITY_TAX = 0.0025;
// What a player structure gives back without skills, as the game's refineries do.
constexpr double STRUCTURE_BASE_YIELD = 0.5;

// The station the scan builds at and what the universe says about it.
struct Home {
  int64_t station = 0;
  int64_t system = 0;  // 0 when none was found
  // Set only for an NPC station. Its absence is what makes the scan use the facility bonuses, the
  // structure tax and the structure yield.
  std::optional<NpcStationRow> npc;
};

// Asks the sources in turn: the NPC station row, the general station lookup, then, for ids in the
// player structure range, a record found through the pilots. A home that none of them knows keeps
// system 0 and doesn't end the scan.
Home find_home(SQLite::Database& universe, int64_t station, std::span<const IndustryPilot> pilots) {
  Home home{.station = station, .npc = read_npc_station(universe, station)};
  if (home.npc) {
    home.system = home.npc->system_id;
  } else if (std::optional<int64_t> system = station_system(station)) {
    home.system = *system;
  } else if (station >= FIRST_STRUCTURE_ID) {
    if (auto record = find_structure_record(station, pilots)) home.system = record->solar_system_id;
  }
  return home;
}

// Falls back to 1.0, full high security, when there is no map or the map lacks the system. The
// shared pointer keeps the map alive while the system inside it is read.
double system_security(int64_t system_id) {
  std::shared_ptr<const StarMap> map = starmap_get();
  const StarSystem* system = map ? map->system(system_id) : nullptr;
  return system ? system->security : 1.0;
}

// Turns the type table round, from skill name to type id. If two skills shared a name, the one
// visited last would win.
SkillIds skill_ids_of(const TypeInfoMap& types) {
  SkillIds ids;
  for (const auto& [id, row] : types) {
    if (row.category_name == "Skill") ids.insert_or_assign(row.name, id);
  }
  return ids;
}

// Keyed by the blueprint's own type, not its product, with one entry for each blueprint held. A
// pilot whose blueprints weren't read adds nothing, just like one who owns none; only the gap on
// the pilot tells them apart.
BlueprintsByType blueprints_by_type(std::span<const IndustryPilot> pilots) {
  BlueprintsByType owned;
  for (const IndustryPilot& pilot : pilots) {
    for (const PilotBlueprint& blueprint : pilot.blueprints) {
      owned[blueprint.type_id].push_back({blueprint.owner, blueprint.item_id, blueprint.runs,
                                          blueprint.material_efficiency, blueprint.time_efficiency});
    }
  }
  return owned;
}

// The buildable blueprints in blueprint id order, so ties come out the same on every scan.
std::vector<const ManufacturingBlueprint*> buildable_candidates(const BlueprintMap& blueprints,
                                                                const TypeInfoMap& types) {
  // These point into the blueprint map, so the map has to stay in place for as long as the
  // candidates are used.
  std::vector<const ManufacturingBlueprint*> candidates;
  for (const auto& [id, blueprint] : blueprints) {
    if (is_buildable_product(types, blueprint)) candidates.push_back(&blueprint);
  }
  std::ranges::sort(candidates, {}, &ManufacturingBlueprint::bp_id);
  return candidates;
}

// Gives the price reads the same id order for the same types, whatever order the set holds them
// in.
std::vector<int64_t> ascending(TypeIdSet ids) {
  std::vector<int64_t> sorted(ids.begin(), ids.end());
  std::ranges::sort(sorted);
  return sorted;
}

// Kept apart because they are priced differently: materials and blueprints at the materials hub,
// all three at the market hub, and only materials go into the result's material prices.
struct CandidateTypes {
  TypeIdSet materials;
  TypeIdSet products;
  TypeIdSet blueprints;
};

CandidateTypes candidate_types(std::span<const ManufacturingBlueprint* const> candidates) {
  CandidateTypes types;
  for (const ManufacturingBlueprint* blueprint : candidates) {
    for (const MaterialQty& material : blueprint->materials) types.materials.insert(material.material_id);
    types.products.insert(blueprint->product_id);
    types.blueprints.insert(blueprint->bp_id);
  }
  return types;
}

// Takes pointers because an initializer list can't hold references and would copy each set. An id
// found in several sets comes out once, so it is asked for once.
TypeIdSet united(std::initializer_list<const TypeIdSet*> sets) {
  TypeIdSet all;
  for (const TypeIdSet* set : sets) all.insert(set->begin(), set->end());
  return all;
}

// Each material at the materials hub, else at the market hub; sold at neither, absent.
PriceMap material_prices_of(const TypeIdSet& materials, const PriceMap& materials_hub, const PriceMap& market_hub) {
  PriceMap prices;
  for (int64_t material : materials) {
    // The materials hub wins even when it is dearer: with 5.0 there and 4.0 at the market hub, the
    // price is 5.0. The market hub is looked at only when the first has no entry.
    if (auto at = materials_hub.find(material); at != materials_hub.end()) {
      prices.emplace(material, at->second);
    } else if (auto fallback = market_hub.find(material); fallback != market_hub.end()) {
      prices.emplace(material, fallback->second);
    }
  }
  return prices;
}

// Hauling goes by packaged size, which for ships is far below their assembled volume, so the
// category and group go in along with the volume.
VolumeMap hauling_volumes(const TypeInfoMap& types) {
  VolumeMap volumes;
  volumes.reserve(types.size());
  for (const auto& [id, row] : types) volumes.emplace(id, packaged_volume(row.category_name, row.group_name, row.volume));
  return volumes;
}

// No route stays an empty value and is never turned into 0 jumps, which would read as no distance
// at all. The cap comes before the cast so that a huge count can't turn negative: 3,000,000,000
// becomes 2,147,483,647.
std::optional<int32_t> jumps_between(int64_t from, int64_t to) {
  std::optional<uint32_t> jumps = highsec_jumps_between(from, to);
  if (!jumps) return std::nullopt;
  return static_cast<int32_t>(std::min<uint32_t>(*jumps, INT32_MAX));
}

// Newest first, each with its route length when both ends are known stations.
std::vector<CourierContract> routed_contracts(std::vector<CourierContract> contracts) {
  // The contracts were gathered pilot by pilot into one list, so one can be there twice; removing
  // repeats first also saves looking up their routes.
  dedupe_courier_contracts(contracts);
  for (CourierContract& contract : contracts) {
    std::optional<int64_t> start = station_system(contract.start_location_id);
    std::optional<int64_t> end = station_system(contract.end_location_id);
    // A contract with an end that can't be placed stays in the list, just without a route length
    // from here.
    if (start && end) contract.jumps = highsec_jumps_between(*start, *end);
  }
  // Stable, so contracts issued at the same moment keep their order.
  std::ranges::stable_sort(contracts, [](const CourierContract& a, const CourierContract& b) { return a.issued > b.issued; });
  return contracts;
}

std::vector<std::pair<int64_t, std::string>> structure_names(std::span<const PilotJob> jobs,
                                                              std::span<const IndustryPilot> pilots) {
  std::vector<std::pair<int64_t, std::string>> names;
  for (int64_t id : structures_of_other_jobs(jobs)) {
    std::optional<StructureRecord> record = find_structure_record(id, pilots);
    // A structure without a record, or with a blank name in it, is left out, so whoever looks up a
    // name has to expect none.
    if (record && !record->name.empty()) names.emplace_back(id, std::move(record->name));
  }
  return names;
}

// Adds to the names already there, so it can be called for one set after another. An id missing
// from the type table gets no entry.
void name_types(const TypeInfoMap& types, const TypeIdSet& ids, std::unordered_map<int64_t, std::string>& names) {
  for (int64_t id : ids) {
    if (auto row = types.find(id); row != types.end()) names.insert_or_assign(id, row->second.name);
  }
}

// Types the pages show, then the stations (never player structures: /universe/names can't
// name them).
std::unordered_map<int64_t, std::string> display_names(const TypeInfoMap& types, const CandidateTypes& candidates,
                                                       const LocationStock& home_hangar, const ReprocessMap& reprocess,
                                                       std::span<const int64_t> stations) {
  std::unordered_map<int64_t, std::string> names;
  TypeIdSet shown = united({&candidates.materials, &candidates.products, &candidates.blueprints});
  for (const auto& [type_id, quantity] : home_hangar) shown.insert(type_id);
  name_types(types, shown, names);
  // Covers what every type in the reprocessing map yields, not only what lies in the home hangar.
  TypeIdSet outputs;
  for (const auto& [type_id, materials] : reprocess) {
    for (const MaterialQty& material : materials) outputs.insert(material.material_id);
  }
  name_types(types, outputs, names);
  std::vector<int64_t> station_ids;
  for (int64_t station : stations) {
    if (station < FIRST_STRUCTURE_ID) station_ids.push_back(station);
  }
  // Without a public client the type names still go out, only the stations stay unnamed.
  if (auto client = core::esi_client_public()) {
    for (auto& [id, name] : core::names_for_ids(*client, station_ids)) names.insert_or_assign(id, std::move(name));
  }
  return names;
}

// Keeps the two figures costing takes. A product without a sales history stays absent, which is
// not the same as selling 0 a day.
ProductSalesMap product_sales(const SalesVelocity& velocity) {
  ProductSalesMap sales;
  sales.reserve(velocity.size());
  for (const auto& [type_id, stats] : velocity) sales.emplace(type_id, ProductSales{stats.avg_daily_volume, stats.weighted_price});
  return sales;
}

// Uses the monotonic clock, so setting the wall clock during a scan can't make the time negative.
double seconds_since(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration<double>(base::clock().monotonic_now() - started).count();
}

// How long each part of a scan took, for the log: a slow scan says where its time went.
class PhaseLaps {
 public:
  explicit PhaseLaps(std::chrono::steady_clock::time_point started) : last_(started) {}
  // Call it at the end of a phase with that phase's name: it measures from the previous lap, or
  // from the scan's start for the first. Phases of 1.5 and 0.25 seconds give "loading 1.50s,
  // pilots 0.25s".
  void lap(std::string_view phase) {
    auto now = base::clock().monotonic_now();
    text_ += fmt::format("{}{} {:.2f}s", text_.empty() ? "" : ", ", phase, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }
  const std::string& text() const { return text_; }

 private:
  std::chrono::steady_clock::time_point last_;
  std::string text_;
};

}  // namespace

// An early return drops everything gathered so far, so a caller never gets half a result. Lesser
// failures don't end the scan but leave a note or a missing value.
std::expected<IndustryScanResult, std::string> run_industry_scan() {
  const auto started = base::clock().monotonic_now();
  PhaseLaps laps(started);
  // Read once, so settings saved while the scan runs can't mix with the ones it started on.
  const IndustrySettings settings = load_industry_settings();
  // Stays open for the whole scan: reprocessing and research times are read from it near the end.
  auto universe = open_industry_sde();
  if (!universe) return std::unexpected(universe.error());
  auto types = collect_type_info_rows(**universe);
  if (!types) return std::unexpected(types.error());
  auto blueprints = load_blueprint_tables(**universe);
  if (!blueprints) return std::unexpected(blueprints.error());

  laps.lap("loading");
  IndustryScanResult result;
  result.skill_ids = skill_ids_of(*types);
  auto read_pilots = read_industry_pilots();
  if (!read_pilots) return std::unexpected(read_pilots.error().display_text());
  PilotIndustryData& pilots = *read_pilots;
  result.hub = market_hub_from_db(core::app_db_path());
  const TradeHub& hub = result.hub;

  // Needs the pilots' jobs as well as the setting and the market hub, so the pilots have to be
  // read before this.
  const Home home = find_home(**universe, pick_home_station(settings.home, pilots.jobs, hub.station_id), pilots.pilots);
  result.home_station = home.station;
  result.home_system = home.system;
  result.home_is_npc_station = home.npc.has_value();
  // An NPC station has no rigs, so the facility keeps its defaults there. For a structure the
  // bonuses depend on the system's security, so the home system must be known by now.
  if (!home.npc) {
    result.facility = facility_bonuses(settings.facility, settings.me_rig, settings.te_rig, system_security(home.system));
  }
  result.materials_hub_station = settings.buy_hub;
  const int64_t materials_hub_system = station_system(settings.buy_hub).value_or(0);
  laps.lap("pilots");

  set_industry_scan_status("Reading prices…");
  auto adjusted = esi_get_cached_json(ADJUSTED_PRICES_KEY, INDUSTRY_PUBLIC_TTL_SECONDS, ADJUSTED_PRICES_PATH);
  // Only ESI being down ends the scan. After another failure the adjusted prices are an empty map
  // and the scan goes on; the systems read below follows the same rule.
  if (!adjusted && adjusted.error().esi_down) return std::unexpected(adjusted.error().display_text());
  const PriceMap adjusted_prices = adjusted ? collect_adjusted_prices(*adjusted) : PriceMap{};
  auto systems = esi_get_cached_json(INDUSTRY_SYSTEMS_KEY, INDUSTRY_PUBLIC_TTL_SECONDS, INDUSTRY_SYSTEMS_PATH);
  if (!systems && systems.error().esi_down) return std::unexpected(systems.error().display_text());
  if (systems) {
    result.cost_index = read_cost_index(*systems, home.system, "manufacturing", CostIndexEntry::first_of_activity)
                            .value_or(0);
  }
  // A 0 can mean that the systems weren't read, that the home system is unknown or that it has no
  // manufacturing index; the note covers them all.
  if (result.cost_index == 0) result.notes.emplace_back(NO_COST_INDEX_NOTE);

  const BlueprintsByType owned = blueprints_by_type(pilots.pilots);
  // Changes the blueprints in place, so it has to run before they are costed, and only once, or
  // the facility's factor would count twice.
  apply_time_factor(*blueprints, result.facility.time);
  const std::vector<const ManufacturingBlueprint*> candidates = buildable_candidates(*blueprints, *types);
  const CandidateTypes candidate_ids = candidate_types(candidates);

  set_industry_scan_status("Reading materials-hub prices…");
  // Products aren't asked for here, as they are sold at the market hub.
  const PriceMap materials_hub_prices =
      fetch_hub_sell_prices(settings.buy_hub, ascending(united({&candidate_ids.materials, &candidate_ids.blueprints})))
          .value_or(PriceMap{});
  set_industry_scan_status(fmt::format("Reading {} prices…", hub.name));
  result.hub_prices =
      fetch_hub_sell_prices(hub.station_id, ascending(united({&candidate_ids.materials, &candidate_ids.products,
                                                               &candidate_ids.blueprints})))
          .value_or(PriceMap{});
  // A failed read and one that found no prices both arrive as an empty map. Either hub missing
  // would leave the costs without a base, so the scan stops.
  if (materials_hub_prices.empty() || result.hub_prices.empty()) return std::unexpected(std::string(HUB_PRICES_FAILED));
  result.material_prices = material_prices_of(candidate_ids.materials, materials_hub_prices, result.hub_prices);
  result.volumes = hauling_volumes(*types);

  // With one station for buying and selling there is nothing to haul, and the jumps keep their
  // starting value. They keep it without a route too, but then a note says the courier cost is
  // missing.
  if (settings.buy_hub != hub.station_id) {
    if (std::optional<int32_t> jumps = jumps_between(materials_hub_system, hub.system_id)) {
      result.hub_jumps = *jumps;
    } else {
      result.notes.push_back(
          fmt::format("No high-sec route from the materials hub to {}; courier cost left out.", hub.name));
    }
  }
  FeePercents fees = trader_fees_for_db(core::app_db_path());
  // The fees are percentages and the result holds a fraction: 1.5 broker and 3.6 tax give 0.051.
  result.sales_fee = (fees.broker_pct + fees.sales_tax_pct) / 100;
  result.facility_tax = home.npc ? NPC_FACILITY_TAX : settings.structure_tax;
  result.per_jump = settings.per_jump;
  result.load_m3 = settings.load_m3;
  result.collateral_cap = settings.collateral_cap;
  result.own_per_m3 = settings.own_per_m3;
  // Build this only after the prices, volumes, fees, jumps and facility are filled in, as
  // pre-selection and costing both work from it.
  const CostContext context{.material_prices = result.material_prices,
                            .adjusted_prices = adjusted_prices,
                            .volumes = result.volumes,
                            .cost_index = result.cost_index,
                            .facility_tax = result.facility_tax,
                            .sales_fee = result.sales_fee,
                            .per_jump = settings.per_jump,
                            .load_m3 = settings.load_m3,
                            .collateral_cap = settings.collateral_cap,
                            .own_per_m3 = settings.own_per_m3,
                            .hub_jumps = result.hub_jumps,
                            .facility = result.facility};

  laps.lap("prices");
  // Runs before the sales histories are read, as those are fetched for each product left; a
  // candidate dropped here is never costed.
  const std::vector<const ManufacturingBlueprint*> costed = preselect_candidates(
      candidates, {.owned = owned, .materials_hub_prices = materials_hub_prices, .hub_prices = result.hub_prices,
                   .context = context});
  laps.lap("pre-selection");
  std::vector<int64_t> products;
  products.reserve(costed.size());
  for (const ManufacturingBlueprint* blueprint : costed) products.push_back(blueprint->product_id);
  set_industry_scan_status(fmt::format("Checking how fast items sell in {}… 0 / {}", hub.name, products.size()));
  // The callback lets the read move the status on from 0 while it works. No value is reported as a
  // stopped scan.
  auto velocity = fetch_hub_sales_velocity(products, set_industry_scan_status);
  if (!velocity) return std::unexpected(std::string(INDUSTRY_SCAN_STOPPED));
  laps.lap("velocity");

  const ProductSalesMap sales = product_sales(*velocity);
  const ReprocessMap reprocess = read_reprocess_map(**universe);
  const TypeIdSet ore_minerals = collect_ore_materials(*types, reprocess);
  const CostingInputs costing{.types = *types,
                              .owned = owned,
                              .pilots = pilots.pilots,
                              .skill_ids = result.skill_ids,
                              .materials_hub_prices = materials_hub_prices,
                              .hub_prices = result.hub_prices,
                              .sales = sales,
                              .ore_minerals = ore_minerals,
                              .share = settings.share,
                              .context = context};
  for (const ManufacturingBlueprint* blueprint : costed) {
    // Costing can turn a candidate down, so there may be fewer items than pre-selected blueprints.
    if (std::optional<CostedItem> item = cost_candidate(*blueprint, costing)) result.items.push_back(std::move(*item));
  }
  // Best earners first; being stable, it keeps items that earn the same in the order they were
  // costed.
  std::ranges::stable_sort(result.items, [](const CostedItem& a, const CostedItem& b) { return a.isk_per_day > b.isk_per_day; });

  laps.lap("costing");
  // The hangar stays empty both when nothing lies at home and when the assets couldn't be read.
  if (auto held = pilots.hangars.find(home.station); held != pilots.hangars.end()) result.home_hangar = held->second;
  // An NPC station brings its own yield, owner and take. A structure gets the fixed base yield,
  // owner 0 and no tax.
  const ReprocessingPlace place{.base_yield = home.npc ? home.npc->reprocess_eff : STRUCTURE_BASE_YIELD,
                                .skill_ids = result.skill_ids,
                                .owner = home.npc ? home.npc->owner_id : 0,
                                .taxed = home.npc.has_value(),
                                .take = home.npc ? home.npc->reprocess_take : 0};
  result.reprocessors = rank_reprocessors(pilots.pilots, place);
  result.home_reprocessables = list_home_reprocessables(result.home_hangar, reprocess, *types, pilots.pilots, place);
  laps.lap("reprocessing");
  result.courier_contracts = routed_contracts(std::move(pilots.courier_contracts));
  result.structure_names = structure_names(pilots.jobs, pilots.pilots);

  std::vector<int64_t> stations = {home.station, settings.buy_hub};
  for (const CourierContract& contract : result.courier_contracts) {
    stations.push_back(contract.start_location_id);
    stations.push_back(contract.end_location_id);
  }
  result.names = display_names(*types, candidate_ids, result.home_hangar, reprocess, stations);
  result.home_to_materials_hub_jumps = jumps_between(home.system, materials_hub_system);
  remove_consecutive_repeats(result.notes);
  laps.lap("names");
  // The sales history, the structure records and the names keep their failures to themselves:
  // ESI still counting as down means one of them found it so (its pause outlasts the reads
  // since), and a result built on them isn't kept.
  if (std::optional<std::string> down = core::esi_down_sentence()) return std::unexpected(std::move(*down));
  result.research_times = read_research_times(**universe);
  laps.lap("research");
  result.finished_at = base::unix_seconds(base::clock().now());
  result.elapsed = seconds_since(started);
  core::log("brelvix::industry")
      ->info("Industry scan: {} items in {:.1f}s ({})", result.items.size(), result.elapsed, laps.text());

  // Moved out last because costing, reprocessing and structure names still read the pilots above;
  // nothing may use them through the old variable after this.
  result.trader = std::move(pilots.trader);
  result.hub_sell_orders = std::move(pilots.hub_sell_orders);
  result.pilots = std::move(pilots.pilots);
  return result;
}

}  // namespace brelvix::app
