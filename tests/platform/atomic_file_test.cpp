// Replacing a file whole, and the sweep of what killed replaces left beside it.
#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

// A file that can't be opened gives an empty string here, not an error, so a missing file shows up
// as a mismatch in the comparison.
std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sets the entry's own times (a link's, not its target's) `age` into the past.
void age(const std::filesystem::path& path, std::chrono::seconds age) {
  // utimensat takes the access time first and the modification time second; both get the same
  // moment, in whole seconds.
  timespec past{.tv_sec = ::time(nullptr) - age.count(), .tv_nsec = 0};
  const timespec times[2] = {past, past};
  // A failed ASSERT in a helper leaves only the helper: the test is marked as failed but runs on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Each test works in a fresh folder of its own, so a count of the folder's entries sees nothing
// but what that test made.
class ReplaceFile : public ::testing::Test {
 protected:
  ~ReplaceFile() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path at(std::string_view name) const { return dir_ / name; }
  // The write must come before the ageing, since writing sets the modification time back to now.
  void leave(std::string_view name, std::chrono::seconds old) {
    std::ofstream(at(name)) << "left";
    age(at(name), old);
  }

  std::filesystem::path dir_ = testing::make_temp_dir("brelvix-replace-");
};

TEST_F(ReplaceFile, WritesTheNewContentWithItsModeAndNoTemporaryFile) {
  ASSERT_TRUE(replace_file(at("characters.json"), "old"));
  // The second call meets an existing file, so this covers both the replacement and the change to
  // a mode other than the default.
  ASSERT_TRUE(replace_file(at("characters.json"), "new", 0640));
  EXPECT_EQ(read(at("characters.json")), "new");
  struct stat info {};
  ASSERT_EQ(::stat(at("characters.json").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // One entry means only the target is left; a temporary file still beside it would make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(ReplaceFile, RemovesOnlyItsOwnStaleTemporaryFiles) {
  // The sweep's age limit is only bracketed here: 120 seconds is stale and 5 seconds is not.
  constexpr std::chrono::seconds OLD{120};
  struct Case {
    const char* name;
    std::chrono::seconds age;
    bool removed;
  };
  // A name is swept only if it is the target's name, a dot, 16 lowercase hex digits or a process
  // id, and then .tmp at the very end. The rows that stay each break one part of that: capitals, a
  // g, an empty middle, something after .tmp, or another file's name in front.
  const Case cases[] = {
      {"characters.json.0123456789abcdef.tmp", OLD, true},
      {"characters.json.4242.tmp", OLD, true},  // made without secure random: the process id
      {"characters.json.fedcba9876543210.tmp", std::chrono::seconds(5), false},  // a writer at work
      {"characters.json.bak", OLD, false},
      {"characters.json.tmp", OLD, false},
      {"characters.json.0123456789ABCDEF.tmp", OLD, false},
      {"characters.json.0123456789abcdeg.tmp", OLD, false},
      {"characters.json..tmp", OLD, false},
      {"characters.json.0123456789abcdef.tmp.bak", OLD, false},
      {"xcharacters.json.0123456789abcdef.tmp", OLD, false},
      {"notify_state.json.0123456789abcdef.tmp", OLD, false},
  };
  for (const auto& c : cases) leave(c.name, c.age);
  // A link or a folder of the pattern is not a file this program wrote.
  leave("elsewhere", OLD);
  // Both the link and the file it points to are old, so age can't be what spares them.
  std::filesystem::create_symlink(at("elsewhere"), at("characters.json.1111111111111111.tmp"));
  age(at("characters.json.1111111111111111.tmp"), OLD);
  std::filesystem::create_directory(at("characters.json.2222222222222222.tmp"));
  age(at("characters.json.2222222222222222.tmp"), OLD);

  // This single call does both jobs: it writes the new content and sweeps the leftovers set up
  // above.
  ASSERT_TRUE(replace_file(at("characters.json"), "saved"));

  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(at(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_symlink(at("characters.json.1111111111111111.tmp")));
  EXPECT_EQ(read(at("elsewhere")), "left");
  EXPECT_TRUE(std::filesystem::is_directory(at("characters.json.2222222222222222.tmp")));
  EXPECT_EQ(read(at("characters.json")), "saved");
}

}  // namespace
}  // namespace brelvix::platform
