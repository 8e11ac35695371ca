// What each background job does: one work function per job, each belonging to the feature
// that owns the work, and the dispatcher that maps a job's name to its work.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace brelvix::app {

// The five scan starters; each starts its scan on a thread of its own unless it runs already.
// A starter does nothing until its feature sets it in `dashboard_features`; the server start
// hands that one set to every caller, so nothing else may keep a copy made earlier.
struct ScanStarters {
  std::function<void()> industry = [] {};  // start_industry_scan (industry engine)
  std::function<void()> pi = [] {};        // start_pi_scan (planetary industry)
  std::function<void()> lp = [] {};        // start_lp_scan (LP store)
  std::function<void()> flip = [] {};      // start_flip_scan (market)
  std::function<void()> haul = [] {};      // start_haul_scan (market)
};

struct JobWork {
  ScanStarters scans;
  std::function<void()> sync_finances;
  std::function<void()> sync_mining;
  std::function<void()> run_pi_sync;
  std::function<void()> sync_industry_jobs;
  std::function<void()> notify_alerts;
  std::function<void()> run_tracker_tick;
  std::function<void()> gank_feed;
  std::function<void()> gank_sweep;
  std::function<void()> check_for_update;
  std::function<void()> run_site_check;
  // The number of pilots in the character store; 0 when it can't be read.
  std::function<size_t()> count_characters;
  // Runs first on every tracker run: starts the given scans (the ones above) when a pilot was added.
  std::function<void(const ScanStarters&)> start_scans_on_new_character;
};

// The number of pilots in the character store; 0 when it can't be read.
size_t sync_count_characters();

// The counting of pilots and the new-pilot hook; the owners' work is left unset for the features.
JobWork default_job_work();

// Runs the work of the job with that name; an unknown name does nothing.
void run_background_job(std::string_view name, const JobWork& work);

}  // namespace brelvix::app
