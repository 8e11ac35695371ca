#include "app/jobs/worker_pool.hpp"

#include <exception>
#include <system_error>

#include "core/log.hpp"

namespace brelvix::app {

WorkerPool::WorkerPool(size_t max_threads, std::chrono::milliseconds idle_end)
    : max_threads_(max_threads), idle_end_(idle_end) {}

WorkerPool::~WorkerPool() {
  std::list<std::thread> standing;
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // From here on no thread takes itself off the list.
    standing.swap(threads_);
    ended.swap(ended_);
  }
  wake_.notify_all();
  for (std::thread& thread : standing) thread.join();
  for (std::thread& thread : ended) thread.join();
}

void WorkerPool::post(std::function<void()> task) {
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    // Every idle thread takes one task; the rest need threads of their own. Once stopping,
    // the threads standing drain the queue.
    if (!stopping_ && queue_.size() > idle_ && threads_.size() < max_threads_) start_thread();
    ended.swap(ended_);
  }
  wake_.notify_one();
  for (std::thread& thread : ended) thread.join();
}

size_t WorkerPool::busy() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + running_;
}

size_t WorkerPool::threads() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void WorkerPool::start_thread() {
  Slot slot = threads_.emplace(threads_.end());
  try {
    // The thread takes the lock, held here, before it looks at its slot.
    *slot = std::thread([this, slot] { work(slot); });
  } catch (const std::system_error& error) {
    // The system has no thread to give: the threads standing take the task in turn.
    threads_.erase(slot);
    core::log("brelvix")->warn("no thread for a task: {}", error.what());
  }
}

void WorkerPool::work(Slot slot) {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    bool woken = wake_.wait_for(lock, idle_end_, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (!woken) {
      ended_.push_back(std::move(*slot));
      threads_.erase(slot);
      return;
    }
    if (queue_.empty()) return;
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    try {
      task();
    } catch (const std::exception& error) {
      core::log("brelvix")->warn("background task failed: {}", error.what());
    } catch (...) {
      core::log("brelvix")->warn("background task failed");
    }
    lock.lock();
    --running_;
  }
}

}  // namespace brelvix::app
