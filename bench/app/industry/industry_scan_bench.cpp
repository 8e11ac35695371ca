// The whole industry scan over a full-size universe: the static-data import's synthetic
// archive imported once (or the database BRELVIX_BENCH_UNIVERSE_DB names), one signed-in
// pilot owning 50 blueprints, and zero-latency fakes of ESI and Fuzzwork that price every
// type and give every product 30 days of history. Cold runs start from an empty response
// cache, warm ones reuse it. The scan's own log line gives the time of each phase; the
// counters give the peak heap and what the result keeps. Also the pilot reader's asset step
// over 100,000 assets in 100 pages, and the invention scan over every invention line (in the
// synthetic universe each invented blueprint is given its original's manufacturing, and every
// product a cached month of history).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/base_sink.h>

#include "app/industry/industry_pilots.hpp"
#include "app/industry/industry_scan.hpp"
#include "app/industry/invention_scan.hpp"
#include "app/market/market_fetch.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/log.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/invention.hpp"
#include "heap_meter.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/synthetic_universe.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

// Times three pieces of industry work end to end against local fakes: the full scan, the reading
// of one pilot's assets and the invention scan. A single universe is prepared on first use and
// shared, while each home is a fresh folder that links to it. The scans run through the
// application's own entry points, so the fakes must be registered and the universe linked before a
// run. A heap meter wraps each measured call, and a log sink catches the scan's phase line to use
// as the benchmark's label.
constexpr int64_t PILOT = 90000001;
constexpr int OWNED_BLUEPRINTS = 50;
constexpr int ASSET_PAGES = 100;
constexpr int ASSETS_PER_PAGE = 1000;

// The scan's phase line, as the log gets it.
class PhaseSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::string last() {
    // Logging may come from another thread, so this takes the base class's mutex, the one held
    // while sink_it_ runs, and returns a copy.
    std::lock_guard lock(mutex_);
    return last_;
  }

 protected:
  // base_sink calls this with its mutex already held; locking it again here would deadlock, as
  // std::mutex is not recursive.
  void sink_it_(const spdlog::details::log_msg& message) override {
    // The payload points into the logger's buffer, which is valid only during this call, so the
    // text is copied. It is the bare message without time or level, which is why the prefix test
    // below can match at the start.
    std::string text(message.payload.data(), message.payload.size());
    if (text.starts_with("Industry scan:")) last_ = std::move(text);
  }
  void flush_() override {}

 private:
  std::string last_;
};

struct Universe {
  // The members below are initialised in declaration order and build on dir, so it has to stay
  // first.
  std::filesystem::path dir = testing::make_temp_dir("brelvix-industry-bench-");
  std::filesystem::path path = dir / "universe.db";
  std::filesystem::path invention_path = dir / "invention.db";
  // Empty when the universe is ready. The scan benchmarks check it and skip with this text, since
  // a constructor has no benchmark state to report to.
  std::string error;

  Universe() {
    if (const char* real = std::getenv("BRELVIX_BENCH_UNIVERSE_DB")) {
      // Only path changes; dir stays the temporary folder, so the destructor does not delete the
      // named database.
      path = real;
      return;
    }
    if (auto installed = testing::install_synthetic_universe(path); !installed) error = installed.error();
  }
  ~Universe() { std::filesystem::remove_all(dir); }

  // The universe the invention scan reads: a real one as it is; the synthetic one with every
  // invented blueprint building what its original builds, and the decryptors as types.
  const std::filesystem::path& for_invention() {
    // Once the copy exists it is returned as it is. Filling it twice would double the material
    // rows, because that insert has no OR IGNORE.
    if (std::getenv("BRELVIX_BENCH_UNIVERSE_DB") || std::filesystem::exists(invention_path)) {
      return std::getenv("BRELVIX_BENCH_UNIVERSE_DB") ? path : invention_path;
    }
    // Works on a copy so that the industry scan's universe stays unchanged, whichever benchmark
    // runs first.
    std::filesystem::copy_file(path, invention_path);
    SQLite::Database db(invention_path.string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    // For a row that invents blueprint 20 from blueprint 10, blueprint 20 receives the
    // manufacturing time, product, quantity and materials of 10. OR IGNORE keeps a manufacturing
    // row that is already there, as the key is blueprint plus activity.
    db.exec(R"(INSERT OR IGNORE INTO bp_activity (bp_id, activity, time, product_id, product_qty)
        SELECT i.product_bp, 'manufacturing', a.time, a.product_id, a.product_qty
        FROM inv_activity i JOIN bp_activity a ON a.bp_id = i.bp_id AND a.activity = 'manufacturing';
      INSERT INTO bp_materials (bp_id, material_id, qty)
        SELECT i.product_bp, m.material_id, m.qty FROM inv_activity i JOIN bp_materials m ON m.bp_id = i.bp_id;)");
    SQLite::Statement decryptor(db, "INSERT OR IGNORE INTO type_info VALUES (?1, ?2, 1304, 'Decryptors', 35, "
                                    "'Decryptors', NULL, 1, 1, 1)");
    int64_t id = 34201;
    // Names come from the domain's own table, so the types are spelled exactly as the invention
    // code knows them. Ids count up from 34201 in table order.
    for (const domain::Decryptor& row : domain::DECRYPTORS) {
      decryptor.bind(1, id++);
      decryptor.bind(2, std::string(row.name));
      decryptor.exec();
      decryptor.reset();
    }
    transaction.commit();
    return invention_path;
  }
};

Universe& universe() {
  // Built on the first call and kept until the program exits, so the costly import happens once
  // for all benchmarks.
  static Universe made;
  return made;
}

json history_days() {
  json days = json::array();
  auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  // Counts back from the current UTC day and ends with yesterday, so the history is fresh whenever
  // the benchmark runs. On 10 March 2026 it covers 8 February to 9 March.
  for (int back = 30; back >= 1; --back) {
    std::chrono::year_month_day day{today - std::chrono::days(back)};
    days.push_back({{"date", fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()),
                                         static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()))},
                    {"average", 9000.0},
                    {"volume", 200.0},
                    {"highest", 9500.0},
                    {"lowest", 8500.0},
                    {"order_count", 40}});
  }
  return days;
}

// Every type asked for sells at Fuzzwork: materials cheap, everything else dear.
testing::FakeResponse aggregates(const testing::ReceivedRequest& request) {
  json answer = json::object();
  std::string types = request.param("types").value_or("");
  size_t at = 0;
  // Walks the comma-separated ids. For "34,900000" the first pass takes "34" and moves past the
  // comma; the second finds no comma and takes the rest. An empty list skips the loop and answers
  // with an empty object.
  while (at < types.size()) {
    size_t end = types.find(',', at);
    if (end == std::string::npos) end = types.size();
    std::string id = types.substr(at, end - at);
    // The price depends on the number of digits in the id: 34 sells at 5 and buys at 4.5, while
    // 900000 sells at 10,000 and buys at 9,000.
    double price = id.size() <= 2 ? 5.0 : 10000.0;
    answer[id] = {{"sell", {{"min", fmt::format("{}", price)}, {"orderCount", "12"}}},
                  {"buy", {{"max", fmt::format("{}", price * 0.9)}, {"orderCount", "12"}}}};
    at = end + 1;
  }
  return testing::json_answer(answer.dump());
}

// A home of its own: a fresh response cache, the universe, the pilot and the fakes.
struct Home : testing::LoopbackHome {
  Home() {
    // A link avoids copying the database for every home. The target must be absolute, because a
    // relative one would be resolved from the folder that holds the link.
    std::filesystem::create_symlink(std::filesystem::absolute(universe().path), core::universe_db_path());
    testing::write_pilots(home, {testing::signed_in_pilot(PILOT, "Ava", testing::all_sso_scopes())});
    fake.on_request("GET", "/aggregates/", aggregates);
    fake.on("GET", "/markets/prices",
            testing::json_answer(R"([{"type_id":34,"adjusted_price":4.5},{"type_id":35,"adjusted_price":9}])"));
    fake.on("GET", "/industry/systems", testing::json_answer("[]"));
    fake.on("GET", "/markets/10000002/history", testing::json_answer(history_days().dump()));
    fake.on("POST", "/universe/names", testing::json_answer("[]"));
    json skills = {{"skills", json::array({{{"skill_id", 3380}, {"trained_skill_level", 5}},
                                           {{"skill_id", 3388}, {"trained_skill_level", 4}}})}};
    fake.on("GET", fmt::format("/characters/{}/skills", PILOT), testing::json_answer(skills.dump()));
    json blueprints = json::array();
    for (int i = 0; i < OWNED_BLUEPRINTS; ++i) {
      // ESI marks an original blueprint with runs of -1, so odd rows are originals and even rows
      // are copies with 10 runs, 25 of each.
      blueprints.push_back({{"type_id", 900000 + i}, {"item_id", 1 + i}, {"runs", i % 2 ? -1 : 10},
                            {"material_efficiency", 10}, {"time_efficiency", 20}});
    }
    fake.on("GET", fmt::format("/characters/{}/blueprints", PILOT), testing::json_answer(blueprints.dump()));
    // These lists are answered as empty, so the pilot's reads succeed and add no data.
    for (const char* empty : {"standings", "assets", "industry/jobs", "contracts"}) {
      fake.on("GET", fmt::format("/characters/{}/{}", PILOT, empty), testing::json_answer("[]"));
    }
  }
};

std::shared_ptr<PhaseSink> phase_sink() {
  // The initialiser of a function-local static runs once, so the sink is installed a single time
  // however often this is called.
  static auto sink = [] {
    auto made = std::make_shared<PhaseSink>();
    core::install_log_sink(made);
    return made;
  }();
  return sink;
}

void report_scan(benchmark::State& state, const bench::PeakHeap& peak, const domain::IndustryScanResult& result) {
  peak.report(state);
  // Read while the caller still holds the result, so memory the result owns is part of the figure.
  state.counters["result_MiB"] = static_cast<double>(peak.bytes_in_use_beyond_start()) / (1024.0 * 1024.0);
  state.counters["items"] = static_cast<double>(result.items.size());
  state.counters["names"] = static_cast<double>(result.names.size());
  state.SetLabel(phase_sink()->last());
}

void BM_IndustryScan(benchmark::State& state, bool warm) {
  if (!universe().error.empty()) {
    state.SkipWithError(universe().error.c_str());
    return;
  }
  // Installs the sink before the first scan; a line logged earlier would not be caught.
  phase_sink();
  std::unique_ptr<Home> home;
  for (auto _ : state) {
    state.PauseTiming();
    // A cold run replaces the home in every iteration. A warm run builds one in the first
    // iteration and keeps it, along with its caches.
    if (!warm || !home) {
      // The old home must be gone before the new one is made. Assigning directly would construct
      // the new one first and then destroy the old, so the two would overlap.
      home.reset();
      home = std::make_unique<Home>();
      if (warm) (void)app::run_industry_scan();  // fills the caches
    }
    state.ResumeTiming();
    // Starts after the home is built and any warming run is done, so the meter covers the measured
    // scan alone.
    bench::PeakHeap peak;
    auto result = app::run_industry_scan();
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    state.PauseTiming();
    report_scan(state, peak, *result);
    state.ResumeTiming();
  }
}
// The iteration count is fixed at three, and UseRealTime reports wall-clock time, which includes
// waiting and work on other threads.
BENCHMARK_CAPTURE(BM_IndustryScan, cold, false)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_IndustryScan, warm, true)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One pilot whose assets come in 100 pages of 1,000, each nested one container deep.
void BM_AssetStep(benchmark::State& state) {
  Home home;
  std::vector<std::string> pages;
  for (int page = 0; page < ASSET_PAGES; ++page) {
    json rows = json::array();
    for (int i = 0; i < ASSETS_PER_PAGE; ++i) {
      int64_t item = int64_t{1000000} + page * ASSETS_PER_PAGE + i;
      bool container = i % 10 == 0;
      // Each group of ten starts with a container in the station, and the other nine sit inside
      // it. Page 2, row 37 is item 1002037, located in item 1002030. A page holds a multiple of
      // ten rows, so a container and its contents share a page.
      int64_t location = container ? 60003760 : item - i % 10;
      rows.push_back({{"item_id", item}, {"location_id", location}, {"location_type", container ? "station" : "item"},
                      {"type_id", 34 + i % 50}, {"quantity", i % 7}, {"is_singleton", container}});
    }
    pages.push_back(rows.dump());
  }
  // Registered for the same path that Home answers with an empty list, so it must come after Home
  // is built.
  home.fake.on_pages("GET", fmt::format("/characters/{}/assets", PILOT), pages);
  for (auto _ : state) {
    bench::PeakHeap peak;
    auto data = app::read_industry_pilots();
    peak.report(state);
    if (!data) return state.SkipWithError("the pilots' reads found ESI down");
    state.counters["locations"] = static_cast<double>(data->hangars.size());
  }
}
BENCHMARK(BM_AssetStep)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// What a flip scan leaves: a month of history for every product of an invention line.
void cache_product_histories(const std::filesystem::path& universe_db) {
  SQLite::Database universe(universe_db.string(), SQLite::OPEN_READONLY);
  // Follows each invention line to the blueprint it yields and then to what that blueprint
  // manufactures. DISTINCT avoids writing a product twice when several lines lead to it.
  SQLite::Statement products(universe, "SELECT DISTINCT a.product_id FROM inv_activity i JOIN bp_activity a "
                                       "ON a.bp_id = i.product_bp AND a.activity = 'manufacturing'");
  auto cache = core::open_static_cache().connect();
  // If the cache cannot be opened, the function returns quietly and no history is cached.
  if (!cache) return;
  SQLite::Transaction transaction(**cache);
  SQLite::Statement insert(**cache, "INSERT OR REPLACE INTO ttl VALUES (?1, ?2, 4102444800)");
  // Built once, since all products get the same text.
  const std::string body = history_days().dump();
  while (products.executeStep()) {
    // The key comes from the application's own function, so the rows are stored under the name its
    // market code uses.
    insert.bind(1, app::market_history_key(app::THE_FORGE_REGION, products.getColumn(0).getInt64()));
    insert.bind(2, body);
    insert.exec();
    insert.reset();
  }
  transaction.commit();
}

void BM_InventionScan(benchmark::State& state) {
  if (!universe().error.empty()) {
    state.SkipWithError(universe().error.c_str());
    return;
  }
  Home home;
  // Home has already linked the plain universe. Removing the path deletes the link and not the
  // database, which makes room for a link to the invention universe.
  std::filesystem::remove(core::universe_db_path());
  std::filesystem::create_symlink(std::filesystem::absolute(universe().for_invention()), core::universe_db_path());
  // Needs the link above, since the products are read through it, and the home, since the cache is
  // opened in it.
  cache_product_histories(core::universe_db_path());
  domain::IndustryScanResult last;
  domain::IndustryPilot pilot;
  pilot.name = "Ava";
  pilot.skills = {{3400, 5}, {3380, 5}};
  last.pilots.push_back(pilot);
  last.materials_hub_station = 60003760;
  last.cost_index = 0.05;
  last.sales_fee = 0.05;
  // The invention scan takes no arguments, so the pilot, hub and rates are published as the last
  // industry scan before the loop starts.
  domain::lock_industry_scan_state()->last = std::make_shared<const domain::IndustryScanResult>(std::move(last));
  for (auto _ : state) {
    bench::PeakHeap peak;
    auto result = app::run_invention_scan();
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    // Reported while the result is still alive and on every iteration, so the counters set here
    // end up with the values of the last run.
    peak.report(state);
    state.counters["traded"] = static_cast<double>(result->traded);
    state.counters["rows"] = static_cast<double>(result->rows.size());
  }
  *domain::lock_industry_scan_state() = {};
}
BENCHMARK(BM_InventionScan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
