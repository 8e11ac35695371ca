/*
 * Builds the home page from the pilot list, the stored permissions and the fleet figures. The
 * figures are optional throughout: without them the totals read 0, the pilots' worth shows a dash
 * and the sparkline is left out, but the page still appears. The permission count loads the
 * character store on its own, apart from the pilot source the table is drawn from.
 */
#include "app/finance/fleet_overview.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "app/access/get_started.hpp"
#include "app/finance/money_html.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/access/scope_groups.hpp"
#include "domain/chart/sparkline.hpp"

namespace brelvix::app {
namespace {

// Pilots that miss a permission group or must sign in again; 0 when the file can't be read.
size_t permission_gaps() {
  auto store = core::load_character_store();
  if (!store) return 0;
  return std::ranges::count_if(store->list(), [](const core::Character& pilot) {
    return !domain::scope_groups(pilot.scopes, pilot.needs_relogin).empty();
  });
}

std::string permission_warning(size_t gaps) {
  // With no gaps the result is an empty string, so the caller can append it without a test.
  if (gaps == 0) return {};
  return fmt::format(R"(<p class="warnc"><a href="/access">EVE access</a> is incomplete for {}.</p>)",
                     base::format_count(static_cast<int64_t>(gaps), "pilot"));
}

// A dash stands for worth that isn't known, either because no figures loaded or because this pilot
// has no row in them. Otherwise archived_worth_figure decides, given whether the pilot must sign
// in again.
std::string worth_of(const std::optional<FleetFigures>& figures, const PilotSummary& pilot) {
  if (!figures) return "-";
  auto row = std::ranges::find(figures->pilots, pilot.character_id, &domain::PilotWorthRow::character_id);
  if (row == figures->pilots.end()) return "-";
  return archived_worth_figure(*row, pilot.needs_relogin, domain::pilot_worth(*row));
}

std::string accounts_panel(const std::vector<PilotSummary>& pilots, const std::optional<FleetFigures>& figures) {
  std::string rows;
  for (const PilotSummary& pilot : pilots) {
    rows += fmt::format(R"(<tr><td><a href="/character/{}">{}{}</a></td><td>{}</td><td>{}</td><td class="num">{}</td></tr>)",
                        pilot.character_id, base::escape_html(pilot.name), pilot.main ? " \xE2\x98\x85" : "",
                        base::escape_html(pilot.account),
                        base::escape_html(role_text(pilot)),
                        worth_of(figures, pilot));
  }
  // Keeps the table from being empty on a new installation; the cell spans all four columns and
  // leads to the page where a pilot is added.
  if (pilots.empty()) {
    rows = R"(<tr><td colspan="4">No characters yet. Add one on <a href="/access">EVE access</a>.</td></tr>)";
  }
  return simple_panel("Accounts",
                      R"(<table><thead><tr><th>Pilot</th><th>Account</th><th>Role</th><th class="num">Worth</th></tr>)"
                      "</thead><tbody>" + rows + "</tbody></table>");
}

std::string networth_sparkline(const NetworthSeries& series) {
  std::vector<domain::SparkPoint> points;
  points.reserve(series.size());
  // A spark point takes three values beside its date. Net worth has a single value per day, so it
  // fills all of them: a day worth 5 million becomes 5, 5 and 5 million.
  for (const auto& [date, value] : series) points.push_back({date, value, value, value});
  return domain::render_sparkline("Net worth", points);
}

}  // namespace

std::string render_fleet_overview(const ScreenRequest&, const PilotSource& source) {
  PilotList listed = source();
  std::vector<PilotSummary> pilots = listed ? std::move(*listed) : std::vector<PilotSummary>{};
  std::optional<FleetFigures> figures;
  // A load error is dropped here on purpose of the fallbacks below: figures simply stays empty,
  // and the code after this tests it before each use.
  if (auto loaded = load_fleet_figures(readmodel_db_path(), pilot_refs(pilots), utc_today())) {
    figures = std::move(*loaded);
  }

  double networth = figures ? domain::fleet_worth(figures->pilots) : 0;
  double earned_today = figures ? domain::earned_figures(figures->today).net : 0;
  std::string body = permission_warning(permission_gaps());
  body += render_get_started_panel(render_get_started());
  body += key_figures({key_figure("Net worth", base::format_compact_number(networth)),
                       key_figure("Earned today", base::format_compact_number(earned_today), good_or_bad(earned_today)),
                       key_figure("Pilots", std::to_string(pilots.size()))});
  body += accounts_panel(pilots, figures);
  static NetworthChart sparkline(networth_sparkline);
  // Drawn only from loaded figures, while the chart object itself is made on the first render in
  // either case.
  if (figures) body += sparkline(figures->networth_series);
  return body;
}

}  // namespace brelvix::app
