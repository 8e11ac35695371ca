// The sweep job: every 10 minutes it loads the watched area's gank history from zKillboard's
// API, one system at a time and resuming across runs, or once that is done re-reads the recent
// high-sec kills of the area's regions; then it drops ganks older than the window, records its
// outcome in State and brings the pilots' contacts in line. zKillboard's list entries name the
// killmail only, so each possible gank is read from ESI through the shared killmail fetch.
#pragma once

#include <chrono>
#include <cstdint>

namespace brelvix::app {

inline constexpr int SWEEP_SYSTEM_PAGES = 10;
inline constexpr int SWEEP_REGION_PAGES = 5;
inline constexpr size_t SWEEP_FULL_PAGE = 200;
inline constexpr std::chrono::milliseconds SWEEP_PAUSE{1500};
inline constexpr int64_t SWEEP_REGION_SECONDS = 10800;

// The history load under way, for the page.
struct GankSweepProgress {
  bool running = false;
  uint64_t done = 0;  // systems finished before the current one
  uint64_t total = 0;
};
GankSweepProgress gank_sweep_progress();

void gank_sweep_step();

// One sweep on a thread of its own, not waited for; false when the thread couldn't start.
bool run_gank_sweep_thread();

}  // namespace brelvix::app
