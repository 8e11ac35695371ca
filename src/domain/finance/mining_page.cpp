/*
 * Builds the mining screen's figures in one pass over the ledger and one over the ticks. Ledger
 * rows, valued at the given prices, feed the day, week and month sums, the chart and the ore
 * totals; ticks feed only the session figures. Pilot rows sit in a map by character id while both
 * passes add to them, and are sorted into the page last. SessionTotals holds the one session still
 * open and needs its ticks oldest first, so the ticks are filtered and sorted before any is added.
 */
#include "domain/finance/mining_page.hpp"

#include <algorithm>
#include <array>
#include <compare>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "base/text.hpp"
#include "domain/finance/day_text.hpp"

namespace brelvix::domain {
namespace {

constexpr double WEEK_SECONDS = 604'800;
constexpr double MAX_TICK_SPAN = 1'320;  // a longer span is more than one check missed
constexpr double SESSION_GAP = 1'800;    // a longer pause ends the session
constexpr double MAX_LEAD_IN = 600;      // how long before its first tick a session began

double value_of(const TypePrices& prices, int64_t type_id, int64_t quantity) {
  auto found = prices.find(type_id);
  return found == prices.end() ? 0.0 : static_cast<double>(quantity) * found->second;
}

// Joins ticks, taken oldest first, into timed sessions and sums those that end at or after
// `counted_from`.
class SessionTotals {
 public:
  explicit SessionTotals(double counted_from = -std::numeric_limits<double>::infinity())
      : counted_from_(counted_from) {}

  // The pause is measured from the last tick of the open session. A tick at 1000 with span 900
  // opens a session starting at 400; one at 2800 is exactly 1800 later and extends it, making 2400
  // seconds; one at 4601 is 1801 later and opens a new session.
  void add(double ts, double span, double isk) {
    if (has_open_ && ts - open_.end <= SESSION_GAP) {
      open_.end = ts;
      open_.isk += isk;
      return;
    }
    close();
    // The ore of the first tick was mined before the tick was seen, so the session starts earlier
    // by the span, up to the limit. Without this a session of one tick would have ISK but no time.
    open_ = {ts - std::min(span, MAX_LEAD_IN), ts, isk};
    has_open_ = true;
  }

  // (ISK, hours) of every counted session, the one still open included.
  std::pair<double, double> totals() const {
    if (!open_counts()) return {isk_, hours_};
    return {isk_ + open_.isk, hours_ + (open_.end - open_.start) / 3600};
  }

 private:
  struct Session {
    double start = 0, end = 0, isk = 0;
  };

  // The end alone decides, so a session that began before the limit but ended after it counts
  // whole.
  bool open_counts() const { return has_open_ && open_.end >= counted_from_; }

  // Only adds the open session to the sums; add() must overwrite open_ straight afterwards, or the
  // session would count twice.
  void close() {
    if (!open_counts()) return;
    isk_ += open_.isk;
    hours_ += (open_.end - open_.start) / 3600;
  }

  double counted_from_;
  Session open_;
  bool has_open_ = false;
  double isk_ = 0;
  double hours_ = 0;
};

struct OreTotal {
  int64_t quantity = 0;
  double isk = 0;
};

std::vector<MiningOreRow> ore_rows(const std::unordered_map<int64_t, OreTotal>& totals, const TypeNames& names) {
  std::vector<MiningOreRow> rows;
  for (const auto& [type_id, total] : totals) {
    auto name = names.find(type_id);
    rows.push_back({name == names.end() ? fmt::format("Type {}", type_id) : name->second, type_id, total.quantity,
                    total.isk});
  }
  // The totals come from an unordered map, so the type id settles equal ISK and keeps the order
  // the same on each run.
  std::sort(rows.begin(), rows.end(), [](const MiningOreRow& a, const MiningOreRow& b) {
    // strong_order ranks every double, NaN included, which std::sort needs for a consistent
    // comparison; a plain > would not give that.
    if (auto order = std::strong_order(a.isk, b.isk); order != 0) return order > 0;
    return a.type_id < b.type_id;
  });
  return rows;
}

std::vector<MiningPilotRow> pilot_rows_in_order(std::map<int64_t, MiningPilotRow> rows) {
  std::vector<std::pair<std::string, MiningPilotRow>> keyed;
  // The lower-case name is made before the row is moved, because the move takes place inside
  // emplace_back, after its arguments are evaluated.
  for (auto& [id, row] : rows) keyed.emplace_back(base::ascii_lower(row.name), std::move(row));
  // Rows start in character id order, and the stable sort keeps that order for pilots equal in
  // both ISK and name.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (auto order = std::strong_order(a.second.month_isk, b.second.month_isk); order != 0) return order > 0;
    return a.first < b.first;
  });
  std::vector<MiningPilotRow> ordered;
  for (auto& [name, row] : keyed) ordered.push_back(std::move(row));
  return ordered;
}

}  // namespace

std::expected<MiningPage, std::string> mining_page_data(const std::vector<MiningLedgerRow>& ledger,
                                                        const std::vector<MiningTick>& ticks,
                                                        const std::vector<MiningPilot>& pilots,
                                                        const TypePrices& prices, const TypeNames& names,
                                                        std::string_view today, double now) {
  auto today_number = ymd_day_number(today);
  if (!today_number) return std::unexpected(today_number.error());
  // Both spans include today: for 2024-03-10 the week starts on 2024-03-04 and the month on
  // 2024-02-10.
  const std::string week_start = ymd_text(*today_number - 6);
  const std::string month_start = ymd_text(*today_number - (MINING_MONTH_DAYS - 1));

  std::map<int64_t, MiningPilotRow> rows;
  for (const MiningPilot& pilot : pilots) {
    // A character id listed twice keeps the later pilot's row.
    rows[pilot.character_id] = {pilot.name, pilot.account.empty() ? "Unassigned" : pilot.account,
                                pilot.character_id, 0, 0, 0, 0, 0,
                                std::ranges::find(pilot.scopes, MINING_SCOPE) != pilot.scopes.end()};
  }
  // Gives null for a character not among the pilots; its ore still counts in the page, day and ore
  // totals, so those can exceed the sum of the pilot rows.
  auto row_of = [&rows](int64_t character_id) -> MiningPilotRow* {
    auto found = rows.find(character_id);
    return found == rows.end() ? nullptr : &found->second;
  };

  MiningPage page;
  std::unordered_map<std::string, double> day_totals;
  std::unordered_map<int64_t, OreTotal> ore_totals;
  for (const MiningLedgerRow& entry : ledger) {
    // Dates compare as text, which matches calendar order only for the fixed YYYY-MM-DD form.
    if (entry.date < month_start) continue;
    double value = value_of(prices, entry.type_id, entry.quantity);
    day_totals[entry.date] += value;
    OreTotal& ore = ore_totals[entry.type_id];
    ore.quantity += entry.quantity;
    ore.isk += value;
    MiningPilotRow* row = row_of(entry.character_id);
    page.month_isk += value;
    if (row) row->month_isk += value;
    if (entry.date >= week_start) {
      page.week_isk += value;
      if (row) row->week_isk += value;
    }
    if (entry.date == today) {
      page.today_isk += value;
      if (row) row->today_isk += value;
    }
  }

  // Walks from 29 days ago to today, so days without mining still get a point, with 0.
  for (int64_t k = 29; k >= 0; --k) {
    std::string date = ymd_text(*today_number - k);
    auto total = day_totals.find(date);
    page.by_day.push_back({std::move(date), total == day_totals.end() ? 0.0 : total->second});
  }
  page.ores = ore_rows(ore_totals, names);

  // Sessions: the page joins every pilot's ticks into one timeline, each pilot row only its
  // own ticks of the last 7 days.
  std::vector<const MiningTick*> timed;
  for (const MiningTick& tick : ticks) {
    // A tick with too long a span is dropped whole, as its growth cannot be placed in time; the
    // ledger sums do not depend on ticks.
    if (tick.ts >= now - MINING_MONTH_SECONDS && tick.span <= MAX_TICK_SPAN) timed.push_back(&tick);
  }
  std::stable_sort(timed.begin(), timed.end(),
                   [](const MiningTick* a, const MiningTick* b) { return std::strong_order(a->ts, b->ts) < 0; });
  const double week_from = now - WEEK_SECONDS;
  // The page gets the whole month of ticks and a limit on the session's end, so a session running
  // across the start of the week is joined in full. Pilot totals get no limit, since their ticks
  // are already cut to the week.
  SessionTotals page_sessions(week_from);
  std::map<int64_t, SessionTotals> pilot_sessions;
  for (const MiningTick* tick : timed) {
    double value = value_of(prices, tick->type_id, tick->quantity);
    page_sessions.add(tick->ts, tick->span, value);
    if (tick->ts >= week_from && row_of(tick->character_id)) {
      pilot_sessions[tick->character_id].add(tick->ts, tick->span, value);
    }
  }
  std::tie(page.session_isk, page.session_hours) = page_sessions.totals();
  for (const auto& [id, sessions] : pilot_sessions) {
    // Only ids with a row were given sessions above, so at() finds each one.
    MiningPilotRow& row = rows.at(id);
    std::tie(row.session_isk, row.session_hours) = sessions.totals();
  }

  page.pilots = pilot_rows_in_order(std::move(rows));
  return page;
}

std::optional<int> mining_kind_order(std::string_view kind) {
  static constexpr std::array<std::string_view, 5> kinds = {"ore", "moon", "ice", "gas", "mercoxit"};
  auto found = std::ranges::find(kinds, kind);
  if (found == kinds.end()) return std::nullopt;
  return static_cast<int>(found - kinds.begin());
}

}  // namespace brelvix::domain
