/*
 * Checks how the game launcher is found and started, using throwaway folder trees and small shell
 * scripts in place of the real program. Version numbers read from folder names decide which
 * install is the newest, and the start then runs that one. The scripts write what they were
 * started with to a record file, which the test polls because the start doesn't wait for the
 * program. Whether a launcher is already running changes the answer, so the start test waits for a
 * known state before each start.
 */
#include "platform/game_launcher.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/eventually.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

TEST(LauncherVersion, ReadsEveryRunOfDigits) {
  struct VersionCase {
    const char* name;
    std::vector<uint64_t> want;
  };
  // Letters split the digits into separate runs, so 1a2b reads as 1 and 2. A run too big for 64
  // bits is dropped whole, which leaves only the 4 of 99999999999999999999.4, while the largest
  // 64-bit value is still kept.
  const VersionCase cases[] = {
      {"app-1.10.3", {1, 10, 3}},
      {"app-2", {2}},
      {"app-", {}},
      {"app-1a2b", {1, 2}},
      {"app-99999999999999999999.4", {4}},
      {"app-18446744073709551615", {18446744073709551615u}},
  };
  for (const auto& c : cases) EXPECT_EQ(launcher_version(c.name), c.want) << c.name;
}

// The mode is set after the text is written, so a file can also be made that its owner may not
// write or run.
void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_all) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
  fs::permissions(path, perms);
}

TEST(FindGameLauncher, PicksTheNewestVersionedInstall) {
  struct TreeCase {
    // A "." puts the program straight into the launcher folder, outside the versioned folders.
    std::vector<std::string> programs;  // paths under the launcher folder holding the program
    std::vector<std::string> empty_dirs;
    const char* want;  // relative to the launcher folder; empty: none
  };
  // Numbers are compared, not text: 1.10.0 beats 1.9.3 although "9" sorts after "1". With equal
  // numbers the longer version wins, so 2.0 beats 2. A newer folder without the program is
  // skipped, App- with a capital doesn't count, and the program in the launcher folder itself is
  // taken only when no versioned folder has one. A folder named eve-online.exe is not a program.
  const TreeCase cases[] = {
      {{"app-1.9.3", "app-1.10.0"}, {}, "app-1.10.0/eve-online.exe"},
      {{"app-2", "app-2.0"}, {}, "app-2.0/eve-online.exe"},
      {{"app-1.10.0"}, {"app-1.11.0"}, "app-1.10.0/eve-online.exe"},
      {{"App-1.12.0", "app-1.0"}, {}, "app-1.0/eve-online.exe"},
      {{"app-1.0", "."}, {}, "app-1.0/eve-online.exe"},
      {{"."}, {"app-3.0"}, "eve-online.exe"},
      {{}, {"app-3.0", "app-3.0/eve-online.exe"}, ""},
  };
  for (const auto& c : cases) {
    fs::path dir = testing::make_temp_dir("brelvix-launcher-");
    for (const auto& folder : c.programs) write_file(dir / folder / "eve-online.exe", "#!/bin/sh\n");
    for (const auto& folder : c.empty_dirs) fs::create_directories(dir / folder);
    auto found = find_game_launcher(dir);
    std::string label = c.want;
    // An empty string stands for no launcher at all, which the search reports as nullopt.
    if (*c.want) {
      EXPECT_EQ(found, dir / c.want) << label;
    } else {
      EXPECT_EQ(found, std::nullopt) << label;
    }
    fs::remove_all(dir);
  }
}

TEST(FindGameLauncher, FollowsLinkedFolders) {
  fs::path dir = testing::make_temp_dir("brelvix-launcher-");
  write_file(dir / "elsewhere" / "eve-online.exe", "#!/bin/sh\n");
  fs::create_directory_symlink(dir / "elsewhere", dir / "app-9");
  // The result keeps the link's name and isn't resolved to the folder behind it.
  EXPECT_EQ(find_game_launcher(dir), dir / "app-9" / "eve-online.exe");
  fs::remove_all(dir);
}

bool eventually(const std::function<bool()>& done) { return testing::eventually(done, seconds(5)); }

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The launcher program a test starts stands in for the real one: it records its folder,
// working folder and arguments.
constexpr const char* kRecorder = "#!/bin/sh\necho \"$(dirname \"$0\")|$PWD|$*\" >> \"$LAUNCH_RECORD\"\n";

TEST(StartGameLauncher, StartsTheNewestInstallAndSaysWhetherItRan) {
  testing::TempHome home;
  fs::path app_data = home.root() / "appdata";
  testing::ScopedEnv local("LOCALAPPDATA", app_data.c_str());
  fs::path record = home.root() / "launches";
  testing::ScopedEnv record_env("LAUNCH_RECORD", record.c_str());
  fs::path launcher_dir = app_data / "eve-online";
  EXPECT_EQ(game_launcher_path(), launcher_dir);

  // Nothing is installed yet, so the error must name the folder that was searched.
  EXPECT_EQ(start_game_launcher().error(), "EVE launcher not found under " + launcher_dir.string());

  for (const char* folder : {"app-1.9.3", "app-1.10.0"}) write_file(launcher_dir / folder / "eve-online.exe", kRecorder);
  // A launcher still running would change the answer below to the one about bringing it to the
  // front.
  ASSERT_TRUE(eventually([] { return !game_launcher_running(); }));
  EXPECT_EQ(start_game_launcher(), "Launcher starting\u2026");
  // The script runs on its own after the start has returned. Its file may exist before the line is
  // complete, so the final newline is what shows that it is.
  ASSERT_TRUE(eventually([&] { return fs::exists(record) && read_file(record).ends_with("\n"); }));
  fs::path newest = launcher_dir / "app-1.10.0";
  // The same folder appears twice because the program is started with its own folder as the
  // working folder.
  EXPECT_EQ(read_file(record), newest.string() + "|" + newest.string() + "|--force-renderer-accessibility\n");
  // The script must be gone before the next part, or it could be taken for the running launcher
  // set up there.
  ASSERT_TRUE(eventually([] { return !game_launcher_running(); }));

  // A launcher that runs is started again, and the answer says it comes to the front.
  write_file(home.root() / "running" / "eve-online.exe", "#!/bin/sh\nsleep 30\n");
  // This copy lies outside the launcher folder, so it must be recognised as a running launcher
  // without being one of the installs.
  pid_t running = ::fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    // A group of its own, so that the shell's sleep ends with it.
    ::setpgid(0, 0);
    std::string program = (home.root() / "running" / "eve-online.exe").string();
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
  }
  // Until exec has happened the child is only a copy of the test program, so the start has to wait
  // until it is seen as a launcher.
  ASSERT_TRUE(eventually(game_launcher_running));
  EXPECT_EQ(start_game_launcher(), "Launcher brought to the front.");
  ::kill(-running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  // Two equal lines in the record show that the newest install was started a second time, although
  // a launcher was already running.
  auto line = newest.string() + "|" + newest.string() + "|--force-renderer-accessibility\n";
  EXPECT_TRUE(eventually([&] { return read_file(record) == line + line; })) << read_file(record);
}

TEST(StartGameLauncher, AProgramThatCantRunIsAFailedStart) {
  testing::TempHome home;
  fs::path app_data = home.root() / "appdata";
  testing::ScopedEnv local("LOCALAPPDATA", app_data.c_str());
  // The file exists and so is found, but without an execute bit the system refuses to run it; that
  // reason must reach the caller.
  write_file(app_data / "eve-online" / "eve-online.exe", "not a program", fs::perms::owner_read);
  EXPECT_EQ(start_game_launcher().error(), "failed to start launcher: Permission denied");
}

}  // namespace
}  // namespace brelvix::platform
