// What the ESI tests share: a home folder with a contact, a fake ESI the client points at, a
// clock that records every wait instead of sleeping, a universe database of market types and
// the captured warnings.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "support/fake_service.hpp"
#include "support/fake_sso.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {

// Moves on by every wait at once and remembers it, in seconds.
class RecordingClock final : public base::Clock {
 public:
  std::chrono::system_clock::time_point now() override {
    std::lock_guard lock(mutex_);
    return wall_;
  }
  std::chrono::steady_clock::time_point monotonic_now() override {
    std::lock_guard lock(mutex_);
    return std::chrono::steady_clock::time_point(wall_.time_since_epoch());
  }
  void sleep_for(std::chrono::nanoseconds duration) override {
    std::lock_guard lock(mutex_);
    waits_.push_back(std::chrono::duration<double>(duration).count());
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(duration);
  }
  void advance(std::chrono::seconds duration) {
    std::lock_guard lock(mutex_);
    wall_ += duration;
  }
  std::vector<double> waits() {
    std::lock_guard lock(mutex_);
    return waits_;
  }
  double unix_now() { return base::unix_seconds(now()); }

 private:
  std::mutex mutex_;
  // Mid-2026, so HTTP dates of that year read as now.
  std::chrono::system_clock::time_point wall_{std::chrono::seconds(1'781'000'000)};
  std::vector<double> waits_;
};

class EsiTest : public ::testing::Test {
 protected:
  EsiTest() { core::config_reload(); }
  ~EsiTest() override { core::config_reload(); }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fake_;
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
  RecordingClock clock_;
  base::ScopedClock installed_clock_{clock_};
};

// An unsigned JWT with these claims, as SSO shapes its access tokens.
inline std::string jwt_with_claims(std::string_view claims) { return testing::unsigned_jwt(claims); }

inline std::string pilot_token(long long character_id) {
  return jwt_with_claims("{\"sub\":\"CHARACTER:EVE:" + std::to_string(character_id) + "\"}");
}

// A path no other test uses, so the process-wide cache never answers from another test.
inline std::string unique_path(const std::string& base) {
  static int counter = 0;
  return base + std::to_string(++counter) + "/";
}

// A universe database holding only market types (id, name, group id).
inline void write_market_types(const std::filesystem::path& data_dir,
                               const std::vector<std::tuple<int64_t, std::string, std::optional<int64_t>>>& rows) {
  SQLite::Database db((data_dir / "universe.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("CREATE TABLE market_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL, group_id INTEGER, volume REAL)");
  SQLite::Statement insert(db, "INSERT INTO market_types (id, name, group_id) VALUES (?1, ?2, ?3)");
  for (const auto& [id, name, group] : rows) {
    insert.reset();
    insert.bind(1, id);
    insert.bind(2, name);
    if (group) {
      insert.bind(3, *group);
    } else {
      insert.bind(3);
    }
    insert.exec();
  }
}

// The warnings of every logger, kept for the test program's life: sinks can't be removed.
class WarningCapture final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  static WarningCapture& instance() {
    static std::shared_ptr<WarningCapture> sink = [] {
      auto made = std::make_shared<WarningCapture>();
      install_log_sink(made);
      return made;
    }();
    return *sink;
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (msg.level != spdlog::level::warn) return;
    lines_.push_back(std::string(msg.logger_name.data(), msg.logger_name.size()) + ": " +
                     std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

}  // namespace brelvix::core
