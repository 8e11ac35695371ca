/*
 * Renders the Finances page as one HTML string from figures that load_finance_figures supplies.
 * The pilot list does double duty: its refs select the figures, and its sign-in flags later decide
 * how a pilot's archived amounts are shown. The helpers each turn one part of the flows into a
 * panel and do no reading themselves. Only a failure to load the figures replaces the page with an
 * error; a pilot list that can't be read counts as empty.
 */
#include "app/finance/finances_screen.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/finance/money_html.hpp"
#include "app/finance/sync_notes.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "domain/chart/daily_charts.hpp"

namespace brelvix::app {
namespace {

using base::format_compact_number;

// The order here is the order of the rows in the earnings table, and each label is both the key
// for window_figures and the text of the row's first cell.
constexpr std::array<std::string_view, 4> WINDOWS = {domain::WINDOW_TODAY, domain::WINDOW_7_DAYS,
                                                     domain::WINDOW_30_DAYS, domain::WINDOW_ALL_TIME};

// The date and the hours and minutes of the last sync.
std::string synced_text(const std::optional<std::string>& synced_at) {
  if (!synced_at) return "never";
  // Sixteen characters reach just past the minutes: 2024-05-01T12:34:56 is cut to 2024-05-01T12:34
  // and shown as 2024-05-01 12:34.
  std::string shown(base::utf8_prefix(*synced_at, 16));
  std::ranges::replace(shown, 'T', ' ');
  return base::escape_html(shown);
}

std::string net_figure(std::string_view caption, double net, int days) {
  // The average is the net divided by the whole window, also when the archive covers fewer days:
  // 70 million over 7 days gives 10 million per day. For one day it would repeat the figure, so
  // the line stays empty.
  std::string line = days > 1 ? fmt::format("{} per day", format_compact_number(net / days)) : std::string();
  return key_figure(caption, format_compact_number(net), good_or_bad(net), line);
}

// Trading, industry and net can fall either way, so their colour class follows the sign. Spending
// is marked bad whatever its amount.
std::string earned_panel(const domain::FinanceFlows& flows) {
  std::string rows;
  for (std::string_view label : WINDOWS) {
    domain::EarnedFigures f = window_figures(flows, label);
    rows += fmt::format(
        R"(<tr><td>{}</td><td class="num">{}</td><td class="num {}">{}</td><td class="num {}">{}</td>)"
        R"(<td class="num">{}</td><td class="num">{}</td><td class="num bad">{}</td><td class="num {}"><b>{}</b></td></tr>)",
        label, format_compact_number(f.missions), good_or_bad(f.trading), format_compact_number(f.trading),
        good_or_bad(f.industry), format_compact_number(f.industry), format_compact_number(f.open_fees),
        format_compact_number(f.other), format_compact_number(f.spending), good_or_bad(f.net),
        format_compact_number(f.net));
  }
  return simple_panel(
      "What you earned",
      R"(<table><thead><tr><th></th><th class="num">Missions</th><th class="num">Trading</th>)"
      R"(<th class="num" title="Sales of what you built (industry jobs, matched first in, first out) minus build cost. Sales fees are in the trading columns.">Industry</th>)"
      R"(<th class="num">Open fees</th><th class="num">Other</th><th class="num">Spending</th><th class="num">Net</th></tr></thead><tbody>)" +
          rows + "</tbody></table>");
}

std::string pilots_panel(const domain::FinanceFlows& flows, const std::vector<PilotSummary>& stored) {
  std::string rows;
  for (const domain::PilotWorthRow& pilot : flows.pilots) {
    auto summary = std::ranges::find(stored, pilot.character_id, &PilotSummary::character_id);
    // A pilot that has figures but is not in the list has no flag to read and is treated as signed
    // in. The end() test must come first, since the iterator can't be dereferenced otherwise.
    const bool relogin = summary != stored.end() && summary->needs_relogin;
    rows += fmt::format(
        R"(<tr><td><a href="/character/{}">{}</a></td><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num"><b>{}</b></td></tr>)",
        pilot.character_id, base::escape_html(pilot.name), base::escape_html(pilot.account),
        archived_worth_figure(pilot, relogin, pilot.wallet), archived_worth_figure(pilot, relogin, pilot.assets),
        archived_worth_figure(pilot, relogin, domain::pilot_worth(pilot)));
  }
  return simple_panel("By pilot",
                      R"(<table><thead><tr><th>Pilot</th><th>Account</th><th class="num">Wallet</th>)"
                      R"(<th class="num">Assets</th><th class="num">Worth</th></tr></thead><tbody>)" +
                          rows + "</tbody></table>");
}

std::string networth_chart(const NetworthSeries& series) {
  std::vector<domain::ChartPoint> points;
  points.reserve(series.size());
  for (const auto& [date, value] : series) points.push_back({date, value});
  return domain::render_line_chart("Net worth over time", points, {}, {});
}

}  // namespace

std::string render_finances_screen(const ScreenRequest&, const PilotSource& source) {
  PilotList listed = source();
  std::vector<PilotSummary> pilots = listed ? std::move(*listed) : std::vector<PilotSummary>{};
  std::filesystem::path db_path = readmodel_db_path();
  auto figures = load_finance_figures(db_path, pilot_refs(pilots), utc_today());
  // Returns before flows is bound, because the reference below points into figures and is valid
  // only when it holds a value.
  if (!figures) return simple_panel("Finances", error_paragraph(figures.error()));
  const domain::FinanceFlows& flows = figures->flows;

  std::string body = key_figures(
      {key_figure("Net worth", format_compact_number(domain::fleet_worth(flows.pilots)), {},
                  "wallets + assets + orders"),
       net_figure("Earned today", window_figures(flows, domain::WINDOW_TODAY).net, 1),
       net_figure("Last 7 days", window_figures(flows, domain::WINDOW_7_DAYS).net, 7),
       net_figure("Last 30 days", window_figures(flows, domain::WINDOW_30_DAYS).net, 30)});
  body += sync_now_line(fmt::format("Synced {}. ", synced_text(flows.synced_at)), "/finances/sync");
  body += render_sync_problems(last_sync_notes(FINANCE_SYNC_NOTES, db_path));
  // One chart object, made at the first render with networth_chart as its drawing function, serves
  // the later renders as well.
  static NetworthChart chart(networth_chart);
  body += chart(flows.networth_series);
  body += earned_panel(flows);
  body += pilots_panel(flows, pilots);
  return body;
}

}  // namespace brelvix::app
