// What the read model's tests share: a loopback home (every outside service on one
// fake), a manual clock whose start moves on with every test (so the
// process-wide price cache of one test is stale for the next), and a small universe database.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {

inline std::chrono::system_clock::time_point next_test_start() {
  static std::atomic<int64_t> tests{0};
  return std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000 + 100'000 * tests++));
}

class ReadmodelTest : public ::testing::Test {
 protected:
  double now() { return base::unix_seconds(clock_.now()); }

  testing::LoopbackHome loopback_;
  testing::TempHome& home_ = loopback_.home;
  testing::FakeService& fake_ = loopback_.fake;
  testing::FakeFuzzwork fuzzwork_{fake_};
  base::ManualClock clock_{next_test_start()};
  base::ScopedClock installed_clock_{clock_};
};

// A universe database in the test's data folder, written through the import's own schema.
class UniverseFile {
 public:
  explicit UniverseFile(const std::filesystem::path& path)
      : db_(std::move(core::open_universe_db(path).value())) {
    // A test's few rows need no disk syncs.
    db_->exec("PRAGMA synchronous = OFF");
  }

  UniverseFile& system(int64_t id, const std::string& name, double security) {
    return run("INSERT INTO systems (id, name, constellation_id, region_id, security) VALUES (?1, ?2, 1, 1, ?3)", id,
               name, security);
  }
  UniverseFile& gate(int64_t a, int64_t b) { return run("INSERT INTO gates (a, b) VALUES (?1, ?2)", a, b); }
  UniverseFile& type(int64_t id, const std::string& name) {
    return run("INSERT INTO market_types (id, name) VALUES (?1, ?2)", id, name);
  }
  UniverseFile& exec(const std::string& sql) {
    db_->exec(sql);
    return *this;
  }

 private:
  template <class... Args>
  UniverseFile& run(const char* sql, const Args&... args) {
    SQLite::Statement insert(*db_, sql);
    int index = 0;
    (insert.bind(++index, args), ...);
    insert.exec();
    return *this;
  }
  std::unique_ptr<SQLite::Database> db_;
};

}  // namespace brelvix::app
