/*
 * Keeps one process-wide set of job ids behind a mutex: runs that end while ESI counts as down add
 * their id, and the scheduler's loop empties the set once ESI answers. An id added twice waits
 * once.
 */
#include "app/jobs/esi_reruns.hpp"

#include <mutex>
#include <set>

#include "core/esi/esi_client.hpp"

namespace brelvix::app {
namespace {

struct Waiting {
  std::mutex lock;
  std::set<std::string, std::less<>> ids;
};

Waiting& waiting() {
  static Waiting jobs;
  return jobs;
}

}  // namespace

void rerun_if_esi_is_down(std::string_view job_id) {
  if (!core::esi_down_sentence()) return;
  Waiting& jobs = waiting();
  std::lock_guard hold(jobs.lock);
  jobs.ids.emplace(job_id);
}

std::vector<std::string> take_reruns_once_esi_answers() {
  Waiting& jobs = waiting();
  std::lock_guard hold(jobs.lock);
  if (jobs.ids.empty() || core::esi_down_sentence()) return {};
  std::vector<std::string> taken(jobs.ids.begin(), jobs.ids.end());
  jobs.ids.clear();
  return taken;
}

}  // namespace brelvix::app
