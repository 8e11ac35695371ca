/*
 * Checks that data folders and files are open to their owner only. New ones must come out as 0700
 * and 0600 whatever the umask, and existing ones must lose the rights of others without losing
 * their content. The tests compare exact modes, so a right too many and a right too few both fail.
 */
#include "platform/private_files.hpp"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // The mask keeps the setuid, setgid and sticky bits as well, so one of those left on a file
  // would also break the comparison.
  return info.st_mode & 07777;
}

// The umask in force while the folder and file are made, and the modes both must have afterwards.
struct Made {
  mode_t umask;
  mode_t folder;
  mode_t file;
};

TEST(PrivateFiles, WhatIsMadeHereIsThisUsersAloneWhateverTheUmask) {
  // A umask that takes the owner's bits away too still gets exactly the private modes.
  const Made cases[] = {{022, 0700, 0600}, {0, 0700, 0600}, {077, 0700, 0600}, {0277, 0700, 0600}};
  for (const Made& c : cases) {
    std::filesystem::path root = testing::make_temp_dir("brelvix-private-");
    // The umask belongs to the whole process, so it is changed only around the two calls under
    // test and put back before anything is checked.
    mode_t before = ::umask(c.umask);
    auto folder = make_private_folder(root / "data");
    auto file = make_private_file(root / "data" / "brelvix.db");
    ::umask(before);
    EXPECT_TRUE(folder) << c.umask;
    EXPECT_TRUE(file) << c.umask;
    // With umask 0277 a folder asked for as 0700 is created as 0500, and a file asked for as 0600
    // as 0400. Only setting the mode again after creation gives the expected result.
    EXPECT_EQ(mode_of(root / "data"), c.folder) << c.umask;
    EXPECT_EQ(mode_of(root / "data" / "brelvix.db"), c.file) << c.umask;
    EXPECT_EQ(std::filesystem::file_size(root / "data" / "brelvix.db"), 0u);
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root = testing::make_temp_dir("brelvix-private-");
  EXPECT_TRUE(make_private_folder(root / "home" / "logs")) << "what is missing above it is made too";
  EXPECT_EQ(mode_of(root / "home" / "logs"), 0700u);
  std::filesystem::remove_all(root);
}

TEST(PrivateFiles, WhatWasThereLosesWhatOthersMayDoAndKeepsItsContent) {
  std::filesystem::path root = testing::make_temp_dir("brelvix-private-");
  std::filesystem::create_directories(root / "data");
  // Setting permissions explicitly isn't affected by the umask, so the starting mode is exactly
  // this one.
  std::filesystem::permissions(root / "data", std::filesystem::perms(0755));
  struct Existing {
    const char* name;
    mode_t before;
    mode_t after;
  };
  // Rights are only taken away: 0666 and 0640 both become 0600, while 0400 stays as it is and
  // doesn't gain the owner's write bit.
  const Existing files[] = {{"wide.db", 0666, 0600}, {"group.db", 0640, 0600}, {"read_only.db", 0400, 0400}};
  for (const Existing& f : files) {
    std::ofstream(root / "data" / f.name) << "kept";
    std::filesystem::permissions(root / "data" / f.name, std::filesystem::perms(f.before));
  }
  // The call that makes a folder also tightens one already there, here from 0755 to 0700.
  EXPECT_TRUE(make_private_folder(root / "data"));
  EXPECT_EQ(mode_of(root / "data"), 0700u);
  EXPECT_TRUE(tighten_private_file(root / "data" / "wide.db"));
  EXPECT_TRUE(tighten_private_file(root / "data" / "group.db"));
  EXPECT_TRUE(tighten_private_file(root / "data" / "read_only.db"));
  EXPECT_TRUE(tighten_private_file(root / "data" / "missing.db")) << "nothing there is no error";
  // Tightening a missing file succeeds but must not create it.
  EXPECT_FALSE(std::filesystem::exists(root / "data" / "missing.db"));
  for (const Existing& f : files) {
    EXPECT_EQ(mode_of(root / "data" / f.name), f.after) << f.name;
    std::ifstream in(root / "data" / f.name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept") << f.name;
  }
  std::filesystem::permissions(root / "data" / "read_only.db", std::filesystem::perms(0600));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace brelvix::platform
