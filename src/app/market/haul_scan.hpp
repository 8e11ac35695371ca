// The hauling scan: which of the home hub's busy items are cheaper at one of the other four
// hubs by enough to buy them there, courier them home and still earn after fees. It works from
// the market history the flip scan cached (starting that scan and waiting for it when there is
// none), Fuzzwork's aggregates of the five hubs and the player's courier rates, and leaves a
// `HaulScan` in one process-wide slot. At most one run at a time, on a thread of its own; the
// slot's lock is held only to set fields, never across a request.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "app/market/scan_slot.hpp"
#include "domain/hubs.hpp"
#include "domain/market/haul_pricing.hpp"

namespace brelvix::app {

inline constexpr std::string_view HAUL_SCAN_STOPPED = "The hauling scan stopped unexpectedly.";
inline constexpr std::chrono::seconds HAUL_HISTORY_POLL{30};
inline constexpr std::chrono::seconds HAUL_HISTORY_WAIT_LIMIT{1200};
inline constexpr double HAUL_MIN_DAILY_VOLUME = 5;
inline constexpr size_t HAUL_MAX_ITEMS = 1000;

struct HaulLine {
  domain::HaulRow row;
  domain::TradeHub source;  // where to buy
  int32_t route_jumps = 0;  // high-security jumps from there to the home hub
  friend bool operator==(const HaulLine&, const HaulLine&) = default;
};

struct HaulScan {
  std::vector<HaulLine> lines;  // most profit first
  std::vector<std::string> skipped;  // the other hubs not priced, with the reason, in hub order
  domain::TradeHub hub = domain::TRADE_HUBS[0];
  double taken_at = 0;  // Unix seconds at the end of the run
  uint64_t priced_count = 0;
};

// `status` is emptied when a run ends, whatever its outcome.
using HaulScanState = ScanState<HaulScan>;
using LockedHaulScan = LockedScan<HaulScan>;
LockedHaulScan lock_haul_scan();

// Starts a run unless one is under way. Any thread.
void start_haul_scan();

void set_haul_scan_status(std::string status);

// The body of the scan thread: one run, its outcome written into the slot.
void haul_scan_thread_main();

// One whole run on the calling thread; the error is the text to show.
std::expected<HaulScan, std::string> run_haul_scan();

}  // namespace brelvix::app
