// A scan starter that a feature sets in the dashboard's features is the one every caller
// starts: the job dispatcher, the new-pilot hook, the server start's star-map refresh and the
// EVE access page's star-map threads. The map arrives from a fake static-data service.
#include "app/dashboard/dashboard_features.hpp"

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "app/market/joined_scan_threads.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/sign_in_hooks.hpp"
#include "core/sde/star_map_update.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using testing::FakeResponse;

// The industry starter's calls, which the star-map threads make on threads of their own.
struct StarterCalls {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;

  void record() {
    std::lock_guard lock(mutex);
    ++count;
    changed.notify_all();
  }
  // Waits (bounded) for the call after `seen` calls.
  bool wait_past(int seen) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return count > seen; });
  }
  int now() {
    std::lock_guard lock(mutex);
    return count;
  }
};

// The configuration is read again before the features are built from it.
struct ConfigOfThisHome {
  ConfigOfThisHome() { core::config_reload(); }
};

class FeatureScanStarters : public ::testing::Test {
 protected:
  FeatureScanStarters() {
    testing::SdeArchiveBuilder()
        .lines("mapRegions.jsonl", {R"({"_key":10000002,"name":{"en":"The Forge"}})"})
        .lines("mapSolarSystems.jsonl", {R"({"_key":30000142,"name":{"en":"Jita"},"regionID":10000002})"})
        .write(archive_);
    fake_.on("GET", "/tranquility/latest.jsonl",
             FakeResponse{.body = R"({"_key":"sde","buildNumber":3001,"releaseDate":"2026-12-01"})"
                                  "\n"});
    fake_.on("GET", "/tranquility/eve-online-static-data-3001-jsonl.zip", FakeResponse{.body_file = archive_});
    // The features' own starters would leave scan threads running past the test (and the
    // process's exit); only the industry row's, as a feature sets it, is kept.
    features_.work.scans = {};
    features_.work.scans.industry = [calls = calls_] { calls->record(); };
    // The last start a star-map thread makes: a test waits for it so that no thread outlives
    // the test's process.
    features_.work.scans.lp = [ends = thread_ends_] { ends->record(); };
  }
  ~FeatureScanStarters() override {
    core::install_star_map_refresh(nullptr);
    core::install_eve_application_saver(nullptr);
    core::config_reload();
  }

  // Without a map, the next refresh downloads one and starts the scans that stand on it.
  void forget_star_map() {
    std::filesystem::remove(core::universe_db_path());
    ASSERT_FALSE(core::read_sde_build(core::universe_db_path()));
  }
  void store_pilot(int64_t id) {
    auto store = core::load_character_store().value();
    core::Character pilot;
    pilot.character_id = id;
    pilot.name = "Pilot " + std::to_string(id);
    pilot.refresh_token = "refresh";
    pilot.owner_hash = "owner";
    store.upsert(pilot);
    ASSERT_TRUE(store.save());
    // A fresh last-write time even on a coarse file system.
    auto file = core::config_read()->characters_path;
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(id));
  }
  HttpResponse post(Router& router, std::string_view target, std::string body = "") {
    HttpRequest request = HttpRequest::from_target("POST", target);
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("origin", "http://127.0.0.1:8770");
    request.headers.emplace_back("cookie", "brelvix_token=" + session_token());
    if (!body.empty()) request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    request.body = std::move(body);
    return router.handle(std::move(request));
  }

  testing::TempHome home_;
  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  testing::ScopedEnv client_id_{"EVE_CLIENT_ID", nullptr};
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fake_;
  testing::ScopedEnv url_{"BRELVIX_STATIC_DATA_URL", fake_.base_url().c_str()};
  std::filesystem::path archive_ = home_.root() / "sde.zip";
  ConfigOfThisHome reloaded_;
  DashboardFeatures features_ = dashboard_features();
  std::shared_ptr<StarterCalls> calls_ = std::make_shared<StarterCalls>();
  std::shared_ptr<StarterCalls> thread_ends_ = std::make_shared<StarterCalls>();
};

TEST_F(FeatureScanStarters, TheJobDispatcherStartsIt) {
  run_background_job("industry-scan", features_.work);
  EXPECT_EQ(calls_->now(), 1);
}

TEST_F(FeatureScanStarters, TheNewPilotHookStartsIt) {
  store_pilot(1);
  run_background_job("tracker", features_.work);
  EXPECT_EQ(calls_->now(), 0) << "the first look only records";
  store_pilot(2);
  run_background_job("tracker", features_.work);
  EXPECT_EQ(calls_->now(), 1);
}

TEST_F(FeatureScanStarters, TheServerStartsStarMapRefreshStartsIt) {
  start_features(features_);
  core::run_star_map_check_task();
  EXPECT_EQ(core::read_sde_build(core::universe_db_path()), 3001);
  EXPECT_EQ(calls_->now(), 1);
}

TEST_F(FeatureScanStarters, TheAccessPagesStarMapThreadsStartIt) {
  WorkerPool pool(2);
  start_features(features_);
  Router router = build_router({.pool = pool, .features = features_.routes, .scans = features_.work.scans});

  EXPECT_EQ(post(router, "/access/sde").status, 303);
  ASSERT_TRUE(calls_->wait_past(0)) << "the forced recheck";

  forget_star_map();
  EXPECT_EQ(post(router, "/access/setup", "client_id=abc&contact=pilot%40example.com").status, 303);
  ASSERT_TRUE(calls_->wait_past(1)) << "the first download after saving the application";

  // Core's switch to the shared application saves through the hook the start installed.
  forget_star_map();
  EXPECT_FALSE(core::save_eve_application_settings("abc", "pilot@example.com", "").failed);
  ASSERT_TRUE(calls_->wait_past(2)) << "the first download after the saver hook";
  ASSERT_TRUE(thread_ends_->wait_past(2)) << "the three threads' last starts";
}

// The industry row's own starter, as the server start hands it to every caller.
class IndustryScanStarts : public FeatureScanStarters {
 protected:
  IndustryScanStarts() {
    features_ = dashboard_features();
    // The hook starts the hauling scan too, which waits up to 20 minutes for market history
    // that these homes never get; the LP scan is left out as well.
    features_.work.scans.haul = [] {};
    features_.work.scans.lp = [] {};
    *domain::lock_industry_scan_state() = {};
  }
  ~IndustryScanStarts() override {
    threads_.join();
    *domain::lock_industry_scan_state() = {};
  }
  // A scan that ran leaves an error here: these homes have no prices to scan with.
  std::string error() { return domain::lock_industry_scan_state()->error; }

  testing::ScopedEnv esi_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
  testing::ScopedEnv fuzzwork_{"BRELVIX_FUZZWORK_URL", fake_.base_url().c_str()};
  JoinedScanThreads threads_;
};

TEST_F(IndustryScanStarts, OneMorePilotStartsTheScanAtTheNextTrackerRun) {
  store_pilot(1);
  run_background_job("tracker", features_.work);
  threads_.join();
  EXPECT_EQ(error(), "") << "the first look only records";
  store_pilot(2);
  run_background_job("tracker", features_.work);
  threads_.join();
  EXPECT_NE(error(), "");
}

TEST_F(IndustryScanStarts, AFirstStarMapStartsTheScan) {
  start_features(features_);
  core::run_star_map_check_task();
  threads_.join();
  EXPECT_EQ(core::read_sde_build(core::universe_db_path()), 3001);
  EXPECT_NE(error(), "");
  EXPECT_FALSE(domain::lock_industry_scan_state()->running);
}

// The PI row's own starter, which the tracker's hook reaches when a pilot is added.
class PiScanStarts : public IndustryScanStarts {
 protected:
  PiScanStarts() { *lock_pi_scan_state() = {}; }
  ~PiScanStarts() override {
    threads_.join();
    *lock_pi_scan_state() = {};
  }
  // These homes have no universe to scan.
  std::string pi_error() { return lock_pi_scan_state()->error; }
};

TEST_F(PiScanStarts, OneMorePilotStartsTheScanAtTheNextTrackerRun) {
  store_pilot(1);
  run_background_job("tracker", features_.work);
  threads_.join();
  EXPECT_EQ(pi_error(), "") << "the first look only records";
  store_pilot(2);
  run_background_job("tracker", features_.work);
  threads_.join();
  EXPECT_NE(pi_error(), "");
  EXPECT_FALSE(lock_pi_scan_state()->running);
}

}  // namespace
}  // namespace brelvix::app
