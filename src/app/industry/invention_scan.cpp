/*
 * Works out which inventions pay, starting from the last finished industry scan.
 * run_invention_scan copies what it needs from that scan, reads the invention lines, keeps those
 * whose product sells enough at the market hub, and only then asks for prices of the types these
 * lines touch. Prices, cost indices, fees and pilots go together into evaluate_invention_lines,
 * whose result is stored under the invention lock. Without a stored industry result there is
 * nothing to start from, and the scan ends with an error.
 */
#include "app/industry/invention_scan.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "app/industry/cached_public_reads.hpp"
#include "app/industry/invention_lines_db.hpp"
#include "app/market/cached_market_history.hpp"
#include "app/market/scan_runner.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "base/clock.hpp"
#include "core/log.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/industry/esi_readers.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/invention_scan_state.hpp"

namespace brelvix::app {
namespace {

using namespace domain;

constexpr ScanRunnerTexts INVENTION_SCAN_TEXTS{.name = "invention scan",
                                               .log_target = "brelvix::industry",
                                               .not_started = INVENTION_SCAN_NOT_STARTED,
                                               .stopped = INVENTION_SCAN_STOPPED};

// A line is worth looking at only when its product sells at least one a day.
constexpr double MIN_DAILY_VOLUME = 1.0;

// The lowest ask of each type that has sellers at the station; nothing without an answer.
void add_station_asks(int64_t station_id, std::span<const int64_t> type_ids, PriceMap& prices) {
  // With no ids there is nothing to ask for, so no request is made; this is the usual end for the
  // second hub when the first had everything.
  if (type_ids.empty()) return;
  std::optional<HubAggregates> aggregates = fuzzwork_aggregates(station_id, type_ids);
  if (!aggregates) return;
  for (int64_t type_id : type_ids) {
    auto aggregate = aggregates->find(type_id);
    if (aggregate == aggregates->end()) continue;
    // emplace keeps a price that is already in the map, so an earlier station's ask isn't
    // overwritten. A type without a lowest ask gets no entry at all, which lets callers tell it
    // from a price of 0.
    if (std::optional<double> ask = lowest_sell(aggregate->second)) prices.emplace(type_id, *ask);
  }
}

std::vector<int64_t> sorted_unique(std::vector<int64_t> ids) {
  // std::unique removes only neighbouring duplicates, so the sort has to come first: {5, 3, 5}
  // becomes {3, 5, 5}, then {3, 5}.
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// The decryptors that are types of this universe, in table order, with their type ids.
std::vector<std::pair<std::string_view, int64_t>> decryptor_types(const std::unordered_map<int64_t, std::string>& names) {
  std::unordered_map<std::string_view, int64_t> by_name;
  for (const auto& [id, name] : names) {
    for (const Decryptor& decryptor : DECRYPTORS) {
      // The key is the table's own name, not the string from `names`, so the views handed back
      // don't depend on the caller's map.
      if (name == decryptor.name) by_name.insert_or_assign(decryptor.name, id);
    }
  }
  std::vector<std::pair<std::string_view, int64_t>> found;
  // Goes through the table a second time because an unordered map has no fixed order; by_name
  // alone would lose the table order.
  for (const Decryptor& decryptor : DECRYPTORS) {
    if (auto id = by_name.find(decryptor.name); id != by_name.end()) found.emplace_back(decryptor.name, id->second);
  }
  return found;
}

// Inputs at the materials hub, what it lacks at the market hub.
PriceMap input_prices(const IndustryScanSnapshot& snapshot, const std::vector<int64_t>& ids) {
  PriceMap prices;
  add_station_asks(snapshot.materials_hub_station, ids, prices);
  // When both hubs are the same station, a second request would only repeat the first.
  if (snapshot.hub.station_id == snapshot.materials_hub_station) return prices;
  std::vector<int64_t> missing;
  for (int64_t id : ids) {
    // For ids 10 and 20 with sellers of only 10 at the materials hub, just 20 is asked for at the
    // market hub. An id priced at neither stays out of the map.
    if (!prices.contains(id)) missing.push_back(id);
  }
  add_station_asks(snapshot.hub.station_id, missing, prices);
  return prices;
}

// The industry scan's manufacturing index when the systems can't be read; their failure when
// it found ESI down.
std::expected<double, core::EsiError> invention_cost_index(const IndustryScanSnapshot& snapshot) {
  auto systems = esi_get_cached_json(INDUSTRY_SYSTEMS_KEY, INDUSTRY_PUBLIC_TTL_SECONDS, INDUSTRY_SYSTEMS_PATH);
  if (!systems && systems.error().esi_down) return std::unexpected(systems.error());
  std::optional<double> index;
  if (systems) index = read_cost_index(*systems, snapshot.home_system, "invention", CostIndexEntry::first_with_number);
  // The fallback serves two cases: the systems couldn't be read for a reason other than ESI being
  // down, or they were read but held no invention index for the home system.
  return index.value_or(snapshot.cost_index);
}

}  // namespace

std::optional<IndustryScanSnapshot> snapshot_industry_scan() {
  // The result is never changed once stored, so it is copied from after the lock.
  std::shared_ptr<const IndustryScanResult> last = lock_industry_scan_state()->last;
  if (!last) return std::nullopt;
  IndustryScanSnapshot snapshot;
  snapshot.pilots.reserve(last->pilots.size());
  // Pilots, hub and fees are copied by value, so a new industry scan finishing meanwhile can't
  // change the terms of an invention scan under way.
  for (const IndustryPilot& pilot : last->pilots) snapshot.pilots.push_back({pilot.name, pilot.skills});
  snapshot.hub = last->hub;
  snapshot.materials_hub_station = last->materials_hub_station;
  snapshot.home_system = last->home_system;
  snapshot.cost_index = last->cost_index;
  snapshot.facility_tax = last->facility_tax;
  snapshot.sales_fee = last->sales_fee;
  // The one value taken from the current settings and not from the last result, so a changed share
  // counts without a new industry scan.
  snapshot.share = load_industry_settings().share;
  snapshot.facility = last->facility;
  return snapshot;
}

std::expected<InventionScanResult, std::string> run_invention_scan() {
  std::optional<IndustryScanSnapshot> snapshot = snapshot_industry_scan();
  if (!snapshot) return std::unexpected(std::string(NO_INDUSTRY_SCAN_YET));
  auto universe = core::open_universe_db_read_only(core::universe_db_path());
  if (!universe) return std::unexpected(universe.error());
  auto lines = read_invention_lines(**universe);
  if (!lines) return std::unexpected(lines.error());
  const std::unordered_map<int64_t, std::string> names = read_type_names(**universe);

  std::unordered_map<int64_t, ProductMarket> markets;
  // Uses the cached history alone. A product without a summary there finds no market below, and
  // its line is left out.
  for (const HistorySummary& summary : read_cached_market_history(snapshot->hub)) {
    markets.insert_or_assign(summary.type_id, ProductMarket{summary.avg_volume, summary.avg_price});
  }
  std::vector<TradedLine> traded;
  for (const InventionLine& line : *lines) {
    auto market = markets.find(line.product_id);
    if (market != markets.end() && market->second.daily_volume >= MIN_DAILY_VOLUME) {
      // Stores a pointer into `lines`, which therefore must neither change nor go away until the
      // evaluation is done.
      traded.push_back({&line, market->second});
    }
  }

  const auto decryptors = decryptor_types(names);
  std::vector<int64_t> inputs;
  std::vector<int64_t> products;
  for (const TradedLine& entry : traded) {
    for (const MaterialQty& material : entry.line->bp_materials) inputs.push_back(material.material_id);
    for (const MaterialQty& material : entry.line->inv_materials) inputs.push_back(material.material_id);
    // A relic's own type id joins the inputs so that it gets a price; for other lines the
    // inventing blueprint isn't priced.
    if (entry.line->is_relic) inputs.push_back(entry.line->bp_id);
    products.push_back(entry.line->product_id);
  }
  for (const auto& [name, id] : decryptors) inputs.push_back(id);
  inputs = sorted_unique(std::move(inputs));
  // Inputs and products keep separate price maps because they follow different rules: inputs are
  // priced at the materials hub first, products only at the market hub. A type that is both can
  // have two prices.
  const PriceMap inputs_priced = input_prices(*snapshot, inputs);
  PriceMap products_priced;
  add_station_asks(snapshot->hub.station_id, sorted_unique(std::move(products)), products_priced);
  std::vector<DecryptorPrice> decryptor_prices;
  for (const auto& [name, id] : decryptors) {
    auto price = inputs_priced.find(id);
    // A decryptor that nobody sells at either hub stays in the list with price 0, so the list
    // always matches `decryptors` in length and order.
    decryptor_prices.emplace_back(std::string(name), price == inputs_priced.end() ? 0 : price->second);
  }
  auto adjusted_answer = esi_get_cached_json(ADJUSTED_PRICES_KEY, INDUSTRY_PUBLIC_TTL_SECONDS, ADJUSTED_PRICES_PATH);
  // Only ESI being down ends the scan here. After any other failure it goes on with an empty map
  // of adjusted prices.
  if (!adjusted_answer && adjusted_answer.error().esi_down) {
    return std::unexpected(adjusted_answer.error().display_text());
  }
  const PriceMap adjusted = adjusted_answer ? collect_adjusted_prices(*adjusted_answer) : PriceMap{};
  const auto invention_index = invention_cost_index(*snapshot);
  if (!invention_index) return std::unexpected(invention_index.error().display_text());

  // Two indices go in: the one just found for invention, and the industry scan's own as
  // cost_index. They are equal when the first fell back to the second.
  const InventionTerms terms{.pilots = snapshot->pilots,
                             .type_names = names,
                             .input_prices = inputs_priced,
                             .product_prices = products_priced,
                             .adjusted_prices = adjusted,
                             .decryptor_prices = decryptor_prices,
                             .invention_cost_index = *invention_index,
                             .cost_index = snapshot->cost_index,
                             .facility_tax = snapshot->facility_tax,
                             .sales_fee = snapshot->sales_fee,
                             .share = snapshot->share,
                             .facility = snapshot->facility};
  InventionScanResult result = evaluate_invention_lines(traded, terms);
  // The evaluation is given prices but no hubs, so the names and the finish time are added
  // afterwards.
  result.hub_name = snapshot->hub.name;
  result.materials_hub_name = trade_hub_by_station(snapshot->materials_hub_station).name;
  result.finished_at = base::unix_seconds(base::clock().now());
  return result;
}

// May be called while the industry lock is held, as the industry scan does. The work runs on its
// own thread, whose snapshot needs that same lock and so waits until the caller lets go.
void start_invention_scan() { start_scan(lock_invention_scan_state, INVENTION_SCAN_TEXTS, invention_scan_thread_main); }

void invention_scan_thread_main() {
  finish_scan(lock_invention_scan_state, INVENTION_SCAN_TEXTS, run_invention_scan,
              [](InventionScanState& state, InventionScanResult result) {
                // Replaces the pointer and leaves the old result untouched, so a reader that
                // copied the earlier pointer can go on using it.
                state.last = std::make_shared<const InventionScanResult>(std::move(result));
              });
}

}  // namespace brelvix::app
