// Flows and FIFO matching over a year of archive: 100,000 journal entries and 100,000
// market transactions of 10 pilots. Reports the heap the call needs at its peak beside the
// time.
#include <random>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "domain/finance/day_text.hpp"
#include "domain/finance/finance_flows.hpp"
#include "heap_meter.hpp"

namespace brelvix::domain {
namespace {

constexpr int kPilots = 10;
constexpr int kRows = 100'000;
constexpr int kDays = 365;
constexpr int64_t kFirstDay = 19723;  // 2024-01-01

// Spreads `rows` rows evenly over the year: row 50,000 of 100,000 falls on day 50,000 * 365 /
// 100,000 = 182, which is 2024-07-01, and the last row on day 364. Days rise with the row, but the
// second of the day comes from the caller, so rows within a day need not be in order. Second 3661
// gives 01:01:01.
std::string date_of(int row, int rows, int second) {
  int64_t day = kFirstDay + static_cast<int64_t>(row) * kDays / rows;
  return fmt::format("{}T{:02}:{:02}:{:02}Z", ymd_text(day), second / 3600 % 24, second / 60 % 60, second % 60);
}

// The fixed seed gives the same archive on every run. All draws come from one generator in
// sequence, so adding or moving one changes the data made after it.
FinanceInputs make_archive() {
  std::mt19937_64 rng(19);
  FinanceInputs in;
  for (int p = 0; p < kPilots; ++p) {
    in.pilots.push_back({fmt::format("Pilot {}", p), 90000000 + p, p < 5 ? "Main" : "Alt"});
    in.latest_snapshots[90000000 + p] = {ymd_text(kFirstDay + kDays - 1), 1e9, 2e9, 3e8, 1e8};
  }
  const char* kinds[] = {"brokers_fee", "transaction_tax", "bounty_prizes", "market_escrow", "player_donation",
                         "agent_mission_reward", "insurance", "industry_job_tax"};
  for (int i = 0; i < kRows; ++i) {
    int64_t pilot = 90000000 + static_cast<int64_t>(rng() % kPilots);
    // Runs from -10,000,000 to 9,999,999, so the journal holds both income and spending.
    double amount = static_cast<double>(rng() % 20'000'000) - 10'000'000;
    // The last value is one of 13 ids, of which three belong to none of the ten pilots.
    in.journal.push_back({date_of(i, kRows, static_cast<int>(rng() % 86400)), pilot, kinds[rng() % 8], amount,
                          pilot, 90000000 + static_cast<int64_t>(rng() % (kPilots + 3))});
  }
  for (int i = 0; i < kRows; ++i) {
    int64_t pilot = 90000000 + static_cast<int64_t>(rng() % kPilots);
    in.transactions.push_back({date_of(i, kRows, static_cast<int>(rng() % 86400)), pilot,
                               static_cast<int64_t>(34 + rng() % 500), static_cast<int64_t>(1 + rng() % 1000),
                               1000.0 + static_cast<double>(rng() % 100000), rng() % 2 == 0});
  }
  for (int i = 0; i < 2000; ++i) {
    // Draws from the same range as the third value of a transaction, 34 to 533, so jobs and
    // transactions share ids.
    in.industry_jobs.push_back({static_cast<int64_t>(34 + rng() % 500), date_of(i, 2000, 0),
                                static_cast<int64_t>(1 + rng() % 500), 1e6});
  }
  for (int d = 0; d < kDays; ++d) {
    for (int p = 0; p < kPilots; ++p) in.networth_rows.push_back({ymd_text(kFirstDay + d), 90000000 + p, 1e9 + d});
  }
  in.broker_fraction = 0.015;
  return in;
}

const FinanceInputs& archive() {
  static const FinanceInputs in = make_archive();
  return in;
}

template <typename Run>
void measure(benchmark::State& state, Run run) {
  // Fetched before the meter and the loop start, so building the archive is not timed.
  const FinanceInputs& in = archive();
  bench::PeakHeap peak;
  for (auto _ : state) benchmark::DoNotOptimize(run(in));
  peak.report(state);
  state.counters["rows"] = static_cast<double>(in.journal.size() + in.transactions.size());
}

void BM_FinanceFlows(benchmark::State& state) {
  // The date is the archive's last day, kFirstDay + 364, and must move with kFirstDay and kDays.
  measure(state, [](const FinanceInputs& in) { return finance_flows(in, "2024-12-30", std::nullopt); });
}
BENCHMARK(BM_FinanceFlows)->Unit(benchmark::kMillisecond);

void BM_FinanceMatchLots(benchmark::State& state) {
  measure(state, [](const FinanceInputs& in) { return finance_match_lots(in.transactions); });
}
BENCHMARK(BM_FinanceMatchLots)->Unit(benchmark::kMillisecond);

void BM_FinanceTradeProfit(benchmark::State& state) {
  // From this date on lie the last 30 days of the archive, 8,219 of the 100,000 transactions.
  measure(state, [](const FinanceInputs& in) { return finance_trade_profit(in.transactions, "2024-12-01"); });
}
BENCHMARK(BM_FinanceTradeProfit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brelvix::domain

BENCHMARK_MAIN();
