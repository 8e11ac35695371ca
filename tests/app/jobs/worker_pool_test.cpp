// The pool's threads: started by waiting work up to the bound, ended when idle, drained at the end.
#include "app/jobs/worker_pool.hpp"

#include <atomic>
#include <latch>

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using namespace std::chrono_literals;

// Tasks that hold their threads until `release`; made before the pool, so that they outlive it.
class HeldTasks {
 public:
  // Each task counts itself before it blocks, so `started_` tells how many tasks have been given a
  // thread, including those that have since finished.
  void post_to(WorkerPool& pool, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      pool.post([this] {
        started_.fetch_add(1);
        release_.wait();
      });
    }
  }
  // Polls for up to 500 times 10 ms, about five seconds, and then asks for equality, so a task too
  // many fails as well.
  bool started(size_t count) {
    for (int i = 0; i < 500 && started_.load() < count; ++i) std::this_thread::sleep_for(10ms);
    return started_.load() == count;
  }
  // The latch opens once and stays open: tasks that start later pass straight through. It must not
  // be counted down a second time.
  void release() { release_.count_down(); }

 private:
  std::atomic<size_t> started_{0};
  std::latch release_{1};
};

TEST(WorkerPool, EachWaitingTaskGetsAThreadUpToTheBoundAndTheRestWait) {
  HeldTasks held;
  WorkerPool pool(8);
  EXPECT_EQ(pool.threads(), 0u) << "no thread before there is work";
  held.post_to(pool, 6);
  ASSERT_TRUE(held.started(6)) << "six tasks holding their threads do not keep the others waiting";
  EXPECT_EQ(pool.threads(), 6u);
  // Six and four make ten tasks against a bound of eight, so two stay queued. `busy` counts those
  // too, hence 10 with only 8 threads.
  held.post_to(pool, 4);
  ASSERT_TRUE(held.started(8));
  // Gives a ninth task time to start, should the bound not hold.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(held.started(8)) << "the bound holds";
  EXPECT_EQ(pool.threads(), 8u);
  EXPECT_EQ(pool.busy(), 10u);
  held.release();
  ASSERT_TRUE(held.started(10)) << "the queued ones run once threads are free";
}

TEST(WorkerPool, AnIdleThreadEndsAndWorkStartsAnotherAgain) {
  WorkerPool pool(4, 50ms);
  std::atomic<int> ran{0};
  for (int i = 0; i < 4; ++i) pool.post([&] { ran.fetch_add(1); });
  for (int i = 0; i < 500 && pool.threads() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(pool.threads(), 0u);
  // The pool has no threads at this point, so getting the 7 proves that new work starts one.
  EXPECT_EQ(pool.submit([] { return 7; }).get(), 7);
  EXPECT_EQ(ran.load(), 4);
}

TEST(WorkerPool, TheEndLetsQueuedWorkFinish) {
  // Declared outside the block because the queued tasks still write to it while the pool's
  // destructor runs them.
  std::atomic<int> ran{0};
  {
    HeldTasks held;
    WorkerPool pool(1);
    // Occupies the only thread, so the twenty tasks posted next have to queue.
    held.post_to(pool, 1);
    ASSERT_TRUE(held.started(1));
    for (int i = 0; i < 20; ++i) pool.post([&] { ran.fetch_add(1); });
    held.release();
  }
  EXPECT_EQ(ran.load(), 20);
}

}  // namespace
}  // namespace brelvix::app
