/*
 * Turns one region's market orders into flip and deal rows for the home hub. run_flip_scan does a
 * whole run in sequence: fees, orders, order books, candidates, sales history, names, rows.
 * flip_scan_thread_main wraps that run and moves its result or error into the process-wide slot,
 * which start_flip_scan claims through start_scan. Progress texts reach the same slot through
 * short locks, from the scan's own thread and from the history workers' callback.
 */
#include "app/jobs/esi_reruns.hpp"
#include "app/market/flip_scan.hpp"

#include <algorithm>
#include <chrono>
#include <map>

#include <fmt/format.h>

#include "app/market/hub_sales_velocity.hpp"
#include "app/market/market_marks.hpp"
#include "app/market/region_book.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/trader_fees_cache.hpp"
#include "app/readmodel/trader_pilot_fees.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/market/market_marks.hpp"

namespace brelvix::app {
namespace {

// With 250 types, the workers write a status at indexes 0, 100 and 200, so the slot's lock isn't
// taken for each type.
constexpr size_t HISTORY_STATUS_EVERY = 100;

std::string history_status(size_t done, size_t count) {
  return fmt::format("Checking how fast items sell… {} / {}", done, count);
}

// The ids of the orders the pilots' ESI order lists report. A pilot that must sign in again,
// or whose list can't be read, adds none: its orders then count as others'.
std::unordered_set<int64_t> pilots_own_order_ids() {
  // A character store that can't be loaded gives an empty set rather than an error, so the scan
  // carries on without the pilots' lists.
  std::unordered_set<int64_t> ids;
  auto store = core::load_character_store();
  if (!store) return ids;
  for (const core::Character& pilot : store->list()) {
    if (pilot.needs_relogin) continue;
    auto client = core::esi_client_for_character(pilot.character_id);
    if (!client) continue;
    auto orders = client->get_json(fmt::format("/characters/{}/orders", pilot.character_id));
    if (orders) domain::add_own_order_ids(*orders, ids);
  }
  return ids;
}

// One prepared statement is reset and bound again for each type. A type without a row or with a
// null category gets no entry, and an exception keeps the categories read up to then.
std::map<int64_t, std::string> type_categories(std::span<const int64_t> types) {
  std::map<int64_t, std::string> categories;
  auto db = open_universe_reader();
  if (!db) return categories;
  try {
    SQLite::Statement query(*db, "SELECT category_name FROM type_info WHERE id = ?1");
    for (int64_t type_id : types) {
      query.reset();
      query.bind(1, type_id);
      if (query.executeStep() && !query.getColumn(0).isNull()) categories[type_id] = query.getColumn(0).getString();
    }
  } catch (const std::exception& error) {
    core::log("brelvix::market")->debug("categories: {}", error.what());
  }
  return categories;
}

// Flips come first, then deals, with no check for repeats here: a type in both lists would be
// fetched twice and end in one history entry.
std::vector<int64_t> history_list(std::span<const domain::OrderBook> flips, std::span<const domain::OrderBook> deals) {
  std::vector<int64_t> types;
  types.reserve(flips.size() + deals.size());
  for (const domain::OrderBook& book : flips) types.push_back(book.type_id);
  for (const domain::OrderBook& book : deals) types.push_back(book.type_id);
  return types;
}

// Seconds each step of a run took, for the log line at its end: where a slow scan spends its time.
class StepTimes {
 public:
  StepTimes() : last_(base::clock().monotonic_now()) {}
  // Each lap counts from the end of the one before, or from construction for the first, so the
  // text grows like "fees 1.2s, orders 8.0s" and no time between laps is lost.
  void lap(std::string_view step) {
    auto now = base::clock().monotonic_now();
    text_ += fmt::format("{}{} {:.1f}s", text_.empty() ? "" : ", ", step,
                         std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }
  const std::string& text() const { return text_; }

 private:
  std::chrono::steady_clock::time_point last_;
  std::string text_;
};

// The outcome starts as SCAN_STOPPED, so a run that throws shows that text on the page while the
// exception's own words go to the log.
void flip_scan_thread_main() {
  std::expected<FlipScan, std::string> outcome = std::unexpected(std::string(SCAN_STOPPED));
  try {
    outcome = run_flip_scan();
  } catch (const std::exception& error) {
    core::log("brelvix::market")->warn("flip scan: {}", error.what());
  }
  {
    // The block ends the lock before the rerun check below. Setting running, status and result
    // under one lock means a reader never finds a finished run without its outcome.
    LockedFlipScan slot = lock_flip_scan();
    slot.state.running = false;
    if (outcome) {
      slot.state.status = fmt::format("Finished in {:.0f}s.", outcome->duration_secs);
      slot.state.result = std::move(*outcome);
    } else {
      // A failed run writes only the error and the empty status here; it doesn't touch the result
      // field.
      slot.state.error = std::move(outcome.error());
      slot.state.status.clear();
    }
  }
  rerun_if_esi_is_down("flip-scan");
}

}  // namespace

// The returned object holds the mutex for as long as it lives. Let go of it before calling
// set_flip_scan_status on the same thread, because a std::mutex can't be locked twice by its
// owner.
LockedFlipScan lock_flip_scan() {
  static std::mutex mutex;
  static FlipScanState state;
  return {std::unique_lock(mutex), state};
}

void start_flip_scan() { start_scan(lock_flip_scan, "Working out your fees…", flip_scan_thread_main, SCAN_STOPPED); }

// The temporary lock lasts until the end of this statement, so the assignment is covered.
void set_flip_scan_status(std::string status) { lock_flip_scan().state.status = std::move(status); }

std::expected<domain::HistoryByType, std::string> run_flip_history_workers(std::span<const int64_t> types,
                                                                           int64_t region_id) {
  std::mutex results_mutex;
  domain::HistoryByType results;
  auto ran = run_velocity_workers(types, region_id, [&](size_t index, std::optional<domain::HistoryStats> stats) {
    {
      // The workers call back from several threads, so the map needs its own mutex. It is released
      // before the status is set, which keeps the two locks from ever being held together here.
      std::lock_guard lock(results_mutex);
      results[types[index]] = stats;
    }
    // The index is a place in the list, not a count of finished types, so the figure shown is
    // approximate.
    if (index % HISTORY_STATUS_EVERY == 0) set_flip_scan_status(history_status(index, types.size()));
  });
  if (!ran) return std::unexpected(ran.error());
  return results;
}

std::expected<FlipScan, std::string> run_flip_scan() {
  const auto started = base::clock().monotonic_now();
  StepTimes steps;
  FlipScan scan;
  scan.hub = market_hub_from_db(core::app_db_path());

  TraderFeesReport fees = work_out_trader_fees(scan.hub);
  // The fees are stored before the first download, so they stay updated even when a later step
  // fails.
  store_trader_fees(scan.hub, fees.fees.broker_pct, fees.fees.sales_tax_pct, fees.skills_read);
  const double broker = fees.fees.broker_pct;
  const double tax = fees.fees.sales_tax_pct;
  scan.trader_name = fees.trader_name;
  for (std::string& note : fees.notes) {
    if (!note.empty()) scan.fee_notes.push_back(std::move(note));
  }
  steps.lap("fees");

  auto client = core::esi_client_public();
  if (!client) return std::unexpected(client.error());
  set_flip_scan_status(fmt::format("Downloading the whole {} order book…", scan.hub.region_name));

  std::vector<domain::OrderBook> flips;
  std::vector<domain::OrderBook> deals;
  {
    // The region's orders are the run's largest data: dropped once the books are built.
    auto orders = fetch_region_orders(*client, scan.hub.region_id);
    if (!orders) return std::unexpected(orders.error().display_text());
    scan.order_count = orders->size();
    steps.lap("orders");
    std::unordered_set<int64_t> own_ids = pilots_own_order_ids();
    steps.lap("own orders");
    // The same matched orders feed both calls below: own_buy_types learns what the player is
    // buying, and the books are built without the player's orders.
    auto mine = domain::match_orders_to_placements(*orders, own_ids, load_placements());
    scan.own_buy_types = domain::own_buy_types(*orders, mine, scan.hub.station_id);
    domain::OrderBooks books = domain::build_hub_order_books(*orders, mine, scan.hub.station_id);
    scan.book_count = books.size();
    scan.hub_prices = domain::hub_prices_of(books);
    // The margin and price floors apply first and the cut to the busiest second, so
    // candidate_count below is the number after both.
    flips = domain::keep_busiest_candidates(
        domain::find_flip_candidates(books, broker, tax, domain::FLIP_MIN_MARGIN_PCT, domain::FLIP_MIN_PRICE));
    deals = domain::deal_only_candidates(domain::find_deal_candidates(books, tax, domain::FLIP_MIN_PRICE), flips);
  }
  steps.lap("books");
  scan.candidate_count = flips.size();

  std::vector<int64_t> types = history_list(flips, deals);
  set_flip_scan_status(history_status(0, types.size()));
  auto history = run_flip_history_workers(types, scan.hub.region_id);
  if (!history) {
    // The worker's own error goes to the log only; the page gets the general text.
    core::log("brelvix::market")->warn("flip history: {}", history.error());
    return std::unexpected(std::string(SCAN_STOPPED));
  }
  steps.lap("history");
  core::NameMap names = core::names_for_ids(*client, types);
  std::map<int64_t, std::string> categories = type_categories(types);
  steps.lap("names");

  domain::ScanRows rows = domain::build_scan_rows(flips, deals, *history, names, categories, broker, tax);
  scan.flips = std::move(rows.flips);
  scan.deals = std::move(rows.deals);
  steps.lap("rows");
  scan.taken_at = base::unix_now();
  // The duration comes from the monotonic clock, so a change of the system time during a run can't
  // distort it as it could taken_at.
  scan.duration_secs = std::chrono::duration<double>(base::clock().monotonic_now() - started).count();
  core::log("brelvix::market")
      ->info("Flip scan of {}: {} orders, {} candidates, {} flips, {} deals in {:.1f}s ({})", scan.hub.region_name,
             scan.order_count, scan.candidate_count, scan.flips.size(), scan.deals.size(), scan.duration_secs,
             steps.text());
  return scan;
}

}  // namespace brelvix::app
