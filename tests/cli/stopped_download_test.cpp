// A program stopped while the star map downloads ends at once and leaves no archive behind.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/eventually.hpp"
#include "support/program_run.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/stalled_star_map.hpp"
#include "support/temp_home.hpp"

namespace brelvix::cli {
namespace {

using namespace std::chrono;
using testing::StalledStarMap;

struct StopCase {
  std::vector<std::string> args;
  int signal;
};

TEST(StoppedDownload, AStopMidDownloadEndsAtOnceAndRemovesTheArchive) {
  testing::TempHome home;
  StalledStarMap static_data;
  // One port is enough for all four cases, because each program must have ended before the next
  // one starts.
  std::string port = std::to_string(testing::free_loopback_port());
  testing::ScopedEnv port_env("BRELVIX_PORT", port.c_str());

  const StopCase cases[] = {
      {{"serve"}, SIGINT}, {{"serve"}, SIGTERM}, {{"sde", "--force"}, SIGINT}, {{"sde", "--force"}, SIGTERM}};
  for (const StopCase& c : cases) {
    std::string what = c.args[0] + " stopped by " + strsignal(c.signal);
    // Every case gets its own folder, such as tmp-serve-2 for SIGINT on Linux. A file left by one
    // case can't pass for the download of the next.
    std::filesystem::path tmp = home.root() / ("tmp-" + c.args[0] + "-" + std::to_string(c.signal));
    std::filesystem::create_directories(tmp);
    testing::ScopedEnv tmp_env("TMPDIR", tmp.c_str());
    testing::ProgramProcess program("brelvix", c.args);
    // The signal must not be sent before the download has begun, or the empty folder checked below
    // would prove nothing about the clean-up.
    ASSERT_TRUE(testing::eventually([&] { return StalledStarMap::download_under_way(tmp); }, seconds(20))) << what;

    std::optional<int> status = program.stop(c.signal, seconds(5));
    ASSERT_TRUE(status.has_value()) << what << ": still running";
    // The program must die from the signal itself. A handler that cleans up and then exits with a
    // code such as 130 would fail here.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << what << ": wait status " << *status;
    EXPECT_EQ(StalledStarMap::left_in(tmp), std::vector<std::string>{}) << what;
  }
}

}  // namespace
}  // namespace brelvix::cli
