// What the money tests share: a loopback home (every outside service on one fake), a
// manual clock at 2023-11-14T22:13:20Z, pilots signed in without a refresh, the money routes
// asked in-process with the session cookie, and reading the app database back as text rows.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/finance/finance_routes.hpp"
#include "app/server/route_table.hpp"
#include "app/server/form_post.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

// Gives each test its own home, fake services and clock as members, then builds a router with just
// the finance routes in the constructor body, once those members are ready. A test signs pilots in
// and serves or refuses paths first, then posts or renders, and checks the outcome through
// location() or rows(). app_sql() and rows() open the database afresh at each call, so no
// connection is shared with the code under test.
inline constexpr std::chrono::seconds MONEY_NOW{1700000000};
inline constexpr const char* MONEY_TODAY = "2023-11-14";
// The pilots the money tests sign in.
inline constexpr int64_t ANN = 9001;
inline constexpr int64_t BO = 9002;
inline constexpr int64_t CY = 9003;

using brelvix::testing::contains;

class MoneyTest : public ::testing::Test {
 protected:
  MoneyTest() {
    ShellSources shell{.pilots = []() -> PilotList { return std::vector<PilotSummary>{}; },
                       .update_note = [] { return std::string(); },
                       .support_name = [] { return std::optional<std::string>(); }};
    router_ = build_router({.pool = pool_, .shell = shell, .features = {add_finance_routes}, .scans = {}});
  }

  static core::Character pilot(int64_t id, std::string name, std::string account = "") {
    return testing::signed_in_pilot(id, std::move(name), testing::all_sso_scopes(), std::move(account));
  }
  void sign_in(const std::vector<core::Character>& pilots) { testing::write_pilots(home_, pilots); }

  // A later answer for the same path takes over from the earlier one, which lets a test sync twice
  // with different figures.
  void serve(const std::string& path, const nlohmann::json& body) {
    fake_.on("GET", path, testing::json_answer(body.dump()));
  }
  void refuse(const std::string& path, int status = 403) {
    fake_.on("GET", path, testing::json_answer(R"~({"error":"token is not valid for scope(s)"})~", status));
  }

  HttpResponse post(std::string_view target, std::string body = "") {
    return router_.handle(signed_in_form_post(target, std::move(body)));
  }
  static std::string location(const HttpResponse& response) {
    return std::string(response.header("location").value_or(""));
  }

  static void app_sql(const std::string& sql) {
    auto db = core::open_app_db(core::app_db_path());
    // A failed assertion leaves only this helper, not the calling test, which runs on. Bad SQL
    // throws from exec instead.
    ASSERT_TRUE(db) << db.error();
    db->exec(sql);
  }
  // Each row of the query as its columns joined by "|", NULL written as "NULL".
  static std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> found;
    auto db = core::open_app_db(core::app_db_path());
    // The error comes back as the only row, so a failing comparison prints it.
    if (!db) return {db.error()};
    SQLite::Statement query(*db, sql);
    while (query.executeStep()) {
      std::string row;
      for (int i = 0; i < query.getColumnCount(); ++i) {
        if (i > 0) row += "|";
        // Real columns keep their decimal point as text, so a span of 600 reads "600.0".
        row += query.getColumn(i).isNull() ? std::string("NULL") : query.getColumn(i).getString();
      }
      found.push_back(row);
    }
    return found;
  }
  // A missing key and a failed read both give "none".
  static std::string setting(const std::string& key) {
    auto stored = core::settings_get_json(core::app_db_path(), key);
    return stored && *stored ? (*stored)->dump() : std::string("none");
  }

  testing::ScopedEnv port_{"BRELVIX_PORT", "8770"};
  testing::LoopbackHome loopback_;
  // These references point into loopback_, so it has to be declared, and thus built, before them.
  testing::TempHome& home_ = loopback_.home;
  testing::FakeService& fake_ = loopback_.fake;
  testing::FakeFuzzwork fuzzwork_{fake_};
  base::ManualClock clock_{std::chrono::system_clock::time_point(MONEY_NOW)};
  base::ScopedClock installed_clock_{clock_};
  // Declared before the router, so the pool is destroyed after it.
  WorkerPool pool_{4};
  Router router_;
};

}  // namespace brelvix::app
