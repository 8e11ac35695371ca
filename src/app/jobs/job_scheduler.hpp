// The one scheduler of the background jobs: each job has its own timer on the clock seam, its
// runs go to the worker pool, and the next run is due one interval after the previous run
// ended, so a job never overlaps itself and a slow run pushes the next one back. A job that
// asked to run again once ESI answers (app/jobs/esi_reruns.hpp) is due then instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "app/jobs/worker_pool.hpp"

namespace brelvix::app {

struct ScheduledJob {
  std::string_view id;
  std::chrono::seconds every;
  std::chrono::seconds first_delay;
};

class JobScheduler {
 public:
  using RunJob = std::function<void(std::string_view id)>;

  // Starts the timers at once; the first run of each job comes after its first delay.
  JobScheduler(std::vector<ScheduledJob> jobs, WorkerPool& pool, RunJob run);
  // Stops the timers and waits for the runs in progress.
  ~JobScheduler();
  JobScheduler(const JobScheduler&) = delete;
  JobScheduler& operator=(const JobScheduler&) = delete;

 private:
  struct Timer {
    ScheduledJob job;
    std::chrono::steady_clock::time_point due;
    bool running = false;
    // ESI answered again while it ran: due as soon as it ends.
    bool rerun = false;
  };

  void loop();
  void take_esi_reruns(std::chrono::steady_clock::time_point now);
  void run_one(size_t index);

  WorkerPool& pool_;
  RunJob run_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Timer> timers_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace brelvix::app
