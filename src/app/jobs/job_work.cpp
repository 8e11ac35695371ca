#include "app/jobs/job_work.hpp"

#include <algorithm>
#include <memory>

#include "app/jobs/esi_reruns.hpp"
#include "app/jobs/new_pilot_hook.hpp"
#include "app/screens/pilot_summaries.hpp"
#include "core/config.hpp"

namespace brelvix::app {
namespace {

// A job whose work this build leaves unset does nothing on its tick.
void run_set(const std::function<void()>& work) {
  if (work) work();
}

// The jobs that read ESI and do their work before they return; the scans, which run on
// threads of their own, ask for their reruns themselves.
constexpr std::string_view SYNCS_READING_ESI[] = {"finance-sync", "mining-sync", "pi-sync",
                                                  "industry-sync", "notifier",    "gank-sweep"};

}  // namespace

size_t sync_count_characters() {
  auto pilots = list_pilot_summaries();
  return pilots ? pilots->size() : size_t{0};
}

// The owners' work is set by the features (dashboard_features()); this layer only counts pilots
// and notices a new one.
JobWork default_job_work() {
  auto hook = std::make_shared<NewPilotHook>(core::config_read()->characters_path, sync_count_characters);
  return {
      .count_characters = sync_count_characters,
      .start_scans_on_new_character = [hook](const ScanStarters& scans) { hook->run(scans); },
  };
}

void run_background_job(std::string_view name, const JobWork& work) {
  if (name == "finance-sync") {
    run_set(work.sync_finances);
  } else if (name == "mining-sync") {
    run_set(work.sync_mining);
  } else if (name == "flip-scan") {
    // A flip scan needs a pilot's market access.
    if (work.count_characters() > 0) work.scans.flip();
  } else if (name == "industry-scan") {
    work.scans.industry();
  } else if (name == "pi-scan") {
    work.scans.pi();
  } else if (name == "pi-sync") {
    run_set(work.run_pi_sync);
  } else if (name == "lp-scan") {
    work.scans.lp();
  } else if (name == "industry-sync") {
    run_set(work.sync_industry_jobs);
  } else if (name == "notifier") {
    run_set(work.notify_alerts);
  } else if (name == "tracker") {
    work.start_scans_on_new_character(work.scans);
    run_set(work.run_tracker_tick);
  } else if (name == "gank-feed") {
    run_set(work.gank_feed);
  } else if (name == "gank-sweep") {
    run_set(work.gank_sweep);
  } else if (name == "haul-scan") {
    work.scans.haul();
  } else if (name == "update-check") {
    run_set(work.check_for_update);
  } else if (name == "site-check") {
    run_set(work.run_site_check);
  }
  if (std::ranges::find(SYNCS_READING_ESI, name) != std::end(SYNCS_READING_ESI)) rerun_if_esi_is_down(name);
}

}  // namespace brelvix::app
