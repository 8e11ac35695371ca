// The flip scan: one run reads the whole order book of the home hub's region without the
// player's own orders, builds the hub station's books, picks the flip and deal candidates,
// fetches how fast each sells with six threads and leaves a `FlipScan` in the one process-wide
// slot. At most one run at a time, on a thread of its own; the slot's lock is held only to set
// fields, never across a request.
#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/market/scan_slot.hpp"
#include "domain/hubs.hpp"
#include "domain/market/deal_rows.hpp"
#include "domain/market/flip_rows.hpp"
#include "domain/market/flip_scan_steps.hpp"
#include "domain/market/order_book.hpp"

namespace brelvix::app {

inline constexpr std::string_view SCAN_STOPPED = "The scan stopped unexpectedly.";

struct FlipScan {
  std::string trader_name;  // whose skills set the fees; empty when none
  std::vector<domain::FlipRow> flips;  // most ISK a day first
  std::vector<domain::DealRow> deals;  // most profit in all first
  std::vector<std::string> fee_notes;
  // Types with a best buy above 0 and a finite best sell, the player's orders left out.
  std::unordered_map<int64_t, domain::BestPrices> hub_prices;
  domain::TradeHub hub = domain::TRADE_HUBS[0];
  // Types the player has a buy order on at the hub station.
  std::unordered_set<int64_t> own_buy_types;
  double taken_at = 0;  // Unix seconds at the end of the run
  double duration_secs = 0;
  uint64_t order_count = 0;  // region orders, duplicates dropped
  uint64_t book_count = 0;  // types with another's order at the hub station
  uint64_t candidate_count = 0;  // flip candidates kept
};

using FlipScanState = ScanState<FlipScan>;
using LockedFlipScan = LockedScan<FlipScan>;
LockedFlipScan lock_flip_scan();

// Starts a run unless one is under way. Any thread.
void start_flip_scan();

void set_flip_scan_status(std::string status);

// One whole run on the calling thread; the error is the text to show.
std::expected<FlipScan, std::string> run_flip_scan();

// The history of each type over 30 days up to today, fetched by the velocity workers; fails
// only when a worker failed or couldn't be started.
std::expected<domain::HistoryByType, std::string> run_flip_history_workers(std::span<const int64_t> types,
                                                                           int64_t region_id);

}  // namespace brelvix::app
