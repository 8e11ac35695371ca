// The market actions run their work as one task on the server's blocking pool and wait for
// it; a task that breaks down answers the action's own fallback.
#pragma once

#include <exception>
#include <utility>

#include "app/jobs/worker_pool.hpp"
#include "core/log.hpp"

namespace brelvix::app {

// Runs the blocking task and awaits it; a task that fails counts as `failed`.
template <class Work>
auto await_task(WorkerPool& pool, Work work, decltype(work()) failed) -> decltype(work()) {
  try {
    return pool.submit(std::move(work)).get();
  } catch (const std::exception& error) {
    core::log("brelvix::market")->warn("task failed: {}", error.what());
    return failed;
  }
}

}  // namespace brelvix::app
