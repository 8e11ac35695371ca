#include "app/jobs/job_work.hpp"

#include <memory>

#include "app/jobs/new_pilot_hook.hpp"
#include "app/screens/pilot_summaries.hpp"
#include "core/config.hpp"

namespace brelvix::app {
namespace {

void nothing() {}

}  // namespace

size_t sync_count_characters() {
  auto pilots = list_pilot_summaries();
  return pilots ? pilots->size() : size_t{0};
}

// Each job's work is empty until its owner is part of the build.
JobWork default_job_work() {
  auto hook = std::make_shared<NewPilotHook>(core::config_read()->characters_path, sync_count_characters);
  return {
      .scans = {},
      .sync_finances = nothing,       // sync_finances_step (finances)
      .sync_mining = nothing,         // sync_mining_step (mining)
      .run_pi_sync = nothing,         // run_pi_sync (planetary industry)
      .sync_industry_jobs = nothing,  // sync_industry_jobs (industry engine)
      .notify_alerts = nothing,       // notify_alerts_step (alerts)
      .run_tracker_tick = nothing,    // run_tracker_tick (chain map and tracking)
      .gank_feed = nothing,           // gank_feed_step (gank watch)
      .gank_sweep = nothing,          // gank_sweep_step (gank watch)
      .check_for_update = nothing,    // check_for_update (updates)
      .run_site_check = nothing,      // run_site_check (support)
      .count_characters = sync_count_characters,
      .start_scans_on_new_character = [hook](const ScanStarters& scans) { hook->run(scans); },
  };
}

void run_background_job(std::string_view name, const JobWork& work) {
  if (name == "finance-sync") {
    work.sync_finances();
  } else if (name == "mining-sync") {
    work.sync_mining();
  } else if (name == "flip-scan") {
    // A flip scan needs a pilot's market access.
    if (work.count_characters() > 0) work.scans.flip();
  } else if (name == "industry-scan") {
    work.scans.industry();
  } else if (name == "pi-scan") {
    work.scans.pi();
  } else if (name == "pi-sync") {
    work.run_pi_sync();
  } else if (name == "lp-scan") {
    work.scans.lp();
  } else if (name == "industry-sync") {
    work.sync_industry_jobs();
  } else if (name == "notifier") {
    work.notify_alerts();
  } else if (name == "tracker") {
    work.start_scans_on_new_character(work.scans);
    work.run_tracker_tick();
  } else if (name == "gank-feed") {
    work.gank_feed();
  } else if (name == "gank-sweep") {
    work.gank_sweep();
  } else if (name == "haul-scan") {
    work.scans.haul();
  } else if (name == "update-check") {
    work.check_for_update();
  } else if (name == "site-check") {
    work.run_site_check();
  }
}

}  // namespace brelvix::app
