/*
 * Runs one LP scan from start to end: the pilots give balances, the balances give corporations,
 * and the corporations' stores give offers, which are then priced twice. The first pass ranks the
 * offers at the hub's current sell prices; only the leading products then have their sales read,
 * and the second pass values the ranked offers again with those sales taken into account. One
 * result is filled in along the way, and later steps lean on earlier fields. A pilot that fails
 * leaves a note, while an ESI outage or an empty price read fails the whole scan.
 */
#include "app/lp/lp_scan.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/industry/industry_scan_thread.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/lp/lp_scan_valuation.hpp"
#include "app/lp/lp_store_reads.hpp"
#include "app/market/hub_sales_velocity.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_refresh.hpp"

namespace brelvix::app {
namespace {

// A pilot without the scope is passed over with no note; if that leaves the scan with neither
// balances nor notes, LP_NO_BALANCES explains it.
bool reads_loyalty(const core::Character& pilot) {
  return std::ranges::find(pilot.scopes, LP_LOYALTY_SCOPE) != pilot.scopes.end();
}

// Step through the pilots: the trader's name, the balances and a note per pilot that failed.
void read_pilots(domain::LpScanResult& result) {
  auto store = core::load_character_store();
  // Leaves the result empty, so the scan ends with LP_NO_BALANCES.
  if (!store) return;
  for (const core::Character& pilot : store->list()) {
    // Taken before the scope check, so a trader without loyalty access still gives the name. The
    // first trader in the list wins.
    if (pilot.role == "trader" && result.trader.empty()) result.trader = pilot.name;
    if (!reads_loyalty(pilot)) continue;
    // A login to sign in again says so, rather than its points being left out without a word.
    if (pilot.needs_relogin) {
      result.notes.push_back(core::relogin_sentence(pilot.name));
      continue;
    }
    set_lp_scan_status(fmt::format("Reading {}'s LP…", pilot.name));
    auto client = core::esi_client_for_character(pilot.character_id);
    if (!client) {
      result.notes.push_back(fmt::format("Couldn't use {}'s login.", pilot.name));
      continue;
    }
    auto balances = fetch_lp_balances(*client, pilot);
    if (!balances) {
      // The notes have a second use: when no balance at all was read, run_lp_scan joins them into
      // its error text.
      result.notes.push_back(fmt::format("{} LP: {}", pilot.name, balances.error()));
      continue;
    }
    std::ranges::move(*balances, std::back_inserter(result.balances));
  }
}

// The chosen hand-in station, its distance from home and its route to the hub.
void choose_station(domain::LpCorporation& corporation, const std::vector<LpStationRow>& rows,
                    const std::optional<int64_t>& home, const JumpDepths& around_home, int64_t hub_system) {
  // Points into the caller's rows, so what the corporation keeps is copied out below.
  const LpStationRow* chosen = nearest_lp_station(rows, home.has_value(), around_home);
  if (!chosen) return;
  // The system's name stands in until name_stations puts the station's own name here; it stays if
  // that name can't be found.
  corporation.station = chosen->system_name;
  corporation.station_id = chosen->station_id;
  // A station beyond LP_HOME_REACH, or a scan without a home, leaves home_jumps unset rather than
  // 0, which would mean the home system itself.
  if (auto depth = around_home.find(chosen->system_id); depth != around_home.end()) corporation.home_jumps = depth->second;
  // Without a high-security route hub_jumps stays unset, and lp_courier then counts 0 jumps. The
  // clamp keeps a huge unsigned count from turning negative in the cast.
  if (auto jumps = highsec_jumps_between(chosen->system_id, hub_system)) {
    corporation.hub_jumps = static_cast<int32_t>(std::min<uint32_t>(*jumps, std::numeric_limits<int32_t>::max()));
  }
}

// Each corporation of the balances once: its details, store and hand-in station. The offers of
// every store join one list, in corporation order, then store order.
std::vector<domain::LpOffer> read_corporations(domain::LpScanResult& result, const std::optional<int64_t>& home) {
  const FactionNames factions = read_lp_factions();
  // Walked once for all corporations. Without a home the map is empty, and the station choice is
  // told so separately, so that it takes the first row instead of treating every system as
  // unreachable.
  const JumpDepths around_home = home ? highsec_systems_within(*home, LP_HOME_REACH) : JumpDepths{};
  std::vector<domain::LpOffer> offers;
  for (const domain::LpBalance& balance : result.balances) {
    // Two pilots with points at the same corporation give two balances but one store read; the map
    // entry made below marks the corporation as done.
    if (result.corporations.contains(balance.corporation_id)) continue;
    LpStoreRead store = read_lp_store(balance.corporation_id, factions);
    domain::LpCorporation& corporation = result.corporations[balance.corporation_id];
    corporation.name = std::move(store.name);
    corporation.faction = std::move(store.faction);
    corporation.offers_error = std::move(store.offers_error);
    corporation.offer_count = store.offer_count;
    // The order of this list matters later: the sorts are stable, so offers of equal worth stay in
    // the order they are added here.
    std::ranges::move(store.offers, std::back_inserter(offers));
    choose_station(corporation, read_lp_stations(balance.corporation_id), home, around_home, result.hub.system_id);
  }
  return offers;
}

std::string home_name(const std::optional<int64_t>& home) {
  if (!home) return "home";
  auto system = system_name_security(*home);
  return system && !system->name.empty() ? system->name : "home";
}

// Collects the ids first so that all names are resolved in one call. An id counts only where a
// station was chosen, which the set station field tells.
void name_stations(std::map<int64_t, domain::LpCorporation>& corporations) {
  std::vector<int64_t> ids;
  for (const auto& [id, corporation] : corporations) {
    if (corporation.station) ids.push_back(corporation.station_id);
  }
  if (ids.empty()) return;
  const std::map<int64_t, std::string> names = resolve_lp_station_names(ids);
  for (auto& [id, corporation] : corporations) {
    if (!corporation.station) continue;
    if (auto name = names.find(corporation.station_id); name != names.end()) corporation.station = name->second;
  }
}


// Shared end of the scan with offers and the one without. The ESI check follows the station names,
// so an outage met at any point discards the result instead of passing on a partial one. The
// elapsed time comes from the monotonic clock, which a change of the system time doesn't disturb.
std::expected<domain::LpScanResult, std::string> finished(domain::LpScanResult result,
                                                          std::chrono::steady_clock::time_point started) {
  name_stations(result.corporations);
  if (core::esi_down_sentence()) return std::unexpected(std::string(LP_SCAN_ESI_DOWN));
  result.scanned_at = base::unix_now();
  result.elapsed_secs = std::chrono::duration<double>(base::clock().monotonic_now() - started).count();
  return result;
}

}  // namespace

std::expected<domain::LpScanResult, std::string> run_lp_scan() {
  const auto started = base::clock().monotonic_now();
  domain::LpScanResult result;
  // Read first, since the station choice needs the hub's system and the price read its station.
  result.hub = market_hub_from_db(core::app_db_path());

  read_pilots(result);
  if (result.balances.empty() && result.notes.empty()) return std::unexpected(std::string(LP_NO_BALANCES));
  // ESI stays down a while once found down: this check and the one at the end see every read of
  // the scan that met it.
  if (core::esi_down_sentence()) return std::unexpected(std::string(LP_SCAN_ESI_DOWN));
  // Comes after the ESI check, so an outage is reported as such and not as a row of pilot
  // failures. Two unusable logins give two sentences with a space between them.
  if (result.balances.empty()) return std::unexpected(fmt::format("{}", fmt::join(result.notes, " ")));

  set_lp_scan_status("Reading LP stores…");
  const std::optional<int64_t> home = industry_home_system();
  std::vector<domain::LpOffer> offers = read_corporations(result, home);

  // Collected before offers are dropped, because the drop itself looks up the products' facts.
  const std::vector<int64_t> types = lp_offer_types(offers);
  const LpItemFactMap facts = read_lp_item_facts(types);
  drop_unvaluable_lp_offers(offers, facts);
  result.home_name = home_name(home);
  const FeePercents fees = trader_fees_for_db(core::app_db_path());
  const domain::IndustrySettings settings = load_industry_settings();
  // Percentages become a fraction: a broker fee of 1.5 and a sales tax of 3.6 give 0.051.
  result.listing_fee = (fees.broker_pct + fees.sales_tax_pct) / 100;
  result.share = settings.share;
  // Without an offer there is nothing to price: the balances still stand.
  if (offers.empty()) {
    result.offers_to_value = false;
    return finished(std::move(result), started);
  }

  set_lp_scan_status(fmt::format("Reading {} prices…", result.hub.name));
  LpHubPrices prices = read_lp_hub_prices(result.hub.station_id, types);
  // Only a wholly empty map stops the scan; a single type missing from it just has no price.
  if (prices.sell.empty()) {
    return std::unexpected(
        fmt::format("Couldn't read {} prices from Fuzzwork. Try Rescan in a minute.", result.hub.name));
  }

  domain::LpPriceBook book;
  // Products and hand-in items start from the same sell prices. They are kept apart because only
  // the product prices are replaced before the second pass.
  book.product_prices = prices.sell;
  book.input_prices = prices.sell;
  book.instant_prices = prices.buy;
  for (const auto& [type_id, item] : facts) book.volumes[type_id] = item.volume;
  book.listing_fee = result.listing_fee;
  // Selling at once into buy orders pays the sales tax but no broker fee: 3.6 percent gives 0.036.
  book.instant_fee = fees.sales_tax_pct / 100;

  // Holds indices into offers, so from here on that list must not be sorted, shortened or moved
  // from.
  const std::vector<size_t> ranked = rank_lp_offers(offers, book, result.corporations, settings);
  const std::vector<int64_t> products = lp_products_to_check(offers, ranked);
  auto sales = fetch_hub_sales_velocity(products, set_lp_scan_status);
  if (!sales) return std::unexpected(sales.error());
  // Must precede the valuation, which reads the book by reference. The new map holds checked
  // products only, so an offer whose product was not checked has no product price in the second
  // pass.
  book.product_prices = final_lp_prices(products, prices.sell, *sales);
  result.offers = value_lp_offers(
      offers, ranked, {book, result.corporations, settings, facts, prices.sell, *sales, result.balances});

  return finished(std::move(result), started);
}

}  // namespace brelvix::app
