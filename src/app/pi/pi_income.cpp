/*
 * Sets the plan of the last scan against recorded results and renders both as a table with two
 * charts. The plan side comes from the scan's allocations, grouped by pilot; the other side comes
 * from `pi_daily`, the wallet's transactions and its journal. The query helpers swallow database
 * errors and return what they had read by then, so the section is rendered in any case. The sum of
 * the pilots' plans fills the total row and is also handed to the colony chart as its "plan"
 * value, which is why the table is built before the charts.
 */
#include "app/pi/pi_income.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "app/pi/pi_universe.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/trader_fees_for_db.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "domain/chart/daily_charts.hpp"

namespace brelvix::app {
namespace {

using domain::ChartPoint;
using domain::PiAllocation;
using domain::PiScanResult;

constexpr double DAYS_A_MONTH = 30;
// Also the number of columns in the profit chart, today included.
constexpr int PROFIT_DAYS = 90;
constexpr double SECONDS_A_DAY = 86400;

// One pilot's part of the latest recorded day; `idle` counts its rows with no units.
struct MakingNow {
  double isk_per_day = 0;
  int64_t idle = 0;
};

// Each pilot's sum on the latest recorded day and its colonies that made nothing that day.
std::unordered_map<int64_t, MakingNow> collect_making_now(SQLite::Database& db) {
  // Declared outside the `try` so that rows read before a failure are still returned.
  std::unordered_map<int64_t, MakingNow> making;
  try {
    // The latest date is taken over the whole table, not per pilot, so a pilot without a row on
    // that day is missing from the map and shows "-". `units <= 0` is 1 or 0 in SQLite, which
    // makes its sum a count.
    SQLite::Statement query(db, "SELECT character_id, SUM(value), SUM(units <= 0) FROM pi_daily "
                                "WHERE date = (SELECT MAX(date) FROM pi_daily) GROUP BY character_id");
    for_each_row(query, [&](const SQLite::Statement& row) {
      auto pilot = column_integer(row, 0);
      auto value = column_number(row, 1);
      auto idle = column_integer(row, 2);
      if (pilot && value && idle) making[*pilot] = {*value, *idle};
    });
  } catch (const std::exception&) {
  }
  return making;
}

// One point per recorded date with the value of all characters together, oldest first. Dates
// without a record get no point, unlike in `profit_points`.
std::vector<ChartPoint> colony_points(SQLite::Database& db) {
  std::vector<ChartPoint> points;
  try {
    SQLite::Statement query(db, "SELECT date, SUM(value) FROM pi_daily GROUP BY date ORDER BY date");
    for_each_row(query, [&](const SQLite::Statement& row) {
      auto day = column_text(row, 0);
      auto value = column_number(row, 1);
      if (day && value) points.push_back({std::move(*day), *value});
    });
  } catch (const std::exception&) {
  }
  return points;
}

// The types that count as PI goods among the wallet's sales. An empty set, as when the universe
// database can't be opened, means no sale is counted, while customs taxes still are.
std::unordered_set<int64_t> pi_commodity_ids() {
  std::unordered_set<int64_t> ids;
  auto universe = connect_universe_db();
  if (!universe) return ids;
  try {
    SQLite::Statement query(**universe, "SELECT id FROM type_info WHERE category_name = 'Planetary Commodities'");
    for_each_row(query, [&](const SQLite::Statement& row) {
      if (auto id = column_integer(row, 0)) ids.insert(*id);
    });
  } catch (const std::exception&) {
  }
  return ids;
}

// Runs `sql` with the start date bound to `?1`, which the statement must contain. Rows handed to
// `on_row` before an error stay counted, and the next query still runs.
template <class OnRow>
void each_since(SQLite::Database& db, const char* sql, const std::string& since, OnRow&& on_row) {
  try {
    SQLite::Statement query(db, sql);
    query.bind(1, since);
    for_each_row(query, on_row);
  } catch (const std::exception&) {
  }
}

// PI goods sold after market fees, less customs taxes, by UTC day.
std::vector<ChartPoint> profit_points(std::optional<SQLite::Database>& db, double now) {
  std::vector<ChartPoint> points;
  std::map<std::string, double> profit;
  if (db) {
    // Ninety days back is one day before the first column drawn: on 31 March of a common year this
    // gives 31 December, while the chart starts at 1 January. The stored dates are compared as
    // text, and a time of day after the date sorts behind the bare date, so the starting day is
    // read whole.
    const std::string since = base::format_ymd_date(now - PROFIT_DAYS * SECONDS_A_DAY);
    const std::unordered_set<int64_t> commodities = pi_commodity_ids();
    const FeePercents fees = trader_fees_for_db(core::app_db_path());
    // The share of a sale that is left after both fees: 3% and 4% leave 0.93.
    const double kept = 1 - (fees.broker_pct + fees.sales_tax_pct) / 100;
    each_since(*db,
               "SELECT substr(date, 1, 10), type_id, quantity * unit_price FROM transactions "
               "WHERE is_buy = 0 AND date >= ?1",
               since, [&](const SQLite::Statement& row) {
                 auto day = column_text(row, 0);
                 auto type = column_integer(row, 1);
                 auto amount = column_number(row, 2);
                 if (day && type && amount && commodities.contains(*type)) profit[*day] += *amount * kept;
               });
    // The amounts are added with the sign they have in the journal, so a tax recorded as a
    // negative amount lowers its day. Sales fees don't apply here.
    each_since(*db,
               "SELECT substr(date, 1, 10), SUM(amount) FROM journal "
               "WHERE ref_type IN ('planetary_export_tax', 'planetary_import_tax') AND date >= ?1 GROUP BY 1",
               since, [&](const SQLite::Statement& row) {
                 auto day = column_text(row, 0);
                 auto amount = column_number(row, 1);
                 if (day && amount) profit[*day] += *amount;
               });
  }
  // Walks from 89 days ago to today and gives a day without entries a 0, so the chart has its 90
  // columns without gaps, even with no database.
  for (int back = PROFIT_DAYS - 1; back >= 0; --back) {
    std::string day = base::format_ymd_date(now - back * SECONDS_A_DAY);
    auto found = profit.find(day);
    points.push_back({std::move(day), found == profit.end() ? 0 : found->second});
  }
  return points;
}

// `allocation->planet` is an index into `result.planets` and isn't checked, so the allocations
// must come from the same scan result.
std::string planned_planets(const PiScanResult& result, std::span<const PiAllocation* const> allocations) {
  std::string text;
  for (const PiAllocation* allocation : allocations) {
    if (!text.empty()) text += " · ";
    text += fmt::format("{} <span class=\"muted\">{}</span>",
                        base::escape_html(result.planets[allocation->planet].display_name),
                        base::escape_html(allocation->row.label));
  }
  return text;
}

// Gives one type per allocation and keeps repeats, because `format_command_centers` counts them.
std::vector<std::string> planet_types(const PiScanResult& result, std::span<const PiAllocation* const> allocations) {
  std::vector<std::string> types;
  for (const PiAllocation* allocation : allocations) types.push_back(result.planets[allocation->planet].planet_type);
  return types;
}

std::string compact(double value) { return base::format_compact_number(value); }

}  // namespace

std::string format_command_centers(std::span<const std::string> planet_types) {
  if (planet_types.empty()) return "-";
  // The map puts the types in name order and the stable sort then moves larger counts forward
  // without disturbing equal ones. Lava, Gas, Lava, Barren becomes 2 Lava, 1 Barren, 1 Gas; an
  // unstable sort could swap the last two.
  std::map<std::string, uint64_t> counts;
  for (const std::string& type : planet_types) ++counts[type];
  std::vector<std::pair<std::string, uint64_t>> ordered(counts.begin(), counts.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [type, count] : ordered) {
    if (!text.empty()) text += ", ";
    text += fmt::format("<b>{}</b> {}", count, base::escape_html(type));
  }
  return text;
}

std::string render_pi_income(const PiScanResult& result) {
  std::optional<SQLite::Database> db;
  // If the database doesn't open, `db` stays empty: the "making now" cells show "-", the colony
  // chart gets no points and the profit chart gets zeros.
  if (auto opened = core::open_app_db(core::app_db_path())) db.emplace(std::move(*opened));
  const std::unordered_map<int64_t, MakingNow> making = db ? collect_making_now(*db) : decltype(making){};

  std::string rows;
  double plan_total = 0;
  double making_total = 0;
  // Holds pointers into `result.allocations`, which stay good because the result isn't changed
  // while rendering.
  std::vector<const PiAllocation*> every;
  for (const PiAllocation& allocation : result.allocations) every.push_back(&allocation);
  for (size_t index = 0; index < result.pilots.size(); ++index) {
    const domain::PiPilot& pilot = result.pilots[index];
    std::vector<const PiAllocation*> own;
    double plan = 0;
    for (const PiAllocation* allocation : every) {
      // An allocation names its pilot by position in `result.pilots`, while the daily record is
      // looked up by character id.
      if (allocation->pilot != index) continue;
      own.push_back(allocation);
      plan += domain::chain_net_value(allocation->row);
    }
    // "-" means that the pilot has no record for the latest day; a recorded 0 is shown as a
    // number.
    std::string now_day = "-";
    std::string now_month = "-";
    if (auto found = making.find(pilot.character_id); found != making.end()) {
      // A negative sum counts as 0, both in the pilot's row and in the total.
      const double isk = std::max(found->second.isk_per_day, 0.0);
      now_day = compact(isk);
      if (found->second.idle > 0) {
        now_day += fmt::format(" <span class=\"warnc small\">{} idle</span>", found->second.idle);
      }
      now_month = compact(isk * DAYS_A_MONTH);
      making_total += isk;
    }
    // The plan is added as it is, even when it isn't above 0 and its own cells show "-".
    plan_total += plan;
    rows += fmt::format(
        "<tr><td><b>{}</b></td><td class=\"num\">{}</td><td class=\"nowrap\">{}</td><td class=\"small\">{}</td>"
        "<td class=\"num\">{}</td><td class=\"num\"><b class=\"good\">{}</b></td><td class=\"num\">{}</td>"
        "<td class=\"num\">{}</td></tr>",
        base::escape_html(pilot.name), own.size(), format_command_centers(planet_types(result, own)),
        own.empty() ? std::string("<span class=\"muted\">no PI skills</span>") : planned_planets(result, own),
        plan > 0 ? compact(plan) : "-", plan > 0 ? compact(plan * DAYS_A_MONTH) : "-", now_day, now_month);
  }
  rows += fmt::format(
      "<tr class=\"total\"><td><b>Total</b></td><td class=\"num\">{}</td><td class=\"nowrap\">{}</td><td></td>"
      "<td class=\"num\"><b>{}</b></td><td class=\"num\"><b class=\"good\">{}</b></td><td class=\"num\"><b>{}</b></td>"
      "<td class=\"num\"><b>{}</b></td></tr>",
      result.allocations.size(), format_command_centers(planet_types(result, every)), compact(plan_total),
      compact(plan_total * DAYS_A_MONTH), compact(making_total), compact(making_total * DAYS_A_MONTH));

  // A clock before 1970 is treated as 1970.
  const double now = std::max(base::unix_seconds(base::clock().now()), 0.0);
  const std::vector<ChartPoint> colonies = db ? colony_points(*db) : std::vector<ChartPoint>{};
  std::string charts =
      domain::render_line_chart("What your colonies are set to make, ISK a day", colonies,
                                {{"good", "plan", plan_total}}, {}) +
      domain::render_column_chart("PI profit by day: market sales after fees, minus customs tax",
                                  profit_points(db, now));
  // The plan's label is escaped here, while `rows` and `charts` are finished markup. `data-pi` is
  // the name under which the page's script remembers whether the section is open, so it must stay
  // unique and stable.
  return fmt::format(
      "<section class=\"panel pi-sec\"><details data-pi=\"plan-and-results\"><summary><h2>Plan and results</h2>"
      "<span class=\"sub\">what each character makes a month on the plan, and what they're actually doing</span>"
      "</summary><p class=\"summary\">Plan: each pilot's colonies spread over the planets here (one per planet per "
      "pilot, none crowded), the best chain at their command center level. <span class=\"muted\">\"Making now\" is "
      "read every hour from your real colonies in {}: running extractors and factories, valued the same way "
      "(colonies elsewhere don't count; \"idle\" means its extractors have stopped). The charts fill in from those "
      "readings and your wallet: PI goods sold by any of your characters after fees, minus customs taxes.</span>"
      "</p><div class=\"scroll\"><table><thead><tr><th>Pilot</th><th class=\"num\">Colonies</th><th title=\"One per "
      "colony, matching the planet type: buy these before you fly out\">Command centers to bring</th><th>Planned "
      "planets</th><th class=\"num\">Plan ISK/day</th><th class=\"num\">Plan ISK/month</th><th class=\"num\">Making "
      "now/day</th><th class=\"num\">Making now/month</th></tr></thead><tbody>{}</tbody></table></div><div "
      "class=\"pi-charts\">{}</div></details></section>",
      base::escape_html(result.plan_label), rows, charts);
}

}  // namespace brelvix::app
