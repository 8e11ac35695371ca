/*
 * One thread loops over the timers and posts each due one to the pool; run_one does the work there
 * and writes the next due time back. The mutex guards the timers' changing state and the stop
 * flag, and is released while the loop sleeps or a job works. The list keeps its size after the
 * constructor, so an index stays valid across threads.
 */
#include "app/jobs/job_scheduler.hpp"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/jobs/esi_reruns.hpp"
#include "base/clock.hpp"
#include "core/log.hpp"

namespace brelvix::app {
namespace {

// The clock seam can't be interrupted, so the scheduler sleeps in slices and looks for a
// stop request between them.
constexpr std::chrono::milliseconds SLEEP_SLICE{250};

}  // namespace

JobScheduler::JobScheduler(std::vector<ScheduledJob> jobs, WorkerPool& pool, RunJob run)
    : pool_(pool), run_(std::move(run)) {
  auto start = base::clock().monotonic_now();
  for (const ScheduledJob& job : jobs) timers_.push_back({job, start + job.first_delay});
  thread_ = std::thread([this] { loop(); });
}

JobScheduler::~JobScheduler() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
  // The loop needs the mutex to see the stop flag and return, so joining with it held would
  // deadlock.
  lock.unlock();
  thread_.join();
  lock.lock();
  // Runs in progress still write their timers back.
  changed_.wait(lock, [this] { return std::ranges::none_of(timers_, &Timer::running); });
}

void JobScheduler::loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    auto now = base::clock().monotonic_now();
    take_esi_reruns(now);
    std::optional<std::chrono::steady_clock::time_point> next;
    for (size_t i = 0; i < timers_.size(); ++i) {
      Timer& timer = timers_[i];
      if (timer.running) continue;
      if (timer.due <= now) {
        // Set before the post, so later passes skip this timer until run_one clears the flag.
        timer.running = true;
        pool_.post([this, i] { run_one(i); });
      } else if (!next || timer.due < *next) {
        next = timer.due;
      }
    }
    if (!next) {
      // Every job is running; the next timer is armed when one of them ends.
      changed_.wait(lock);
      continue;
    }
    lock.unlock();
    base::clock().sleep_for(std::min<std::chrono::nanoseconds>(*next - now, SLEEP_SLICE));
    lock.lock();
  }
}

void JobScheduler::take_esi_reruns(std::chrono::steady_clock::time_point now) {
  for (const std::string& id : take_reruns_once_esi_answers()) {
    for (Timer& timer : timers_) {
      if (timer.job.id != id) continue;
      if (timer.running) {
        // The run in progress overwrites the due time when it ends, so the request is kept in a
        // flag.
        timer.rerun = true;
      } else {
        timer.due = now;
      }
    }
  }
}

void JobScheduler::run_one(size_t index) {
  std::string_view id = timers_[index].job.id;
  try {
    run_(id);
  } catch (const std::exception& error) {
    core::log("brelvix::jobs")->warn("job {} failed: {}", id, error.what());
  } catch (...) {
    core::log("brelvix::jobs")->warn("job {} failed", id);
  }
  std::lock_guard lock(mutex_);
  Timer& timer = timers_[index];
  // With an interval of 60 s, a run that ends at 100 s is due at 160 s, or at 100 s when a rerun
  // was asked for.
  timer.due = base::clock().monotonic_now() + (timer.rerun ? std::chrono::seconds(0) : timer.job.every);
  timer.running = false;
  timer.rerun = false;
  // Notified with the lock held, so the destructor can't see the last run end and destroy the
  // condition variable during this call.
  changed_.notify_all();
}

}  // namespace brelvix::app
