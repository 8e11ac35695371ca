/*
 * Gathers what all staples share once (trade summary, fees, hub, pilots' orders, recent marks,
 * placements), then fetches each staple's order book and history in turn and has `staple_advice`
 * make a row of them. The shared part can end the whole evaluation: a failed trade summary or ESI
 * client returns an error and no rows. After that, a failed order book costs only its own staple.
 * The rows are sorted once all of them exist.
 */
#include "app/market/staples_evaluation.hpp"

#include <unordered_set>

#include "app/market/market_fetch.hpp"
#include "app/market/market_marks.hpp"
#include "app/market/own_hub_orders.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/static_cache.hpp"
#include "core/pilots/character_store.hpp"
#include "core/settings.hpp"
#include "domain/market/market_marks.hpp"
#include "domain/market/own_orders.hpp"

namespace brelvix::app {
namespace {

// 30 days of 86,400 seconds, 2,592,000 in all.
constexpr double TRADE_WINDOW_SECONDS = 30 * 86400.0;
constexpr int32_t HISTORY_WINDOW_DAYS = 30;

// What the pilots' order lists say about the staples. A pilot whose list can't be read adds
// nothing, so its orders at the hub count as competition.
domain::StapleOrderTally tally_pilot_orders(int64_t station_id, const std::unordered_set<int64_t>& staples) {
  // One tally collects over all pilots, so units that two pilots have on order for the same type
  // count towards one staple. It stays empty when the character store can't be loaded.
  domain::StapleOrderTally tally;
  auto store = core::load_character_store();
  if (!store) return tally;
  for (const core::Character& pilot : store->list()) {
    if (auto read = read_pilot_order_list(pilot)) domain::tally_staple_orders(read->answer, station_id, staples, tally);
  }
  return tally;
}

}  // namespace

std::string staples_trade_window_start() { return base::format_ymd_date(base::unix_now() - TRADE_WINDOW_SECONDS); }

std::expected<std::vector<domain::StapleRow>, std::string> evaluate_staples() {
  return evaluate_staples(core::pref_get(STAPLES_PREF));
}

std::expected<std::vector<domain::StapleRow>, std::string> evaluate_staples(const core::Json& stored) {
  const std::vector<std::pair<int64_t, std::string>> staples = staples_by_name(stored);
  // An empty list is a success with no rows, not an error.
  if (staples.empty()) return {};
  const std::filesystem::path db_path = core::app_db_path();
  auto summary = trade_history_summary(db_path, staples_trade_window_start());
  if (!summary) return std::unexpected(summary.error());
  const FeePercents fees = trader_fees_for_db(db_path);
  const domain::TradeHub& hub = market_hub_from_db(db_path);

  std::unordered_set<int64_t> staple_types;
  for (const auto& [type_id, name] : staples) staple_types.insert(type_id);
  const domain::StapleOrderTally tally = tally_pilot_orders(hub.station_id, staple_types);
  const std::set<std::string> placed = load_recent_marks(domain::FLIPS_PLACED_PREF, domain::FLIPS_PLACED_WINDOW);

  auto client = core::EsiClient::anonymous();
  if (!client) return std::unexpected(std::string(NO_ESI_FOR_STAPLES));
  const core::StaticCacheDb cache = core::open_static_cache();
  const std::string today = domain::today_utc_date();
  const std::vector<domain::Placement> placements = load_placements();

  std::vector<domain::StapleRow> rows;
  rows.reserve(staples.size());
  for (const auto& [type_id, name] : staples) {
    auto answer = fetch_type_orders(cache, *client, hub.region_id, type_id);
    // A book that can't be had leaves the staple without orders: no spread to trade.
    std::vector<domain::MarketOrder> book = answer ? domain::read_market_orders(*answer) : std::vector<domain::MarketOrder>{};
    // Needs both the book just read and the ids from the pilots' lists. The set lives for this
    // pass of the loop only, and `market` keeps a pointer to it, so the advice has to be taken
    // before the pass ends.
    std::unordered_set<int64_t> excluded = domain::match_orders_to_placements(book, tally.own_order_ids, placements);
    std::vector<domain::MarketHistoryDay> days = fetch_market_history(cache, *client, hub.region_id, type_id);

    domain::StapleMarket market;
    market.type_id = type_id;
    market.name = name;
    // A staple with no trades in the window keeps the default `paid`.
    if (auto paid = summary->find(type_id); paid != summary->end()) market.paid = paid->second;
    market.book = book;
    market.excluded = &excluded;
    market.history = domain::summarize_market_history(days, HISTORY_WINDOW_DAYS, today);
    market.broker_pct = fees.broker_pct;
    market.sales_tax_pct = fees.sales_tax_pct;
    auto units = tally.units_on_order.find(type_id);
    market.units_on_order = units == tally.units_on_order.end() ? 0 : units->second;
    // A buy placed through the dashboard shows before CCP's order list does.
    bool just_placed = market.units_on_order == 0 && placed.contains(std::to_string(type_id));
    // Set before the advice is asked for, so that it reckons with an order being up. Type 34 with
    // 0 units and a mark "34" goes in as 1 unit; with 500 units on order it stays at 500 and the
    // mark changes nothing.
    if (just_placed) market.units_on_order = 1;
    market.station_id = hub.station_id;

    domain::StapleRow row = domain::staple_advice(market);
    // Only the status and the advice text are replaced; the row's figures stay as `staple_advice`
    // worked them out.
    if (just_placed) {
      row.status = domain::STAPLE_BUYING;
      row.advice = JUST_PLACED_ADVICE;
    }
    rows.push_back(std::move(row));
  }
  domain::order_staple_rows(rows);
  return rows;
}

}  // namespace brelvix::app
