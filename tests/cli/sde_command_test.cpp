/*
 * Runs the `sde` command of the real program against a fake download service. The program asks a
 * pointer document for the newest build number, fetches that build's archive and installs it as
 * the star map. The tests then read the build number back from the database in the temporary home.
 */
#include <gtest/gtest.h>

#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_service.hpp"
#include "support/program_run.hpp"
#include "support/scoped_env.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/temp_home.hpp"

namespace brelvix::cli {
namespace {

using testing::FakeResponse;

constexpr const char* POINTER = "/tranquility/latest.jsonl";

FakeResponse pointer(int build) {
  return FakeResponse{.body = "{\"_key\":\"sde\",\"buildNumber\":" + std::to_string(build) + "}\n"};
}

std::string archive_path(int build) {
  return "/tranquility/eve-online-static-data-" + std::to_string(build) + "-jsonl.zip";
}

// The archive holds the smallest useful map, one region with one solar system in it. fake is
// declared before url, which needs its address.
struct SdeCommand : ::testing::Test {
  testing::TempHome home;
  testing::ScopedEnv contact{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fake;
  testing::ScopedEnv url{"BRELVIX_STATIC_DATA_URL", fake.base_url().c_str()};
  std::filesystem::path archive = home.root() / "sde.zip";

  void SetUp() override {
    core::config_reload();
    testing::SdeArchiveBuilder()
        .lines("mapRegions.jsonl", {R"({"_key":10000002,"name":{"en":"The Forge"}})"})
        .lines("mapSolarSystems.jsonl", {R"({"_key":30000142,"name":{"en":"Jita"},"regionID":10000002})"})
        .write(archive);
  }
};

TEST_F(SdeCommand, InstallsABuildAndPrintsIt) {
  fake.on("GET", POINTER, pointer(3001));
  fake.on("GET", archive_path(3001), FakeResponse{.body_file = archive});
  auto run = testing::run_brelvix({"sde"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "\nSDE build 3001\n");
  EXPECT_EQ(core::read_sde_build(core::universe_db_path()), 3001);
}

TEST_F(SdeCommand, AFailedForcedDownloadFailsAndKeepsTheOlderMap) {
  fake.on("GET", POINTER, pointer(3001));
  fake.on("GET", archive_path(3001), FakeResponse{.body_file = archive});
  ASSERT_EQ(testing::run_brelvix({"sde"}).code, 0);

  // These answers replace the earlier ones: a newer build is announced, but its archive can't be
  // fetched.
  fake.on("GET", POINTER, pointer(3002));
  fake.on("GET", archive_path(3002), FakeResponse{.status = 404, .body = "gone"});
  auto forced = testing::run_brelvix({"sde", "--force"});
  EXPECT_EQ(forced.code, 1);
  EXPECT_EQ(forced.out, "");
  EXPECT_TRUE(forced.err.starts_with("SDE map update failed: ")) << forced.err;
  EXPECT_NE(forced.err.find("The star map in place (build 3001) stays."), std::string::npos) << forced.err;
  EXPECT_EQ(core::read_sde_build(core::universe_db_path()), 3001);

  // Unforced, the command keeps reporting the map in place.
  auto unforced = testing::run_brelvix({"sde", "x"});
  EXPECT_EQ(unforced.code, 0);
  EXPECT_EQ(unforced.out, "\nSDE build 3001\n");
}

TEST_F(SdeCommand, NeedsAContactAndAMap) {
  {
    // The spaces around the word don't matter; it still counts as no contact. The block ends this
    // setting, so the next run has its contact back.
    testing::ScopedEnv no_contact("EVE_CONTACT", " unset ");
    auto run = testing::run_brelvix({"sde"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "EVE_CONTACT is unset. Open /access and save a contact email or URL.\n");
  }
  // With no map installed there is nothing to fall back on, so a failed lookup is an error even
  // without --force.
  fake.on("GET", POINTER, FakeResponse{.status = 500});
  auto run = testing::run_brelvix({"sde"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "SDE not loaded.\n");
}

}  // namespace
}  // namespace brelvix::cli
