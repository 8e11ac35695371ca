// What program a process runs, also when the Wine loader runs it, and when it started.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process.hpp"
#include "support/temp_home.hpp"

// Handed to posix_spawn so that the child gets this process's environment.
extern char** environ;

namespace brelvix::platform {
namespace {

namespace fs = std::filesystem;

// `sleep` copied under another name, started with the given first argument, ended at the end.
class CopiedSleep {
 public:
  // The program's file and its first argument are given separately, since a loader's own file name
  // differs from the program named on its command line.
  CopiedSleep(const fs::path& dir, const std::string& file_name, const std::string& first_argument) {
    fs::path program = dir / file_name;
    fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
    std::vector<std::string> args{first_argument, "30"};
    // These pointers lead into the strings of args, so args has to stay alive and unchanged until
    // the spawn has returned. The null ends the list.
    std::vector<char*> argv{args[0].data(), args[1].data(), nullptr};
    // A failed spawn leaves pid 0. The destructor has to skip that value, because kill with 0
    // would signal the test's own process group.
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    // The image is the copy once the child has run exec.
    for (int i = 0; i < 200 && process_executable_path(static_cast<uint32_t>(pid_)) != program; ++i) usleep(5000);
  }
  ~CopiedSleep() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  uint32_t pid() const { return static_cast<uint32_t>(pid_); }

 private:
  pid_t pid_ = 0;
};

TEST(ProcessImage, TheGameIsFoundUnderItsOwnNameOrBehindTheWineLoader) {
  fs::path dir = testing::make_temp_dir("brelvix-image-");
  {
    // Three copies of the same program: one under the game's own name, one under the loader's name
    // with the game as first argument, and one with that same argument under an unrelated name.
    CopiedSleep plain(dir, "exefile.exe", "exefile.exe");
    CopiedSleep wine(dir, "wine64-preloader", "C:\\EVE\\bin\\exefile.exe");
    CopiedSleep other(dir, "notepad", "C:\\EVE\\bin\\exefile.exe");
    ASSERT_NE(plain.pid(), 0u);
    EXPECT_EQ(process_image_name(plain.pid()), "exefile.exe");
    EXPECT_EQ(process_image_name(wine.pid()), "exefile.exe");
    // The command line names the game here too, but it counts only behind a Wine loader.
    EXPECT_EQ(process_image_name(other.pid()), "notepad");
  }
  // The copies end with the scope above, before the folder holding their program files is removed.
  fs::remove_all(dir);
  EXPECT_FALSE(process_image_name(0));
}

struct CmdlineCase {
  const char* executable;
  std::string cmdline;
  const char* want;
};

TEST(ProcessImage, OnlyTheLoaderIsLookedPast) {
  // none
  const CmdlineCase cases[] = {
      {"wine64-preloader", std::string("C:\\EVE\\bin\\exefile.exe\0--tq\0", 27), "exefile.exe"},
      {"wine", std::string("/opt/eve/bin/exefile.exe\0", 25), "exefile.exe"},
      {"wine-preloader", "exefile.exe", "exefile.exe"},
      {"wine64", "", ""},
      {"bash", std::string("C:\\EVE\\exefile.exe\0", 19), "bash"},
      {"exefile.exe", "", "exefile.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(image_name_from_cmdline(c.executable, c.cmdline), c.want) << c.executable;
}

TEST(ProcessImage, TheStartTimeIsReadPastAnyNameAndNamesOneProcess) {
  auto mine = process_start_time(current_process_id());
  ASSERT_TRUE(mine);
  EXPECT_EQ(process_start_time(current_process_id()), mine);
  fs::path dir = testing::make_temp_dir("brelvix-start-");
  {
    CopiedSleep odd(dir, "a) (b c", "a) (b c");
    auto started = process_start_time(odd.pid());
    ASSERT_TRUE(started);
    EXPECT_GE(*started, *mine) << "started after this test";
  }
  fs::remove_all(dir);
  EXPECT_FALSE(process_start_time(0x7ffffff0));
}

}  // namespace
}  // namespace brelvix::platform
