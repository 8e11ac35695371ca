/*
 * Checks that a lock file admits one holder at a time and that waiting for it is bounded. The
 * first lock is kept while a second try and a timed wait both fail, then it is dropped and the
 * same wait succeeds.
 */
#include "platform/file_lock.hpp"

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

TEST(FileLock, ASecondHolderIsToldTheLockIsHeldAndWaitsOnTheClock) {
  testing::TempHome home;
  auto path = home.root() / "x.lock";
  auto first = FileLock::try_lock(path);
  ASSERT_TRUE(first);
  auto second = FileLock::try_lock(path);
  ASSERT_FALSE(second);
  EXPECT_TRUE(second.error().held_elsewhere);

  base::ManualClock clock;
  base::ScopedClock installed(clock);
  // No other thread moves this clock, so the three seconds measured below are those the wait
  // itself spent on it.
  auto start = clock.monotonic_now();
  auto waited = FileLock::lock_within(path, std::chrono::seconds(3), std::chrono::seconds(1));
  ASSERT_FALSE(waited);
  EXPECT_TRUE(waited.error().held_elsewhere);
  EXPECT_EQ(clock.monotonic_now() - start, std::chrono::seconds(3));

  // Overwriting the result with an error destroys the lock inside it, and that is what releases
  // the file.
  first = std::unexpected(FileLockError{});  // the first holder lets go
  EXPECT_TRUE(FileLock::lock_within(path, std::chrono::seconds(3), std::chrono::seconds(1)));
  auto missing_folder = FileLock::try_lock(home.root() / "no" / "x.lock");
  ASSERT_FALSE(missing_folder);
  // The flag tells a busy lock from one that couldn't be opened at all, where waiting wouldn't
  // help.
  EXPECT_FALSE(missing_folder.error().held_elsewhere);
}

}  // namespace
}  // namespace brelvix::platform
