/*
 * Checks how the current build number is found and how that build's archive is fetched into a
 * temporary file. The pointer tests parse text directly; the others run the real client against a
 * local fake service, with a manual clock in place of the real one. A download is followed through
 * its progress messages, its one retry and the removal of files left behind. The status line and
 * the temporary folder outlive a single download, so the tests set or check them case by case.
 */
#include "core/sde/sde_download.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "base/status_line.hpp"
#include "sde_fixture.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;
using testing::FakeService;

// The path contains the build number, so the downloads below have to ask for 3001 to reach the
// prepared response.
constexpr const char* ARCHIVE_PATH = "/tranquility/eve-online-static-data-3001-jsonl.zip";
constexpr size_t MIB = 1024 * 1024;

// Lines of other kinds are passed over until the first one with the key "sde", and that one is
// final: with 3.5 in it there is no build, although the next line has 3001. The key is
// case-sensitive, and the number must be an integer within 64 bits; 9223372036854775808 is one too
// many.
TEST(SdePointer, TheFirstSdeLineDecides) {
  struct Case {
    const char* text;
    std::optional<int64_t> want;  // none: the no-build message
  };
  const Case cases[] = {
      {"{\"_key\":\"sde\",\"buildNumber\":3001}", 3001},
      {"\r\n  \n{\"_key\":\"other\",\"buildNumber\":1}\r\n[1]\r\n{\"_key\":\"sde\",\"buildNumber\":3001,\"releaseDate\":\"x\"}\r\n", 3001},
      {"{\"_key\":\"sde\",\"buildNumber\":-4}", -4},
      {"{\"_key\":\"sde\",\"buildNumber\":3.5}\n{\"_key\":\"sde\",\"buildNumber\":3001}", std::nullopt},
      {"{\"_key\":\"sde\",\"buildNumber\":\"3\"}", std::nullopt},
      {"{\"_key\":\"sde\"}", std::nullopt},
      {"{\"_key\":\"SDE\",\"buildNumber\":1}", std::nullopt},
      {"{\"_key\":\"sde\",\"buildNumber\":9223372036854775808}", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto build = parse_sde_pointer(c.text);
    if (c.want) {
      ASSERT_TRUE(build) << c.text << ": " << build.error();
      EXPECT_EQ(*build, *c.want) << c.text;
    } else {
      ASSERT_FALSE(build) << c.text;
      EXPECT_EQ(build.error(), SDE_NO_BUILD_MESSAGE) << c.text;
    }
  }
  // A line that is not JSON ends the reading with its own error, even though a good line follows.
  auto bad = parse_sde_pointer("not json\n{\"_key\":\"sde\",\"buildNumber\":3001}");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error(), SDE_NO_BUILD_MESSAGE);
}

// Members are built in the order they are declared, and that order matters: the service must run
// before its address goes into the environment, and the clock must exist before it is installed.
// The client is made last, in the constructor's body, when the address is already set.
class SdeDownload : public ::testing::Test {
 protected:
  SdeDownload() {
    auto made = sde_client("pilot@example.com");
    EXPECT_TRUE(made);
    client_ = *made;
  }
  FakeService fake_;
  testing::ScopedEnv url_{"BRELVIX_STATIC_DATA_URL", fake_.base_url().c_str()};
  base::ManualClock clock_;
  base::ScopedClock installed_{clock_};
  testing::SdeLogCapture log_;
  SdeClient client_;
};

TEST_F(SdeDownload, FetchesThePointerWithTheContactsUserAgent) {
  fake_.on("GET", "/tranquility/latest.jsonl", FakeResponse{.body = "{\"_key\":\"sde\",\"buildNumber\":3001}\n"});
  auto build = fetch_sde_build(client_);
  ASSERT_TRUE(build) << build.error();
  EXPECT_EQ(*build, 3001);
  auto seen = fake_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("User-Agent"), "brelvix/0.7.5 (pilot@example.com)");

  // Setting a response for the same path again replaces the earlier one.
  fake_.on("GET", "/tranquility/latest.jsonl", FakeResponse{.status = 503});
  auto failed = fetch_sde_build(client_);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("503"), std::string::npos) << failed.error();

  fake_.on("GET", "/tranquility/latest.jsonl", FakeResponse{.status = 302, .headers = {{"Location", "/elsewhere"}}});
  EXPECT_FALSE(fetch_sde_build(client_));
  EXPECT_EQ(fake_.count("GET", "/elsewhere"), 0u) << "the pointer never follows a redirect";
}

// The contact becomes part of the User-Agent header, and a line break would end that header early.
TEST_F(SdeDownload, AContactWithALineBreakBuildsNoClient) { EXPECT_FALSE(sde_client("me@example.com\r\nX-Evil: 1")); }

// The status changes only when another 5 MiB are complete. For 12 MiB that happens at 5 and 10, so
// the last text says 10; 4 MiB never get that far and leave the old text. A chunked response
// announces no length, so the total is left out.
TEST_F(SdeDownload, ProgressIsShownEveryFiveMebibytes) {
  struct Case {
    size_t bytes;
    bool chunked;
    const char* last_status;
  };
  const Case cases[] = {{12 * MIB, false, "Downloading the star map: 10 of 12 MB…"},
                        {12 * MIB, true, "Downloading the star map: 10 MB…"},
                        {4 * MIB, false, "before"}};
  for (const Case& c : cases) {
    fake_.on("GET", ARCHIVE_PATH, FakeResponse{.body = std::string(c.bytes, 'z'), .chunked = c.chunked});
    // The status line is shared by the whole program, so it is reset here; otherwise the 4 MiB
    // case would see the text of the case before it.
    base::ui_status_set("before");
    auto archive = download_sde_archive(client_, 3001);
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_EQ(std::filesystem::file_size(archive->path()), c.bytes);
    EXPECT_EQ(base::ui_status_get(), c.last_status) << c.bytes << (c.chunked ? " chunked" : "");
  }
}

// The first response breaks off after 1000 bytes. The file must then hold just the second body,
// with none of the earlier bytes in front.
TEST_F(SdeDownload, ASecondTryStartsTheFileAgain) {
  fake_.on("GET", ARCHIVE_PATH,
           std::vector<FakeResponse>{FakeResponse{.body = std::string(3000, 'a'), .break_after = 1000},
                                     FakeResponse{.body = "complete"}});
  auto start = clock_.monotonic_now();
  auto archive = download_sde_archive(client_, 3001);
  ASSERT_TRUE(archive) << archive.error();
  std::ifstream in(archive->path());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "complete");
  // The pause before the retry is measured on the manual clock.
  EXPECT_EQ(clock_.monotonic_now() - start, std::chrono::seconds(5));
  EXPECT_EQ(base::ui_status_get(), "Download interrupted, trying once more…");
  auto lines = log_.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("warning SDE download failed, retrying once: SDE download: ")) << lines[0];
}

// A short body, a broken connection and an error status are all tried twice, the 404 included, and
// the error of the failed download is returned.
TEST_F(SdeDownload, TwoFailedTriesLeaveNoFile) {
  struct Case {
    FakeResponse response;
    std::string error_start;
  };
  const Case cases[] = {
      {FakeResponse{.body = std::string(600, 'b'), .announced_length = 1000}, "SDE download ended early (600 of 1000 bytes)"},
      {FakeResponse{.body = std::string(3000, 'c'), .break_after = 1000}, "SDE download: "},
      {FakeResponse{.status = 404}, "HTTP status 404"},
  };
  for (const Case& c : cases) {
    // Requests are counted per case, so those of the case before must go first.
    fake_.clear_requests();
    fake_.on("GET", ARCHIVE_PATH, c.response);
    auto archive = download_sde_archive(client_, 3001);
    ASSERT_FALSE(archive) << c.error_start;
    EXPECT_TRUE(archive.error().starts_with(c.error_start)) << archive.error();
    EXPECT_EQ(fake_.count("GET", ARCHIVE_PATH), 2u);
    // This repeats the download's own naming, build number and then process id. If that scheme
    // changes, change it here too, or the check looks for a file that never existed.
    std::filesystem::path left = std::filesystem::temp_directory_path() /
                                 ("brelvix-sde-3001-" + std::to_string(::getpid()) + ".zip");
    EXPECT_FALSE(std::filesystem::exists(left)) << c.error_start;
  }
}

// A file is removed only if its name has a number for both the build and the process and it is no
// longer fresh. The build doesn't matter: 2999 goes although 3001 is being fetched.
TEST_F(SdeDownload, TheNextDownloadRemovesTheArchivesOfKilledOnes) {
  auto folder = testing::make_temp_dir("brelvix-tmp-");
  // temp_directory_path() follows TMPDIR on POSIX systems, so the cleanup works in a private
  // folder and finds only the files made here.
  testing::ScopedEnv tmp("TMPDIR", folder.c_str());
  struct Case {
    const char* name;
    int minutes_old;
    bool removed;
  };
  const Case cases[] = {
      {"brelvix-sde-2999-4242.zip", 10, true},
      {"brelvix-sde-3001-4243.zip", 0, false},  // another download at work
      {"brelvix-sde-notes.zip", 10, false},
      {"brelvix-sde-3001-.zip", 10, false},
      {"sde.zip", 10, false},
  };
  for (const auto& c : cases) {
    // The stream is a temporary and closes at the end of this statement. The time has to be set
    // after that, as a later write would make the file new again.
    std::ofstream(folder / c.name) << "left";
    std::filesystem::last_write_time(folder / c.name, std::filesystem::file_time_type::clock::now() -
                                                          std::chrono::minutes(c.minutes_old));
  }
  fake_.on("GET", ARCHIVE_PATH, FakeResponse{.body = "complete"});
  ASSERT_TRUE(download_sde_archive(client_, 3001));
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brelvix::core
