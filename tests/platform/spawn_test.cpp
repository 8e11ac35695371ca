/*
 * Starts a detached shell that reports, through a file, whether a descriptor opened here is still
 * open in it.
 */
#include "platform/spawn.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

namespace fs = std::filesystem;

TEST(SpawnDetached, TheProgramInheritsNoDescriptorBeyondTheStandardStreams) {
  testing::TempHome home;
  fs::path record = home.root() / "fds";
  // Opened without close-on-exec, as a library's socket may be.
  int inherited = ::open((home.root() / "held").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(inherited, 3);
  std::string fd = std::to_string(inherited);
  // The shell writes under a ".part" name and renames it afterwards, so the polling loop below can
  // only meet a finished record.
  std::string script = "if [ -e /proc/$$/fd/" + fd + " ]; then echo kept; else echo closed; fi > " + record.string() +
                       ".part && mv " + record.string() + ".part " + record.string();
  ASSERT_TRUE(spawn_detached("/bin/sh", {"-c", script}).has_value());
  // 500 rounds of 10 ms bound the wait at about five seconds. A record that has not appeared by
  // then reads as empty and fails the comparison.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::close(inherited);
  std::ifstream in(record);
  std::string listed(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(listed, "closed\n");
}

}  // namespace
}  // namespace brelvix::platform
