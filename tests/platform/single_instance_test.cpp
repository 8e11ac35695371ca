#include "platform/single_instance.hpp"

#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

TEST(SingleInstance, TheLockLivesInTheRuntimeFolderElseTheFallback) {
  testing::TempHome home;
  EXPECT_EQ(single_instance_lock_path("/fallback"), home.root() / "run" / "brelvix.lock");
  testing::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  EXPECT_EQ(single_instance_lock_path("/fallback"), std::filesystem::path("/fallback/brelvix.lock"));
}

// Before the test that takes the lock for good: a held lock answers First at once.
TEST(SingleInstance, AnUnusableFolderIsAnError) {
  testing::ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent/run");
  EXPECT_EQ(claim_single_instance("/nonexistent").error(), "No such file or directory");
}

TEST(SingleInstance, ASecondProcessFindsTheFirstOne) {
  testing::TempHome home;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    auto claim = claim_single_instance(home.home());
    char answer = claim && *claim == InstanceClaim::First ? '1' : '0';
    (void)::write(ready[1], &answer, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, '1');
  EXPECT_EQ(claim_single_instance(home.home()), InstanceClaim::AlreadyRunning);
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  // The lock goes with its process; then this one is the first and stays so.
  EXPECT_EQ(claim_single_instance(home.home()), InstanceClaim::First);
  EXPECT_EQ(claim_single_instance(home.home()), InstanceClaim::First);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace brelvix::platform
