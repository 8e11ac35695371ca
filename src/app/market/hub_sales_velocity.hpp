// How fast items sell: each type's market history in a region, fetched by six threads that
// take the types one at a time from one shared list (each thread with its own ESI client),
// and summarised over the last 30 days. The flip scan reads it for its candidates; the
// industry, LP and planetary-industry scans ask `fetch_hub_sales_velocity` about the market
// hub and show its progress in their own status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "domain/market/market_history.hpp"

namespace brelvix::app {

inline constexpr size_t VELOCITY_WORKERS = 6;
inline constexpr int32_t VELOCITY_DAYS = 30;
inline constexpr size_t VELOCITY_PROGRESS_EVERY = 50;

// One type done: its summary, or none when no history day fell in the window. Called on the
// worker's thread after the fetch, with no lock held.
using HistoryTaker = std::function<void(size_t index, std::optional<domain::HistoryStats> stats)>;

// Every index of `type_ids` once, in list order, by VELOCITY_WORKERS threads; returns when all
// have ended. A worker whose ESI client can't be built takes nothing. Fails only when a
// thread can't be started or a worker threw, after every started worker ended.
std::expected<void, std::string> run_velocity_workers(std::span<const int64_t> type_ids, int64_t region_id,
                                                      const HistoryTaker& take);

using SalesVelocity = std::unordered_map<int64_t, domain::HistoryStats>;
using ProgressText = std::function<void(std::string_view text)>;

// The types of the `market_hub` preference's region that have history in the window; a type
// listed twice is fetched twice and kept once. `progress` gets "Checking how fast items sell in
// {hub}… {i} / {n}" for every 50th index, from whichever worker took it. Fails as
// `run_velocity_workers` does.
std::expected<SalesVelocity, std::string> fetch_hub_sales_velocity(std::span<const int64_t> type_ids,
                                                                   const ProgressText& progress);

}  // namespace brelvix::app
