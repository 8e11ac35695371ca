/*
 * Lets several threads draw indexes from one atomic counter, joins them all, then reports at most
 * one failure. A throw ends only the worker it happened in: the index it held isn't tried again,
 * while the other workers go on drawing.
 */
#include "app/market/shared_workers.hpp"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace brelvix::app {

std::expected<void, std::string> run_shared_workers(size_t threads, size_t count, const WorkerSetup& setup) {
  std::atomic<size_t> next{0};
  std::mutex failure_mutex;
  std::string failure;
  auto worker = [&] {
    try {
      IndexWork work = setup();
      if (!work) return;
      // Each worker stops on an index past the end, so 2 workers over 3 indexes leave `next` at 5.
      for (size_t index = next++; index < count; index = next++) work(index);
    } catch (const std::exception& error) {
      std::lock_guard lock(failure_mutex);
      if (failure.empty()) failure = error.what();
    } catch (...) {
      std::lock_guard lock(failure_mutex);
      if (failure.empty()) failure = "a worker failed";
    }
  };
  std::vector<std::thread> started;
  std::string start_failure;
  for (size_t i = 0; i < threads; ++i) {
    try {
      started.emplace_back(worker);
    } catch (const std::system_error& error) {
      start_failure = error.what();
      // The workers already started still work through the list before the joins return.
      break;
    }
  }
  for (std::thread& thread : started) thread.join();
  if (!start_failure.empty()) return std::unexpected(start_failure);
  if (!failure.empty()) return std::unexpected(failure);
  return {};
}

}  // namespace brelvix::app
