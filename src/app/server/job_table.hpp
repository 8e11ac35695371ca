// The fifteen background jobs, in a fixed order: each job's name, the pause after a run and
// what it does. The scheduler gives each its own timer; the command-line program lists them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brelvix::app {

struct Job {
  std::string_view id;
  uint64_t every_secs;
  std::string_view description;
};

inline constexpr std::array<Job, 15> JOB_TABLE = {{
    {"finance-sync", 3600, "Archive wallets and take a net-worth snapshot"},
    {"mining-sync", 600, "Record mining ledger increases"},
    {"flip-scan", 900, "Rescan the trade hub's order book"},
    {"industry-scan", 1800, "Cost every buildable item at home: hub prices, trade hub history, pilots"},
    {"pi-scan", 3600, "Price every self-contained P2+ chain on the PI system's planets"},
    {"pi-sync", 3600, "Record what each PI colony is set to make today (pi_daily)"},
    {"lp-scan", 1800, "Value every LP store offer your pilots can use: trade hub prices, history, balances"},
    {"industry-sync", 900, "Archive industry jobs with their material cost for the ledger"},
    {"notifier", 600, "Toast new queue, loss, order, and staple alerts"},
    {"tracker", 5, "Poll online locations and record wormhole jumps"},
    {"gank-feed", 6, "Follow zKillboard's live feed for ganks near home"},
    {"gank-sweep", 600, "Re-check recent ganks and sync contact standings"},
    {"haul-scan", 1800, "Price the trade hub's busiest items at the other hubs for hauling"},
    {"update-check", 86400, "Look for a newer Brelvix release (only when this build has an update address)"},
    {"site-check", 86400, "Read who to support with ISK from the Brelvix site (only when this build has a site address)"},
}};

// The first run comes after the smaller of the interval and 10 × index + 5 seconds.
constexpr uint64_t first_run_delay_secs(size_t index) {
  uint64_t staggered = 10 * static_cast<uint64_t>(index) + 5;
  return JOB_TABLE[index].every_secs < staggered ? JOB_TABLE[index].every_secs : staggered;
}

}  // namespace brelvix::app
