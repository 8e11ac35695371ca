/*
 * Runs update_star_map against a fake HTTP service, a manual clock, a temporary home and a
 * captured log. The fixture offers a pointer naming build 3001 and the matching archive. Tests
 * then change what is served, the time or the stored meta rows, and call the update again. The
 * results show in four places: the returned build, the requests received, the rows in the map
 * database and the log. Most failures of an update come back as the installed build, or nothing,
 * plus a warning, so the log has to be checked as well.
 */
#include "core/sde/star_map_update.hpp"

#include <thread>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "base/status_line.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "platform/file_lock.hpp"
#include "sde_fixture.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;
using testing::FakeService;
using testing::SdeArchiveBuilder;

constexpr const char* POINTER = "/tranquility/latest.jsonl";
constexpr const char* ARCHIVE_3001 = "/tranquility/eve-online-static-data-3001-jsonl.zip";
// 2026-12-21 03:00:00 UTC.
constexpr int64_t START = 1797822000;

// The build goes into the JSON unquoted, so pointer("3.5") serves the number 3.5 and not a string.
FakeResponse pointer(const std::string& build) {
  return FakeResponse{.body = "{\"_key\":\"sde\",\"buildNumber\":" + build + ",\"releaseDate\":\"2026-12-01\"}\n"};
}

// The two stargate rows are the same link seen from each end, which is why the log reports 2
// systems but 1 gate link.
SdeArchiveBuilder two_systems() {
  return SdeArchiveBuilder()
      .lines("mapRegions.jsonl", {R"({"_key":10000002,"name":{"en":"The Forge"}})"})
      .lines("mapSolarSystems.jsonl", {R"({"_key":30000142,"name":{"en":"Jita"},"regionID":10000002})",
                                       R"({"_key":30000144,"name":{"en":"Perimeter"},"regionID":10000002})"})
      .lines("mapStargates.jsonl", {R"({"solarSystemID":30000142,"destination":{"solarSystemID":30000144}})",
                                    R"({"solarSystemID":30000144,"destination":{"solarSystemID":30000142}})"});
}

class StarMapUpdate : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the reload already sees the contact and the
  // service address set by the ScopedEnv members.
  StarMapUpdate() {
    config_reload();
    serve_archive(ARCHIVE_3001, two_systems());
    fake_.on("GET", POINTER, pointer("3001"));
  }
  ~StarMapUpdate() override { config_reload(); }

  // The response is given the archive's path, so the ArchiveFile stays in archives_ for the rest
  // of the test.
  void serve_archive(const std::string& path, const SdeArchiveBuilder& builder) {
    archives_.push_back(std::make_unique<testing::ArchiveFile>(builder));
    fake_.on("GET", path, FakeResponse{.body_file = archives_.back()->path()});
  }
  // An error fails the test and is then returned as nullopt. A failed download or a busy lock is
  // no error here: it arrives as a normal result with a warning in the log.
  std::optional<int64_t> update(bool force) {
    auto result = update_star_map(force);
    EXPECT_TRUE(result) << result.error();
    return result.value_or(std::nullopt);
  }
  std::filesystem::path db() const { return universe_db_path(); }
  // The prefix "warning " is 8 characters long, so substr(8) leaves the bare message.
  std::vector<std::string> warnings() {
    std::vector<std::string> found;
    for (const std::string& line : log_.lines()) {
      if (line.starts_with("warning ")) found.push_back(line.substr(8));
    }
    return found;
  }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  FakeService fake_;
  // Members are built in the order they are declared, so fake_ has to stand above this line for
  // its address to be known.
  testing::ScopedEnv url_{"BRELVIX_STATIC_DATA_URL", fake_.base_url().c_str()};
  base::ManualClock clock_{std::chrono::system_clock::from_time_t(START)};
  base::ScopedClock installed_{clock_};
  testing::SdeLogCapture log_;
  std::vector<std::unique_ptr<testing::ArchiveFile>> archives_;
};

TEST_F(StarMapUpdate, AForcedUpdateDownloadsSavesAndStampsTheCheck) {
  EXPECT_EQ(update(true), 3001);

  EXPECT_EQ(read_sde_build(db()), 3001);
  EXPECT_EQ(read_universe_meta(db(), "schema"), "10");
  // The clock does not move in this test, so the stamp is exactly START.
  EXPECT_EQ(read_universe_meta(db(), "checked_at"), std::to_string(START));
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"info SDE map 3001 loaded: 2 systems, 1 gate links"});
  EXPECT_EQ(base::ui_status_get(), "Saving the star map…");
  EXPECT_EQ(fake_.requests()[0].header("User-Agent"), "brelvix/0.7.5 (pilot@example.com)");
  // The download's file name carries the build and the process id. Neither it nor the database's
  // temporary file may remain after a successful update.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() /
                                       ("brelvix-sde-3001-" + std::to_string(::getpid()) + ".zip")));
  EXPECT_FALSE(std::filesystem::exists(db().string() + ".tmp"));
}

TEST_F(StarMapUpdate, ChecksAtMostDailyAndThenFetchesOnlyThePointer) {
  ASSERT_EQ(update(true), 3001);
  fake_.clear_requests();
  // One second short of a day (86400 s) still counts as fresh, so the next call makes no request
  // at all.
  clock_.advance(std::chrono::seconds(86399));
  EXPECT_EQ(update(false), 3001);
  EXPECT_TRUE(fake_.requests().empty());

  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(update(false), 3001);
  EXPECT_EQ(fake_.count("GET", POINTER), 1u);
  EXPECT_EQ(fake_.requests().size(), 1u) << "same build: no download";
  // Finding the same build also counts as a check, so the stamp moves on by the full day although
  // nothing was saved.
  EXPECT_EQ(read_universe_meta(db(), "checked_at"), std::to_string(START + 86400));
}

TEST_F(StarMapUpdate, ACheckTimeInTheFutureIsFreshAndOneThatIsNoNumberIsNone) {
  ASSERT_EQ(update(true), 3001);
  struct Case {
    std::string checked_at;
    size_t requests;
  };
  // START + 99999 is more than a day ahead and still fresh, so the distance from now is not what
  // counts. "yesterday" can't be read as a number and leads to one pointer request. The fractional
  // value is half a second after START and is accepted.
  const Case cases[] = {{std::to_string(START + 99999), 0}, {"yesterday", 1}, {"1797822000.5", 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(write_universe_meta(db(), "checked_at", c.checked_at));
    fake_.clear_requests();
    EXPECT_EQ(update(false), 3001);
    EXPECT_EQ(fake_.requests().size(), c.requests) << c.checked_at;
  }
}

TEST_F(StarMapUpdate, AnOldSchemaCountsAsNoMapAndIsReplacedEvenForTheSameBuild) {
  ASSERT_EQ(update(true), 3001);
  // The check was stamped a moment ago and would suppress a request by itself. Schema 9 overrides
  // that, and the archive is fetched although the build number is unchanged.
  ASSERT_TRUE(write_universe_meta(db(), "schema", "9"));
  fake_.clear_requests();
  EXPECT_EQ(update(false), 3001);
  EXPECT_EQ(fake_.count("GET", ARCHIVE_3001), 1u);
  EXPECT_EQ(read_universe_meta(db(), "schema"), "10");
}

TEST_F(StarMapUpdate, FailuresKeepTheInstalledBuildAndLeaveTheCheckUnstamped) {
  ASSERT_EQ(update(true), 3001);
  // Five seconds after the epoch is long out of date, so the unforced updates below do go to the
  // service. As failures leave the stamp alone, this holds for each following case too.
  ASSERT_TRUE(write_universe_meta(db(), "checked_at", "5"));
  const char* archive_3002 = "/tranquility/eve-online-static-data-3002-jsonl.zip";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string warning;
  };
  const Case cases[] = {
      {"ended early twice",
       [&] { fake_.on("GET", archive_3002, FakeResponse{.body = std::string(600, 'x'), .announced_length = 1000}); },
       "SDE map update failed: SDE download ended early (600 of 1000 bytes)"},
      {"bad pointer", [&] { fake_.on("GET", POINTER, pointer("3.5")); },
       "SDE map update failed: SDE pointer file has no build number"},
      {"duplicate region",
       [&] {
         serve_archive(archive_3002, two_systems().lines("mapRegions.jsonl", {R"({"_key":1,"name":{"en":"A"}})",
                                                                              R"({"_key":1,"name":{"en":"B"}})"}));
       },
       "SDE map update failed: UNIQUE constraint failed: regions.id"},
      {"missing file", [&] { serve_archive(archive_3002, two_systems().remove("typeDogma.jsonl")); },
       "SDE map update failed: typeDogma.jsonl: specified file not found in archive"},
      {"not a zip", [&] { fake_.on("GET", archive_3002, FakeResponse{.body = "<html>maintenance</html>"}); },
       "SDE map update failed: brelvix-sde-3002-"},
  };
  for (const Case& c : cases) {
    // A capture for each case, so the last line checked below belongs to this case's update.
    testing::SdeLogCapture log;
    // Set again before arrange, because the bad pointer case replaces this response and the cases
    // after it need build 3002 back.
    fake_.on("GET", POINTER, pointer("3002"));
    c.arrange();
    EXPECT_EQ(update(false), 3001) << c.name;
    auto lines = log.lines();
    ASSERT_FALSE(lines.empty()) << c.name;
    // Only the start is compared, since the file name in the last case goes on with the process
    // id.
    EXPECT_TRUE(lines.back().starts_with("warning " + c.warning)) << c.name << ": " << lines.back();
    EXPECT_EQ(read_sde_build(db()), 3001) << c.name;
    EXPECT_EQ(read_universe_meta(db(), "checked_at"), "5") << c.name;
  }
}

TEST_F(StarMapUpdate, ADownloadThatEndsEarlyTwiceWarnsRetriesAndReportsNothingWithoutAMap) {
  fake_.on("GET", ARCHIVE_3001, FakeResponse{.body = std::string(600, 'x'), .announced_length = 1000});
  // Nothing is forced here. Without an installed map the update downloads anyway, and after the
  // second failure there is no older build to return.
  EXPECT_EQ(update(false), std::nullopt);
  EXPECT_EQ(warnings(), (std::vector<std::string>{
                            "SDE download failed, retrying once: SDE download ended early (600 of 1000 bytes)",
                            "SDE map update failed: SDE download ended early (600 of 1000 bytes)"}));
  EXPECT_EQ(base::ui_status_get(), "Download interrupted, trying once more…");
  EXPECT_FALSE(std::filesystem::exists(db()));
}

TEST_F(StarMapUpdate, WithoutAContactNothingIsAskedOrLogged) {
  for (const char* contact : {"", "unset", " UNSET "}) {
    testing::ScopedEnv no_contact("EVE_CONTACT", contact);
    config_reload();
    // Called directly because the fixture's update() would report the expected error as a test
    // failure.
    auto result = update_star_map(true);
    ASSERT_FALSE(result) << contact;
    EXPECT_EQ(result.error(), CONTACT_MISSING_MESSAGE);
  }
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(StarMapUpdate, WaitsForAnotherProgramsUpdateAndGivesUpWithoutTouchingTheMap) {
  // The lock is held until the test ends and stands for the other program. No map was installed
  // before, so giving up returns nullopt.
  auto other = platform::FileLock::try_lock(db().string() + ".lock");
  ASSERT_TRUE(other) << other.error().message;
  EXPECT_EQ(update(true), std::nullopt);
  EXPECT_TRUE(fake_.requests().empty());
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_TRUE(warnings()[0].starts_with("SDE map update failed: another program is updating the star map"));
}

TEST_F(StarMapUpdate, ASecondCallerWaitsAndThenUsesTheFreshMap) {
  // The delay keeps the first update busy long enough for the second call to arrive while it runs.
  fake_.on("GET", POINTER, FakeResponse{.body = pointer("3001").body, .delay = std::chrono::milliseconds(300)});
  std::optional<int64_t> first;
  std::thread forced([&] { first = update(true); });
  while (fake_.count("GET", POINTER) == 0) std::this_thread::yield();
  // Not forced, so once the first caller is done its new stamp is enough and no further request
  // follows.
  EXPECT_EQ(update(false), 3001);
  forced.join();
  EXPECT_EQ(first, 3001);
  EXPECT_EQ(fake_.requests().size(), 2u) << "one pointer and one archive, both by the first caller";
}

TEST_F(StarMapUpdate, TheCheckTaskHandsOverToTheInstalledRefresh) {
  std::vector<std::pair<bool, std::string>> calls;
  install_star_map_refresh([&](bool force, std::string_view note) {
    calls.emplace_back(force, std::string(note));
    EXPECT_EQ(base::ui_status_get(), "Checking the star map…");
  });
  run_star_map_check_task();
  // The callback refers to the local calls vector, so it must be removed before the test returns.
  install_star_map_refresh(nullptr);
  EXPECT_EQ(calls, (std::vector<std::pair<bool, std::string>>{
                       {false, "SDE not loaded. Open EVE access and download the star map."}}));
  EXPECT_TRUE(fake_.requests().empty());
}

}  // namespace
}  // namespace brelvix::core
