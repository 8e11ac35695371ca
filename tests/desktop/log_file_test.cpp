/*
 * Checks the program's log file from the text of one record up to many threads writing at once.
 * Lines arrive by two ways, through an spdlog logger with the file sink and as bare text through
 * append_app_log, and both end in logs/app.log below the test's temporary home. The tests read the
 * file back right after writing, with no flush, so a line has to be in the file by the time its
 * call returns.
 */
#include "desktop/log_file.hpp"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "support/temp_home.hpp"

namespace brelvix::desktop {
namespace {

using namespace std::chrono;

// Line ends are dropped, and a file that can't be opened reads as no lines.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  // home_ is a member and so already in place here, which lets the reloaded settings see the
  // temporary home.
  void SetUp() override { core::config_reload(); }
  void TearDown() override { core::config_reload(); }
  std::filesystem::path log_path() const { return home_.home() / "logs" / "app.log"; }
  testing::TempHome home_;
};

struct RecordCase {
  system_clock::time_point at;
  spdlog::level::level_enum level;
  const char* message;
  const char* want;
};

const system_clock::time_point kEpoch{};

TEST(LogRecordLine, StampsUtcWithTruncatedSecondsAndLevelWords) {
  // The rows cover the edges: 86399.9 s stays at 23:59:59 and is not rounded into the next day, a
  // time before 1970 is written as the epoch itself, and critical shares the word ERROR. In the
  // last row each CR or LF becomes one blank, so "\r\n" leaves two and the record stays on one
  // line.
  const RecordCase cases[] = {
      {kEpoch + seconds(86399) + milliseconds(900), spdlog::level::info, "late", "1970-01-01 23:59:59Z INFO t: late"},
      {kEpoch - hours(24), spdlog::level::err, "early clock", "1970-01-01 00:00:00Z ERROR t: early clock"},
      {sys_days{2024y / February / 29} + hours(5) + minutes(6) + seconds(7), spdlog::level::warn, "leap",
       "2024-02-29 05:06:07Z WARN t: leap"},
      {sys_days{2026y / December / 31}, spdlog::level::critical, "worst", "2026-12-31 00:00:00Z ERROR t: worst"},
      {kEpoch, spdlog::level::info, "two\r\nlines\n", "1970-01-01 00:00:00Z INFO t: two  lines "},
  };
  for (const auto& c : cases) EXPECT_EQ(format_log_record(c.at, c.level, "t", c.message), c.want) << c.message;
}

TEST_F(LogFileTest, RecordsReachTheFileThroughTheFacadeWithTheInjectedClock) {
  // A fixed time makes the whole line predictable, and shows that the stamp comes from this clock
  // and not from spdlog's own.
  base::ManualClock clock(sys_days{2026y / March / 4} + hours(5) + minutes(6) + seconds(7));
  base::ScopedClock scoped(clock);
  auto logger = std::make_shared<spdlog::logger>("brelvix::market", std::make_shared<FileLogSink>());
  // The logger lets everything through, so it is the sink that has to drop the debug and trace
  // records.
  logger->set_level(spdlog::level::trace);
  logger->info("scan done in {} s", 3);
  logger->debug("never written");
  logger->trace("never written");
  logger->warn("slow");
  EXPECT_EQ(read_lines(log_path()), (std::vector<std::string>{"2026-03-04 05:06:07Z INFO brelvix::market: scan done in 3 s",
                                                               "2026-03-04 05:06:07Z WARN brelvix::market: slow"}));
}

TEST_F(LogFileTest, RawLinesAreBareAndTheFileComesBackWhenDeleted) {
  append_app_log("first");
  // A handle kept open would go on writing to the deleted file, so the next line shows up only if
  // the path is opened again.
  std::filesystem::remove(log_path());
  append_app_log("dashboard did not become ready within 15 seconds");
  auto lines = read_lines(log_path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.back(), "dashboard did not become ready within 15 seconds");
  // Mode 0600: the file made anew is readable and writable by its owner only.
  EXPECT_EQ(std::filesystem::status(log_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LogFileTest, TheLogsFolderIsThisUsersAloneInAHomeOpenToAll) {
  std::filesystem::create_directories(home_.home());
  std::filesystem::permissions(home_.home(), std::filesystem::perms(0755));
  // With this umask a plainly made folder would get 0755, so owner-only access can't come from the
  // environment. The mask belongs to the whole process and is put back below.
  mode_t before = ::umask(022);
  append_app_log("made");
  // Opens the folder up again, so the next append has to tighten one that already exists.
  std::filesystem::permissions(log_path().parent_path(), std::filesystem::perms(0755));
  append_app_log("tightened");
  ::umask(before);
  EXPECT_EQ(std::filesystem::status(log_path().parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(read_lines(log_path()), (std::vector<std::string>{"made", "tightened"}));
}

TEST_F(LogFileTest, ConcurrentRecordsStayWholeLines) {
  constexpr int kThreads = 8;
  constexpr int kRecords = 200;
  // Long lines make a write split between threads easier to notice.
  std::string payload(300, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRecords; ++i) append_app_log("thread " + std::to_string(t) + " " + payload);
    });
  }
  for (auto& thread : threads) thread.join();
  auto lines = read_lines(log_path());
  // 8 threads with 200 records each make 1600 lines; a lost or merged line changes the count, and
  // a mixed one fails the pattern below.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kRecords));
  std::regex whole("thread [0-7] x{300}");
  for (const auto& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
}  // namespace brelvix::desktop
