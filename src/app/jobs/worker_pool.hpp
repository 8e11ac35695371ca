// The bounded pool of threads on which blocking work runs: page bodies, actions and the
// background jobs. Work is queued when every thread is busy; nothing runs on the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace brelvix::app {

class WorkerPool {
 public:
  explicit WorkerPool(size_t threads);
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

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace brelvix::app
