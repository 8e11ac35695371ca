/*
 * Checks that files held by live StopRemoval objects are deleted on a stop signal and on a direct
 * call, while files whose registration has ended stay. The signal case runs in a forked child,
 * because the signal ends the process; the parent judges it by the wait status and the files left
 * behind.
 */
#include "platform/stop_removal.hpp"

#include <csignal>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

void touch(const std::filesystem::path& path) { std::ofstream(path) << "part of a download"; }

// In a child: one file registered, one registered and let go, then the signal.
int status_after_signal(const std::filesystem::path& kept, const std::filesystem::path& let_go, int signal) {
  pid_t child = ::fork();
  if (child == 0) {
    install_stop_removal();
    touch(kept);
    touch(let_go);
    // This object outlives the raise, while the one in the inner block is destroyed before it, so
    // only `kept` is still registered when the signal arrives.
    StopRemoval registered(kept);
    { StopRemoval released(let_go); }
    ::raise(signal);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(StopRemoval, AStopSignalRemovesTheRegisteredFilesThenEndsTheProcessAsItWould) {
  auto folder = testing::make_temp_dir("brelvix-stop-");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    auto registered = folder / "registered.zip";
    auto let_go = folder / "let-go.zip";
    int status = status_after_signal(registered, let_go, signal);
    // A child that survived the signal would reach _exit(0), which WIFSIGNALED rejects.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << ": " << status;
    EXPECT_FALSE(std::filesystem::exists(registered)) << strsignal(signal);
    EXPECT_TRUE(std::filesystem::exists(let_go)) << strsignal(signal);
    std::filesystem::remove(let_go);
  }
  std::filesystem::remove_all(folder);
}

TEST(StopRemoval, AnEndingWithoutDestructorsRemovesOnlyWhatIsStillRegistered) {
  auto folder = testing::make_temp_dir("brelvix-stop-");
  auto first = folder / "first.zip";
  auto second = folder / "second.zip";
  touch(first);
  touch(second);
  {
    StopRemoval registered(first);
    StopRemoval moved_from(second);
    // The registration has changed owner here, and the file must still be removed once through the
    // new one.
    StopRemoval moved(std::move(moved_from));
    remove_files_registered_for_stop();
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
  }
  touch(first);
  remove_files_registered_for_stop();
  EXPECT_TRUE(std::filesystem::exists(first)) << "let go with its registration";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brelvix::platform
