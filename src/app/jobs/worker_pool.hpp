// The bounded pool of threads on which blocking work runs: page bodies, actions and the
// background jobs. A thread starts when work arrives and every thread standing is busy, up to
// the bound; one left without work for a while ends. Beyond the bound work is queued; nothing
// runs on the caller.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace brelvix::app {

class WorkerPool {
 public:
  // A thread idle this long ends; the next work starts another.
  static constexpr std::chrono::seconds IDLE_END{30};

  explicit WorkerPool(size_t max_threads, std::chrono::milliseconds idle_end = IDLE_END);
  // Lets queued work finish, then joins every thread.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task; an exception it throws is logged and dropped.
  void post(std::function<void()> task);

  // Queues a task whose result (or exception) the caller waits for.
  template <class F>
  std::future<std::invoke_result_t<F>> submit(F task) {
    auto packaged = std::make_shared<std::packaged_task<std::invoke_result_t<F>()>>(std::move(task));
    auto result = packaged->get_future();
    post([packaged] { (*packaged)(); });
    return result;
  }

  // Tasks queued or running.
  size_t busy() const;
  // Threads standing, busy or idle.
  size_t threads() const;

 private:
  using Slot = std::list<std::thread>::iterator;

  void start_thread();
  void work(Slot slot);

  const size_t max_threads_;
  const std::chrono::milliseconds idle_end_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  size_t running_ = 0;
  size_t idle_ = 0;
  bool stopping_ = false;
  std::list<std::thread> threads_;
  // Threads that ended for want of work, joined by the next post or the destructor.
  std::vector<std::thread> ended_;
};

}  // namespace brelvix::app
